#pragma once
// A list of items made from its default item. The item renderer fills item i; a virtual list
// keeps only the items in view and reuses them as the view moves.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/GComponent.h"

namespace fgui {

enum class ListSelectionMode { Single, Multiple, MultipleSingleClick, None };
enum class ListLayoutType { SingleColumn, SingleRow };

class GList : public GComponent {
 public:
  using ListItemRenderer = std::function<void(int index, std::shared_ptr<GObject> item)>;

  GList() { opaque_ = true; }

  ListItemRenderer itemRenderer;
  EventListener onClickItem;  // context data: the clicked item (std::shared_ptr<GObject>)

  const std::string& defaultItem() const { return defaultItem_; }
  void SetDefaultItem(const std::string& url) { defaultItem_ = url; }
  ListLayoutType layout() const { return layout_; }
  void SetLayout(ListLayoutType l) { layout_ = l; }
  float lineGap = 0, columnGap = 0;

  int numItems() const;
  // Adds or removes pooled items to match n, then renders every item (virtual: those in view).
  void SetNumItems(int n);
  bool isVirtual() const { return virtual_; }
  void SetVirtual();
  // Renders the items in view again.
  void RefreshVirtualList();
  // First item in view of a virtual list; moves the view so that index is inside it.
  int firstVisibleIndex() const { return first_; }
  void ScrollToView(int index);

  std::shared_ptr<GObject> GetFromPool(const std::string& url = "");
  void ReturnToPool(const std::shared_ptr<GObject>& obj);
  std::shared_ptr<GObject> AddItemFromPool(const std::string& url = "");
  void RemoveChildToPoolAt(int index);
  void RemoveChildToPool(const std::shared_ptr<GObject>& child);
  void RemoveChildrenToPool(int beginIndex = 0, int endIndex = -1);

  ListSelectionMode selectionMode() const { return selectionMode_; }
  void SetSelectionMode(ListSelectionMode m) { selectionMode_ = m; }
  int selectedIndex() const;  // -1 when none
  void SetSelectedIndex(int index);
  void AddSelection(int index);
  void RemoveSelection(int index);
  void ClearSelection();
  std::vector<int> GetSelection() const;

  int ChildIndexToItemIndex(int childIndex) const;
  int ItemIndexToChildIndex(int itemIndex) const;  // -1 when not in view

  std::shared_ptr<GObject> HitTest(Vec2 parentPoint) override;
  void OnClickPassing(EventContext& ctx) override;
  void Dispose() override;

 protected:
  void OnChildrenChanged() override;

 private:
  int ViewCount() const;
  Vec2 ItemSize() const;
  void RenderVirtual();
  void Place(const std::shared_ptr<GObject>& item, int slot) const;
  void ApplySelection(const std::shared_ptr<GObject>& item, int itemIndex) const;

  std::string defaultItem_;
  ListLayoutType layout_ = ListLayoutType::SingleColumn;
  ListSelectionMode selectionMode_ = ListSelectionMode::Single;
  bool virtual_ = false;
  bool arranging_ = false;
  int numItems_ = 0;  // virtual lists
  int first_ = 0;
  Vec2 itemSize_{-1, -1};
  std::set<int> selection_;
  std::map<std::string, std::vector<std::shared_ptr<GObject>>> pool_;
};

}  // namespace fgui
