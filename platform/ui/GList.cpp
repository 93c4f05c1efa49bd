/*
 * Fills a list with pooled items, places them in a column or row and keeps the selection by item
 * index. SetNumItems matches the children to the count, then runs the renderer and applies the
 * selection to each item. In a virtual list the children are only a window that starts at item
 * first_, so child and item indexes differ and must be converted. A click is traced up to the
 * direct child it belongs to, changes the selection and then raises onClickItem. SetVirtual
 * empties the list, so SetNumItems has to follow it.
 */
#include "platform/ui/GList.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GButton.h"
#include "platform/ui/UIPackage.h"

namespace fgui {

int GList::numItems() const { return virtual_ ? numItems_ : numChildren(); }

std::shared_ptr<GObject> GList::GetFromPool(const std::string& url) {
  // The pool is keyed by the normalized address; one that doesn't normalize is used as given.
  std::string key = UIPackage::NormalizeURL(url.empty() ? defaultItem_ : url);
  if (key.empty()) key = url.empty() ? defaultItem_ : url;
  auto& bucket = pool_[key];
  while (!bucket.empty()) {
    auto obj = bucket.back();
    bucket.pop_back();
    // A pooled object may have been disposed elsewhere meanwhile; such entries are dropped and the
    // next one is tried.
    if (!obj->IsDisposed()) return obj;
  }
  auto obj = UIPackage::CreateObjectFromURL(key);
  if (obj) obj->data.reset();
  return obj;
}

void GList::ReturnToPool(const std::shared_ptr<GObject>& obj) {
  if (!obj || obj->IsDisposed()) return;
  std::string key = obj->resourceURL();
  // An object without an address of its own goes to the default item's bucket.
  if (key.empty()) key = UIPackage::NormalizeURL(defaultItem_);
  pool_[key].push_back(obj);
}

std::shared_ptr<GObject> GList::AddItemFromPool(const std::string& url) {
  auto obj = GetFromPool(url);
  if (obj) AddChild(obj);
  return obj;
}

void GList::RemoveChildToPoolAt(int index) {
  auto child = RemoveChildAt(index);
  // A bad index gives null here, which ReturnToPool ignores.
  ReturnToPool(child);
}

void GList::RemoveChildToPool(const std::shared_ptr<GObject>& child) {
  int i = GetChildIndex(child);
  if (i >= 0) RemoveChildToPoolAt(i);
}

void GList::RemoveChildrenToPool(int beginIndex, int endIndex) {
  if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
  for (int i = beginIndex; i <= endIndex; ++i) RemoveChildToPoolAt(beginIndex);
}

Vec2 GList::ItemSize() const {
  // A negative x means no fixed size yet. Then the first child gives the size, and an empty list
  // asks the package for the default item's size.
  if (itemSize_.x >= 0) return itemSize_;
  if (numChildren() > 0) return {GetChildAt(0)->width(), GetChildAt(0)->height()};
  if (auto item = UIPackage::GetItemByURL(defaultItem_)) return {item->desc().width, item->desc().height};
  return {0, 0};
}

void GList::Place(const std::shared_ptr<GObject>& item, int slot) const {
  Vec2 size = ItemSize();
  // The slot counts children, not items. With a height of 40 and a lineGap of 5, slot 3 lies at y
  // 135.
  if (layout_ == ListLayoutType::SingleColumn) item->SetXY(0, slot * (size.y + lineGap));
  else item->SetXY(slot * (size.x + columnGap), 0);
}

void GList::OnChildrenChanged() {
  // Virtual lists place their items in RenderVirtual. The flag keeps a change made during placing
  // from starting a second pass.
  if (virtual_ || arranging_) return;
  arranging_ = true;
  for (int i = 0; i < numChildren(); ++i) Place(GetChildAt(i), i);
  arranging_ = false;
}

int GList::ViewCount() const {
  Vec2 size = ItemSize();
  float stride = layout_ == ListLayoutType::SingleColumn ? size.y + lineGap : size.x + columnGap;
  float extent = layout_ == ListLayoutType::SingleColumn ? height() : width();
  // Without a usable stride or extent the division below makes no sense, so all items count as in
  // view.
  if (stride <= 0 || extent <= 0) return numItems_;
  // One extra item covers a partly shown one at either end.
  int fit = static_cast<int>(std::ceil(extent / stride)) + 1;
  return std::min(fit, numItems_);
}

void GList::SetVirtual() {
  if (virtual_) return;
  // Measured before the children go, since the first child may supply the size. From here on the
  // size is fixed.
  itemSize_ = ItemSize();
  virtual_ = true;
  numItems_ = 0;
  RemoveChildrenToPool();
}

void GList::SetNumItems(int n) {
  if (n < 0) n = 0;
  if (virtual_) {
    numItems_ = n;
    // Selected indexes past the new end are dropped, so the selection never names an item beyond
    // the count.
    std::erase_if(selection_, [n](int i) { return i >= n; });
    RenderVirtual();
    return;
  }
  while (numChildren() < n) {
    // Stops when no item can be made; otherwise the count would never reach n and the loop would
    // not end.
    if (!AddItemFromPool()) break;
  }
  while (numChildren() > n) RemoveChildToPoolAt(numChildren() - 1);
  std::erase_if(selection_, [n](int i) { return i >= n; });
  if (!itemRenderer) return;
  auto renderer = itemRenderer;  // a renderer may replace itself
  // The child count is checked again each turn because a renderer may change the list.
  for (int i = 0; i < numChildren() && i < n; ++i) {
    auto item = GetChildAt(i);
    renderer(i, item);
    // The renderer may have disposed the list, so nothing more is touched.
    if (IsDisposed()) return;
    ApplySelection(item, i);
  }
}

void GList::RenderVirtual() {
  int view = ViewCount();
  // Keeps the window inside the items: with 20 items and 5 in view, first_ is at most 15, and if
  // the count drops to 8 it falls back to 3.
  first_ = std::clamp(first_, 0, std::max(0, numItems_ - view));
  while (numChildren() < view) {
    if (!AddItemFromPool()) break;
  }
  while (numChildren() > view) RemoveChildToPoolAt(numChildren() - 1);
  auto renderer = itemRenderer;
  for (int k = 0; k < numChildren(); ++k) {
    auto item = GetChildAt(k);
    // Needed here because OnChildrenChanged skips virtual lists.
    Place(item, k);
    if (renderer) renderer(first_ + k, item);
    if (IsDisposed()) return;
    // Runs after the renderer, so the list's selection overrides a selected state the renderer set
    // on a button.
    ApplySelection(item, first_ + k);
  }
}

void GList::RefreshVirtualList() {
  if (virtual_) RenderVirtual();
}

void GList::ScrollToView(int index) {
  if (!virtual_) return;
  int view = ViewCount();
  if (index < first_) first_ = index;
  else if (index >= first_ + view) first_ = index - view + 1;
  RenderVirtual();
}

int GList::ChildIndexToItemIndex(int childIndex) const {
  if (childIndex < 0 || childIndex >= numChildren()) return -1;
  return virtual_ ? first_ + childIndex : childIndex;
}

int GList::ItemIndexToChildIndex(int itemIndex) const {
  // With first_ at 10, item 12 is child 2, while item 9 gives -1.
  int c = virtual_ ? itemIndex - first_ : itemIndex;
  return c >= 0 && c < numChildren() ? c : -1;
}

void GList::ApplySelection(const std::shared_ptr<GObject>& item, int itemIndex) const {
  if (auto b = std::dynamic_pointer_cast<GButton>(item)) b->SetSelected(selection_.count(itemIndex) > 0);
}

// The set is sorted, so with several items selected this is the lowest index, not the latest.
int GList::selectedIndex() const { return selection_.empty() ? -1 : *selection_.begin(); }

void GList::SetSelectedIndex(int index) {
  if (index < 0 || index >= numItems()) {
    ClearSelection();
    return;
  }
  if (selectionMode_ == ListSelectionMode::Single) ClearSelection();
  AddSelection(index);
}

void GList::AddSelection(int index) {
  if (selectionMode_ == ListSelectionMode::None || index < 0 || index >= numItems()) return;
  if (selectionMode_ == ListSelectionMode::Single) ClearSelection();
  selection_.insert(index);
  int c = ItemIndexToChildIndex(index);
  // An item out of view has no child to update; its index stays stored and shows when the item is
  // rendered.
  if (c >= 0) ApplySelection(GetChildAt(c), index);
}

void GList::RemoveSelection(int index) {
  selection_.erase(index);
  int c = ItemIndexToChildIndex(index);
  if (c >= 0) ApplySelection(GetChildAt(c), index);
}

void GList::ClearSelection() {
  // The set is emptied first because ApplySelection reads it; the copy tells which buttons to turn
  // off.
  auto old = selection_;
  selection_.clear();
  for (int i : old) {
    int c = ItemIndexToChildIndex(i);
    if (c >= 0) ApplySelection(GetChildAt(c), i);
  }
}

std::vector<int> GList::GetSelection() const { return {selection_.begin(), selection_.end()}; }

std::shared_ptr<GObject> GList::HitTest(Vec2 parentPoint) {
  // Items outside the list's own area are clipped away.
  Vec2 local;
  if (!ParentToLocal(parentPoint, local)) return nullptr;
  if (local.x < 0 || local.y < 0 || local.x >= width() || local.y >= height()) return nullptr;
  return GComponent::HitTest(parentPoint);
}

void GList::OnClickPassing(EventContext& ctx) {
  auto self = shared_from_this();
  std::shared_ptr<GObject> item;
  // Climbs from the object clicked, perhaps an icon deep in an item, to the direct child of this
  // list. A click on the list's bare area finds none.
  for (auto cur = ctx.initiator; cur; cur = cur->parent()) {
    if (cur->parent() == self) {
      item = cur;
      break;
    }
  }
  if (!item) return;
  int index = ChildIndexToItemIndex(GetChildIndex(item));
  // Single mode keeps an item selected when it is clicked again, the multiple modes toggle it, and
  // None leaves the selection alone. The item event below follows in every mode.
  if (selectionMode_ == ListSelectionMode::Single) {
    SetSelectedIndex(index);
  } else if (selectionMode_ == ListSelectionMode::Multiple ||
             selectionMode_ == ListSelectionMode::MultipleSingleClick) {
    if (selection_.count(index)) RemoveSelection(index);
    else AddSelection(index);
  }
  // Item clicks are raised once the click reached the list, with the item as data.
  EventContext itemCtx;
  itemCtx.sender = self;
  itemCtx.initiator = ctx.initiator;
  itemCtx.inputEvent = ctx.inputEvent;
  itemCtx.data = item;
  onClickItem.Call(itemCtx);
}

void GList::Dispose() {
  if (IsDisposed()) return;
  onClickItem.Clear();
  itemRenderer = nullptr;
  // Pooled objects are not children, so the base Dispose would not reach them.
  auto pool = std::move(pool_);
  pool_.clear();
  for (auto& [url, objs] : pool)
    for (auto& o : objs) o->Dispose();
  GComponent::Dispose();
}

}  // namespace fgui
