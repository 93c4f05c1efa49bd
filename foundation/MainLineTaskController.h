#pragma once
// The main-line task button: the current goal's text, progress and reward, ten times a second;
// a tap takes the reward of a complete goal or follows the goal's guide. Once this town's line is
// done it points to the first town whose line is open, and once every line is done it goes for good.
// It also opens the sign-in once, right after the first-run guide.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "views/MainLineTask/UI_BtnTask.h"

class TaskSystem;

class MainLineTaskController : public engine::Component, public ViewBindable<MainLineTask::UI_BtnTask> {
 public:
  static constexpr float kRefreshSeconds = 0.1f;
  static constexpr float kSignInDelaySeconds = 1.3f;

  // The first-run guide's end of its second stage (the guide component on "FUI_Main" sets it).
  // While there is no guide it does nothing.
  static inline std::function<void()> postStage2_2;

  virtual void Dispose();
  void Bind(std::shared_ptr<MainLineTask::UI_BtnTask> frame) override { view = std::move(frame); }
  std::shared_ptr<MainLineTask::UI_BtnTask> RealView() const override { return view; }

  std::shared_ptr<MainLineTask::UI_BtnTask> gotBtn;
  std::shared_ptr<fgui::GTextField> descriptionText;
  std::shared_ptr<fgui::GTextField> rewardText;
  TaskSystem* system = nullptr;  // this button's own runner, on its own object
  std::shared_ptr<fgui::GTextField> processText;
  std::shared_ptr<fgui::Controller> statusCtl;
  float _defaultDuration = kRefreshSeconds;
  float _tickDuration = kRefreshSeconds;

  void gotHandler();
  void taskGuide();
  void DailySignOpen();
  // The shown name of a town; empty for "shipin" and any other name.
  static std::string RealName(std::string_view name);
  // One refresh of the button (the frame loop runs it every 0.1 s).
  void Refresh();

 protected:
  std::shared_ptr<MainLineTask::UI_BtnTask> view;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  enum class Tap { None, Take, Guide };
  void SetTap(Tap tap);
  engine::Task SignInLater();

  Tap tap_ = Tap::None;
  bool gone_ = false;  // every line is done: the button is disposed for good
};
