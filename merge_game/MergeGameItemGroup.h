#pragma once
// One food group of the flat variant: single pieces and the stacks of two and three; no cap.
#include <string>
#include <vector>

#include "merge_game/MergeGameItemGroup3D.h"

class MergeGameItemGroup {
public:
  std::vector<MergeTemplate> ItemElements;
  MergeTemplate Level2, Level3;

  bool MergeAble(const std::string& self, const std::string& itemOther) const;
  MergeTemplate NextItem(const std::string& self, const std::string& itemOther) const;
  MergeTemplate NextItem(const std::string& itemName) const;
};
