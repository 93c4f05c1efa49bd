#pragma once
// The mini-game's food groups, built once from their templates under "MergeGame/3D/Foods/".
// group7 is built and never spawns.
#include <memory>
#include <vector>

#include "merge_game/MergeGameItemGroup3D.h"

class MergeGameCfg {
public:
  class Config {
  public:
    static std::shared_ptr<MergeGameItemGroup3D> group1, group2, group3, group4, group5, group6, group7;
    // group1 to group6, in that order.
    static std::vector<std::shared_ptr<MergeGameItemGroup3D>> cfg;

    // Builds the groups on first use (later calls do nothing).
    static void Build();
    // The folder and template names of group g (1..7).
    static std::string Folder(int g);
    static std::string ElementName(int g, int element);  // element 0..4
    static std::string StackName(int g, int level);      // level 2..4
    static std::string TemplatePath(int g, const std::string& model);

    // Drops the built groups (tests that change the asset root).
    static void ResetForTests();

  private:
    static inline bool built_ = false;
  };
};
