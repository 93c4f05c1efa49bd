/*
 * Decides by template name whether two pieces of a group may merge and which stack they make, with
 * three as the top size.
 */
#include "merge_game/MergeGameItemGroup.h"

bool MergeGameItemGroup::MergeAble(const std::string& self, const std::string& itemOther) const {
  if (IsTemplateNamed(Level3, self) || IsTemplateNamed(Level3, itemOther)) return false;
  if (AnyTemplateNamed(ItemElements, itemOther)) return true;
  return IsTemplateNamed(Level2, itemOther);
}

MergeTemplate MergeGameItemGroup::NextItem(const std::string& self, const std::string& itemOther) const {
  if (IsTemplateNamed(Level3, self) || IsTemplateNamed(Level3, itemOther)) return nullptr;
  // A single with a stack of two already gives a stack of three; two singles give a stack of two.
  return IsTemplateNamed(Level2, self) || IsTemplateNamed(Level2, itemOther) ? Level3 : Level2;
}

MergeTemplate MergeGameItemGroup::NextItem(const std::string& itemName) const {
  if (IsTemplateNamed(Level3, itemName)) return nullptr;
  return IsTemplateNamed(Level2, itemName) ? Level3 : Level2;
}
