#pragma once
// A named set of pages of a component; one page is selected. Selecting another page raises
// onChanged and plays the transitions the package binds to that page.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/EventContext.h"

namespace fgui {

class GComponent;

class Controller : public std::enable_shared_from_this<Controller> {
 public:
  struct PageAction {
    std::vector<std::string> fromPages;  // empty: any
    std::vector<std::string> toPages;    // empty: any
    std::string transition;
  };

  Controller(std::string name, std::vector<std::string> pageNames, int selected = 0);

  EventListener onChanged;

  const std::string& name() const { return name_; }
  std::shared_ptr<GComponent> parent() const { return parent_.lock(); }
  void SetParent(const std::shared_ptr<GComponent>& p) { parent_ = p; }

  int selectedIndex() const { return selected_; }
  // Throws engine::ArgumentError outside -1 .. pageCount-1; no event when the page stays.
  void SetSelectedIndex(int index);
  // The page name of the selection; empty when nothing is selected.
  std::string selectedPage() const;
  // An unknown name selects page 0, with a warning.
  void SetSelectedPage(const std::string& pageName);
  int previousIndex() const { return previous_; }
  std::string previousPage() const;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  std::string GetPageName(int index) const;
  int GetPageIndex(const std::string& pageName) const;  // -1 when missing
  bool HasPage(const std::string& pageName) const { return GetPageIndex(pageName) >= 0; }
  void AddPage(const std::string& pageName) { pages_.push_back(pageName); }

  void AddAction(PageAction action) { actions_.push_back(std::move(action)); }
  void Dispose();

 private:
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = 0;
  int previous_ = -1;
  std::weak_ptr<GComponent> parent_;
  std::vector<PageAction> actions_;
};

}  // namespace fgui
