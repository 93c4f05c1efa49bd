/*
 * Asks whether to dismiss the rider of ManData and carries out the answer; either button closes
 * the popup. ManData must be set before Start, which builds the question once and leaves the name
 * blank without it.
 */
#include "delivery/DeliveryManPopup.h"

#include "delivery/DeliverymanMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

void DeliveryManPopup::Start() {
  selfCanvasGroup = SimpleUI_Kv::Utils::FindComponentInChildren<SimpleUI_Kv::CanvasGroup>(GetNode(), "InteractablePanel");
  if (SimpleUI_Kv::CanvasGroup* group = selfCanvasGroup.Get()) {
    group->interactable = false;
    group->blocksRaycasts = true;
  }
  m_manNameText = SimpleUI_Kv::Utils::FindComponentInChildren<CanvasText>(GetNode(), "TextFire");
  if (CanvasText* text = m_manNameText.Get())
    text->text = "确认要解雇外卖员: " + (ManData ? ManData->PrefabName() : std::string()) + "？";
}

void DeliveryManPopup::BtnOkHandler() {
  if (done_) return;
  done_ = true;
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  // Without a manager or a rider the failure is only logged, and the popup still closes.
  if (mgr && ManData) {
    mgr->DismissalDeliveryman(ManData);
    engine::Log::Info("外卖员" + ManData->PrefabName() + "解雇成功");
  } else {
    engine::Log::Info("解雇失败：没有要解雇的外卖员");
  }
  engine::Destroy(GetNode());
}

void DeliveryManPopup::BtnCancelHandler() {
  if (done_) return;
  done_ = true;
  engine::Destroy(GetNode());
}
