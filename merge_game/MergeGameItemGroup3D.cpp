/*
 * Holds the merge rule of a food group and the helpers that look templates up by name. MergeAble
 * says whether two names may join and ignores the level cap; NextItem reads the cap afresh and
 * returns the resulting stack, or null when there is none. A caller therefore needs both answers
 * before it merges.
 */
#include "merge_game/MergeGameItemGroup3D.h"

#include "data/DataManager.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"

std::string MergeGameItemGroup3D::NameOf(const MergeTemplate& tpl) {
  return tpl && !tpl->Roots().empty() ? tpl->Roots().front().name : std::string();
}

int MergeGameItemGroup3D::Cap() {
  // Values other than 2 and 3 become 4, for the override as for the table: 3 stays 3, 5 becomes 4.
  if (capOverride) return *capOverride == 2 || *capOverride == 3 ? *capOverride : 4;
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(RoomBase::RoomType::Management) : nullptr;
  const int level = room && room->data ? room->Level() : 0;
  DataManager* dm = DataManager::Instance();
  const SynthesisFoodNumberRow* row = dm ? dm->DataTablesHelper().QuerySynthesisFoodNumberRowByLevel(level) : nullptr;
  if (!row) {
    engine::Log::Warning("MergeGame: no SynthesisFoodNumber row for management level " + std::to_string(level) +
                         "; stacks go up to 4");
    return 4;
  }
  return row->Number == 2 || row->Number == 3 ? row->Number : 4;
}

bool IsTemplateNamed(const MergeTemplate& tpl, const std::string& name) {
  // A null template matches nothing, not even an empty name.
  return tpl && MergeGameItemGroup3D::NameOf(tpl) == name;
}

bool AnyTemplateNamed(const std::vector<MergeTemplate>& tpls, const std::string& name) {
  for (const auto& t : tpls)
    if (IsTemplateNamed(t, name)) return true;
  return false;
}

// DrawElement indexes with the result unchecked, so it must lie below count; it tests for empty
// lists before calling.
int DrawIndex(int count) { return engine::Random::Global().Range(0, count); }

bool MergeGameItemGroup3D::IsElement(const std::string& name) const { return AnyTemplateNamed(ItemElements, name); }

bool MergeGameItemGroup3D::MergeAble(const std::string& self, const std::string& itemOther) const {
  if (IsTemplateNamed(Level4, self) || IsTemplateNamed(Level4, itemOther)) return false;
  if (IsElement(itemOther)) return true;
  // Reached when the other piece is a stack, not a single. The order counts: a three asking about
  // a two is refused, a two asking about a three is accepted.
  if (IsTemplateNamed(Level3, self) || IsTemplateNamed(Level3, itemOther)) return IsTemplateNamed(Level3, itemOther);
  return IsTemplateNamed(Level2, itemOther);
}

MergeTemplate MergeGameItemGroup3D::NextItem(const std::string& self, const std::string& itemOther) const {
  auto either = [&](const MergeTemplate& t) { return IsTemplateNamed(t, self) || IsTemplateNamed(t, itemOther); };
  switch (Cap()) {
    case 2:
      // At cap 2 a two and a single pass MergeAble, and the null here is what stops them.
      return either(Level2) ? nullptr : Level2;
    case 3:
      if (either(Level3)) return nullptr;
      return either(Level2) ? Level3 : Level2;
    default:
      if (either(Level4)) return nullptr;
      if (either(Level3)) return Level4;
      return either(Level2) ? Level3 : Level2;
  }
}

MergeTemplate MergeGameItemGroup3D::NextItem(const std::string& itemName) const {
  switch (Cap()) {
    case 2:
      return IsTemplateNamed(Level2, itemName) ? nullptr : Level2;
    case 3:
      if (IsTemplateNamed(Level3, itemName)) return nullptr;
      return IsTemplateNamed(Level2, itemName) ? Level3 : Level2;
    default:
      if (IsTemplateNamed(Level4, itemName)) return nullptr;
      if (IsTemplateNamed(Level3, itemName)) return Level4;
      return IsTemplateNamed(Level2, itemName) ? Level3 : Level2;
  }
}
