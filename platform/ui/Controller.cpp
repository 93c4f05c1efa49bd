/*
 * Tracks which named page is selected and tells others when it changes. Both setters end in
 * SetSelectedIndex, which records the change, starts matching transitions on the owning component
 * if that is still alive, and then calls the onChanged listeners.
 */
#include "platform/ui/Controller.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/Transition.h"

namespace fgui {

Controller::Controller(std::string name, std::vector<std::string> pageNames, int selected)
    : name_(std::move(name)), pages_(std::move(pageNames)) {
  // An out-of-range starting page is clamped, not rejected, and no event is raised.
  selected_ = pages_.empty() ? -1 : std::clamp(selected, 0, pageCount() - 1);
}

void Controller::SetSelectedIndex(int index) {
  if (index < -1 || index >= pageCount())
    throw engine::ArgumentError("controller \"" + name_ + "\": invalid selected index " + std::to_string(index));
  if (index == selected_) return;
  // Both indices are updated before anything is called, so listeners already see the new selection
  // and the one before it.
  previous_ = selected_;
  selected_ = index;
  const std::string from = GetPageName(previous_), to = GetPageName(selected_);
  auto owner = parent_.lock();
  if (owner && !owner->IsDisposed()) {
    // An empty set matches any page, even the empty name that stands for no selection.
    auto matches = [](const std::vector<std::string>& set, const std::string& page) {
      return set.empty() || std::find(set.begin(), set.end(), page) != set.end();
    };
    for (const auto& a : actions_) {
      if (!matches(a.fromPages, from) || !matches(a.toPages, to)) continue;
      if (auto t = owner->GetTransition(a.transition)) t->Play();
    }
  }
  EventContext ctx;
  ctx.data = selected_;
  onChanged.Call(ctx);
}

std::string Controller::selectedPage() const { return GetPageName(selected_); }

void Controller::SetSelectedPage(const std::string& pageName) {
  int i = GetPageIndex(pageName);
  if (i < 0) {
    engine::Log::Warning("controller \"" + name_ + "\" has no page \"" + pageName + "\"");
    // With no pages the fallback is -1, since SetSelectedIndex would throw on 0.
    i = pages_.empty() ? -1 : 0;
  }
  SetSelectedIndex(i);
}

std::string Controller::previousPage() const { return GetPageName(previous_); }

std::string Controller::GetPageName(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  return pages_[index];
}

int Controller::GetPageIndex(const std::string& pageName) const {
  auto it = std::find(pages_.begin(), pages_.end(), pageName);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void Controller::Dispose() { onChanged.Clear(); }

}  // namespace fgui
