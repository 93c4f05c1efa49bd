/*
 * Builds the shared food groups and derives the template names they load from. Each group gets
 * five elements and stack levels 2 to 4 through ResLoadManager. The name helpers need nothing but
 * their arguments, so they work before Build.
 */
#include "merge_game/MergeGameCfg.h"

#include <fmt/format.h>

#include "foundation/ResLoadManager.h"

std::shared_ptr<MergeGameItemGroup3D> MergeGameCfg::Config::group1, MergeGameCfg::Config::group2,
    MergeGameCfg::Config::group3, MergeGameCfg::Config::group4, MergeGameCfg::Config::group5,
    MergeGameCfg::Config::group6, MergeGameCfg::Config::group7;
std::vector<std::shared_ptr<MergeGameItemGroup3D>> MergeGameCfg::Config::cfg;

namespace {
// The stack suffixes: upper case for the first three groups, lower case after.
constexpr const char* kStackSuffix[] = {"A", "B", "C", "d", "e", "f", "g"};
}  // namespace

std::string MergeGameCfg::Config::Folder(int g) { return fmt::format("waimaizuhe{:02}", g); }

std::string MergeGameCfg::Config::ElementName(int g, int element) {
  // Group 3, element 2 gives "waimaizuhe_03c", while its folder, "waimaizuhe03", has no
  // underscore.
  return fmt::format("waimaizuhe_{:02}{}", g, static_cast<char>('a' + element));
}

std::string MergeGameCfg::Config::StackName(int g, int level) {
  // Groups count from 1 and the table from 0: group 4 at level 2 reads entry 3 and gives
  // "2layers1_d". A group outside 1 to 7 would read past the table.
  return fmt::format("{}layers1_{}", level, kStackSuffix[g - 1]);
}

std::string MergeGameCfg::Config::TemplatePath(int g, const std::string& model) {
  return "MergeGame/3D/Foods/" + Folder(g) + "/" + model;
}

void MergeGameCfg::Config::Build() {
  if (built_) return;
  // Raised before the loads and lowered only by ResetForTests, so a template that did not load is
  // not tried again by later calls.
  built_ = true;
  ResLoadManager* res = ResLoadManager::Instance();
  auto make = [res](int g) {
    auto group = std::make_shared<MergeGameItemGroup3D>();
    for (int e = 0; e < 5; ++e) group->ItemElements.push_back(res->GetPrefab(TemplatePath(g, ElementName(g, e))));
    group->Level2 = res->GetPrefab(TemplatePath(g, StackName(g, 2)));
    group->Level3 = res->GetPrefab(TemplatePath(g, StackName(g, 3)));
    group->Level4 = res->GetPrefab(TemplatePath(g, StackName(g, 4)));
    return group;
  };
  group1 = make(1);
  group2 = make(2);
  group3 = make(3);
  group4 = make(4);
  group5 = make(5);
  group6 = make(6);
  group7 = make(7);
  cfg = {group1, group2, group3, group4, group5, group6};
}

void MergeGameCfg::Config::ResetForTests() {
  built_ = false;
  group1 = group2 = group3 = group4 = group5 = group6 = group7 = nullptr;
  cfg.clear();
}
