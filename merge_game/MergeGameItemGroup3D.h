#pragma once
// One food group of the mini-game: five single boxes and the stacks of two, three and four. Pieces
// keep a pointer to their group's object; "same group" is the same object. The merge rule compares
// template names and reads the level cap of the management room at every call.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/SceneFile.h"

using MergeTemplate = std::shared_ptr<const engine::SceneDocument>;

// Whether the template's copies carry this name; whether any of the templates' do.
bool IsTemplateNamed(const MergeTemplate& tpl, const std::string& name);
bool AnyTemplateNamed(const std::vector<MergeTemplate>& tpls, const std::string& name);

// A uniformly drawn group and one of its elements, from the game's random source; none of either
// when a list is empty.
template <class Group>
std::pair<std::shared_ptr<Group>, MergeTemplate> DrawElement(const std::vector<std::shared_ptr<Group>>& groups);

class MergeGameItemGroup3D {
public:
  std::vector<MergeTemplate> ItemElements;
  MergeTemplate Level2, Level3, Level4;

  // The name a template's copies take: its root object's name.
  static std::string NameOf(const MergeTemplate& tpl);

  // The stack cap for the current management level: 2, 3, or 4 for any other value. A missing row
  // is logged and taken as 4.
  static int Cap();
  // Tests set the cap here; unset, Cap() reads the table.
  static inline std::optional<int> capOverride;

  bool MergeAble(const std::string& self, const std::string& itemOther) const;
  // The stack two pieces make; none at or above the cap.
  MergeTemplate NextItem(const std::string& self, const std::string& itemOther) const;
  // The level above one piece; none at the cap.
  MergeTemplate NextItem(const std::string& itemName) const;

  bool IsElement(const std::string& name) const;

};

int DrawIndex(int count);

template <class Group>
std::pair<std::shared_ptr<Group>, MergeTemplate> DrawElement(const std::vector<std::shared_ptr<Group>>& groups) {
  if (groups.empty()) return {};
  std::shared_ptr<Group> group = groups[DrawIndex(static_cast<int>(groups.size()))];
  if (!group || group->ItemElements.empty()) return {group, nullptr};
  return {group, group->ItemElements[DrawIndex(static_cast<int>(group->ItemElements.size()))]};
}
