#pragma once
// One timed-boost offer: its icon in the main screen's boost list, the popup that offers it, and once
// accepted the markers it puts, the minute its icon drains and the short fly-in that announces it.
// Offers are plain objects held by the boost service's list; their timed routines belong to the offer
// and end with it, so nothing runs on after the service (and the main screen) is gone.
#include <memory>
#include <string>
#include <vector>

#include "incidents/IBufferGroupAble.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace BUFF {
class UI_BUFF;
class UI_BuffWindowPopup;
}  // namespace BUFF
namespace fgui {
class GComponent;
}
class BufferSubSystem;

class BufferGroupBase : public IBufferGroupAble, public std::enable_shared_from_this<BufferGroupBase> {
public:
  static constexpr float kDrainSeconds = 60;
  static constexpr float kEffectSeconds = 1.25f;

  std::shared_ptr<BUFF::UI_BuffWindowPopup> PopupPanel;  // the open popup, or null
  std::shared_ptr<BUFF::UI_BUFF> Icon;
  std::string PopupTitle;
  std::string PopupDescription;
  BufferGroupType groupType = BufferGroupType::DoubledExperience;
  BufferState state = BufferState::Idle;
  // The service that listed the offer; the drain takes the offer out of its list.
  engine::Ref<BufferSubSystem> system;

  ~BufferGroupBase() override;

  // An offer of the kind, its icon made, full and waiting for a tap.
  template <class T>
  static std::shared_ptr<T> Make(BufferSubSystem* owner) {
    auto offer = std::make_shared<T>();
    offer->system = owner;
    offer->MakeIcon();
    return offer;
  }

  BufferGroupType GroupType() const override { return groupType; }
  void SetGroupType(BufferGroupType type) override { groupType = type; }
  std::shared_ptr<fgui::GComponent> BufferIcon() const override;
  BufferState State() const override { return state; }
  void SetState(BufferState s) override { state = s; }
  // Disposes the icon, and with it an open popup and a fly-in still showing.
  void Dispose() override;
  virtual std::string iconUrl() const = 0;
  // Opens the offer's popup (the icon's tap).
  virtual void Popup();
  virtual std::string animUrl() const = 0;

  // The popup's buttons.
  void Cancel();
  void Receive();

  // The icon's fill, 1 when offered, falling to 0 over the minute after acceptance.
  float Fill() const;

  // Real-time routines started at acceptance, owned by the offer.
  engine::Task sandFilter();
  engine::Task EffectRun();

protected:
  BufferGroupBase() = default;
  void MakeIcon();

  // The objects a kind marks, as they are now: later residents and riders get nothing.
  static std::vector<engine::Node*> HeadquartersObject();
  static std::vector<engine::Node*> ResidentObjects();
  static std::vector<engine::Node*> RiderObjects();
  // One new marker on each object (an older one of the same kind stays beside it).
  template <class Marker>
  void Mark(const std::vector<engine::Node*>& targets, const char* what) {
    for (engine::Node* n : targets) n->AddComponent<Marker>();
    LogMarked(targets.size(), what);
  }

private:
  void ClosePopup();
  void Granted();
  void DropFill(float amount);
  void LogMarked(std::size_t count, const char* what) const;
  std::weak_ptr<fgui::GComponent> tips_;
};
