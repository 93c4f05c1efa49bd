#pragma once
// A tornado wandering along its path: a tap on its bubble opens the advert popup, and the advert
// clears it with the swipe table's reward. It has no time limit and never costs anything.
#include <memory>

#include "incidents/EventTriggerBase.h"
#include "platform/core/Object.h"

class AdEventSystem;
class AdvertPopup;
class HudIncident;

class Tornado : public EventTriggerBase {
public:
  static constexpr float kDestroyDelay = 2.5f;
  static constexpr const char* kTitle = "龙卷风";
  static constexpr const char* kText = "龙卷风来袭！它会把外卖员吹飞、影响送单效率！快救救外卖员~";
  static constexpr const char* kIcon = "ui://7zka63zlqqq9c";
  static constexpr const char* kSmokeFailure = "小镇事件异常：龙卷风播放金币特效与烟雾异常";

  // The bubble.
  engine::Vector3 FocusOnPosition() const override;
  // Watches the advert; the first one clears the tornado, any later one does nothing.
  void Success() override;
  void EventTimeOut() override {}
  void Failed() override { RaiseDispose(); }
  // Opens the advert popup; the bubble ignores taps until it is closed.
  void Popup(int punish);
  // Removes the whole tornado.
  void Destroyself();

  HudIncident* Bubble() const;
  const std::shared_ptr<AdvertPopup>& OpenPopup() const { return popup_; }
  bool Solved() const { return solved_; }

protected:
  void Start() override;
  void OnDestroy() override;

private:
  void BindBubble();
  void Solve();
  engine::Ref<AdEventSystem> scheduler_;
  std::shared_ptr<AdvertPopup> popup_;
  bool solved_ = false;
};
