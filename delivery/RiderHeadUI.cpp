/*
 * Poses the anchor, builds the panel on it when the UI package is loaded, and keeps each later
 * text or image address in a string before passing it to its widget. Without the package the
 * widgets stay null and only the strings change.
 */
#include "delivery/RiderHeadUI.h"

#include "platform/ui/UIPackage.h"

RiderHeadUI::RiderHeadUI(engine::Node* anchor, const std::string& riderName) : anchor_(anchor), nameText_(riderName) {
  anchor->SetLocalPosition(engine::Vector3::Up() * 10.58f);
  anchor->SetLocalScale(engine::Vector3{0.05f, 0.05f, 0.05f});
  if (!fgui::UIPackage::GetByName(kPackage)) return;
  hud_ = std::make_unique<Hud<SceneUI::UI_TakeoutUI>>(anchor, kPackage, kComponent);
  auto& v = *hud_->view;
  name = v.m_name;
  count = v.m_text;
  expression = v.m_expression;
  box = v.m_Grade;
  if (v.view)
    if (auto d = v.view->displayObject()) d->IsEnableCameraMove = true;
  if (name) name->SetText(riderName);
}

void RiderHeadUI::SetOrder(::Quality quality, int n) {
  if (n <= 0) {
    countText_.clear();
    boxUrl_ = std::string("ui://") + kPackage + "/Lv1";
  } else {
    countText_ = std::to_string(n);
    // Box names count from 1 while qualities count from 0: a quality of value 2 with n = 3 shows
    // "3" and the box "Lv3".
    boxUrl_ = std::string("ui://") + kPackage + "/Lv" + std::to_string(static_cast<int>(quality) + 1);
  }
  if (count) count->SetText(countText_);
  if (box) box->SetUrl(boxUrl_);
}

void RiderHeadUI::SetExpression(RiderExpressionType kind) {
  static const char* const kNames[] = {"BeFullOfGo", "EnergyExplosionTable", "Fatigue"};
  // The enum value is the index, unchecked, so kNames must keep the enum's order and gain an entry
  // with each new kind.
  expressionUrl_ = std::string("ui://") + kPackage + "/" + kNames[static_cast<int>(kind)];
  if (expression) expression->SetUrl(expressionUrl_);
}
