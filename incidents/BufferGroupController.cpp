/*
 * Mirrors the boost service's offers in the main screen's icon list. The constructor subscribes to
 * the service's create and remove events, the handlers add or take out the offer's icon, and the
 * destructor unsubscribes. The list shows only offers created after this controller, since those
 * already listed are not read.
 */
#include "incidents/BufferGroupController.h"

#include "incidents/BufferSubSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

BufferGroupController::BufferGroupController(std::shared_ptr<fgui::GList> list)
    : ViewController<UiView>(std::make_shared<UiView>(list)), group(std::move(list)) {
  system = BufferSubSystem::Instance();
  BufferSubSystem* s = system.Get();
  if (!s) {
    engine::Log::Warning("BufferGroupController: no boost service; the boost list stays empty");
    return;
  }
  // The handlers capture a bare this, so the subscriptions must not outlive the controller.
  createId_ = s->OnEventCreate.Subscribe([this](const void*, const EventBufferGroup& e) { OnCreate(e); });
  removeId_ = s->OnEventRemove.Subscribe([this](const void*, const EventBufferGroup& e) { OnRemove(e); });
}

BufferGroupController::~BufferGroupController() {
  // The service can be destroyed before the controller; its events are then gone too.
  if (BufferSubSystem* s = system.Get()) {
    s->OnEventCreate.Unsubscribe(createId_);
    s->OnEventRemove.Unsubscribe(removeId_);
  }
}

void BufferGroupController::OnCreate(const EventBufferGroup& e) {
  auto icon = e.able ? e.able->BufferIcon() : nullptr;
  if (!group || group->IsDisposed() || !icon) return;
  group->AddChild(icon);
}

// An icon no longer in the list (a cancelled offer swept later) leaves the list as it is.
void BufferGroupController::OnRemove(const EventBufferGroup& e) {
  auto icon = e.able ? e.able->BufferIcon() : nullptr;
  if (!group || group->IsDisposed() || !icon || icon->parent() != group) return;
  group->RemoveChild(icon);
}
