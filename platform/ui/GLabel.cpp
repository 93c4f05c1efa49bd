/*
 * Reads and writes title, icon and title colour through the children named "title" and "icon".
 * Setters store the value here and also pass it to a fitting child; getters ask that child first
 * and fall back to the stored value. The child is looked up on each call, so replacing it needs no
 * extra step.
 */
#include "platform/ui/GLabel.h"

#include "platform/ui/GLoader.h"
#include "platform/ui/GTextField.h"

namespace fgui {

std::string TitledComponent::title() const {
  auto child = GetChild("title");
  if (auto tf = std::dynamic_pointer_cast<GTextField>(child)) return tf->text();
  // A titled component used as the title child answers in turn, down to a text field or a stored
  // title.
  if (auto tc = std::dynamic_pointer_cast<TitledComponent>(child)) return tc->title();
  return title_;
}

void TitledComponent::SetTitle(const std::string& t) {
  title_ = t;
  auto child = GetChild("title");
  if (auto tf = std::dynamic_pointer_cast<GTextField>(child)) tf->SetText(t);
  else if (auto tc = std::dynamic_pointer_cast<TitledComponent>(child)) tc->SetTitle(t);
}

std::string TitledComponent::icon() const {
  auto child = GetChild("icon");
  // For a loader the icon is its address, so a change made directly on the loader shows up here.
  if (auto ld = std::dynamic_pointer_cast<GLoader>(child)) return ld->url();
  if (auto tc = std::dynamic_pointer_cast<TitledComponent>(child)) return tc->icon();
  return icon_;
}

void TitledComponent::SetIcon(const std::string& url) {
  icon_ = url;
  auto child = GetChild("icon");
  if (auto ld = std::dynamic_pointer_cast<GLoader>(child)) ld->SetUrl(url);
  else if (auto tc = std::dynamic_pointer_cast<TitledComponent>(child)) tc->SetIcon(url);
}

std::string TitledComponent::titleColor() const {
  if (auto tf = std::dynamic_pointer_cast<GTextField>(GetChild("title"))) return tf->color();
  return titleColor_;
}

void TitledComponent::SetTitleColor(const std::string& c) {
  titleColor_ = c;
  if (auto tf = std::dynamic_pointer_cast<GTextField>(GetChild("title"))) tf->SetColor(c);
}

}  // namespace fgui
