#pragma once
// The main screen's list of boost icons: an offer's icon joins the list when the boost service lists
// the offer and leaves it when the offer goes.
#include <memory>

#include "foundation/ui/UiView.h"
#include "foundation/ui/ViewController.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace fgui {
class GList;
}
class BufferSubSystem;
struct EventBufferGroup;

class BufferGroupController : public ViewController<UiView> {
public:
  std::shared_ptr<fgui::GList> group;
  engine::Ref<BufferSubSystem> system;

  // The boost service must exist already: the list follows its single instance.
  explicit BufferGroupController(std::shared_ptr<fgui::GList> list);
  ~BufferGroupController() override;
  BufferGroupController(const BufferGroupController&) = delete;
  BufferGroupController& operator=(const BufferGroupController&) = delete;

private:
  void OnCreate(const EventBufferGroup& e);
  void OnRemove(const EventBufferGroup& e);
  engine::SubscriptionId createId_ = 0, removeId_ = 0;
};
