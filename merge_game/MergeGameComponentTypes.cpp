/*
 * Describes MergeGameMain's data fields to the component registry. Groups are stored as path
 * strings only, with no template loaded here, and a value of the wrong shape is rejected by an
 * exception.
 */
#include "merge_game/MergeGameComponentTypes.h"

#include "merge_game/MergeGameMain.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterMergeGameComponentTypes(engine::ComponentRegistry& r) {
  // Cfgs: [{ "ItemElements": [template path, ...], "Level2": path, "Level3": path }, ...]
  r.Register<MergeGameMain>("MergeGameMain")
      .Field("Thickness", &MergeGameMain::Thickness)
      .Field("Cfgs", [](MergeGameMain& m, const nlohmann::json& v, engine::FieldContext&) {
        if (!v.is_array()) throw engine::FieldError("a list of groups");
        // The new list replaces the old one, so setting the field twice does not add up.
        m.CfgPaths.clear();
        for (const auto& g : v) {
          if (!g.is_object()) throw engine::FieldError("a group is an object");
          MergeGameMain::GroupPaths paths;
          // A missing key gives no elements or an empty path; an entry that is not a string makes
          // the JSON library throw.
          for (const auto& e : g.value("ItemElements", nlohmann::json::array())) paths.ItemElements.push_back(e.get<std::string>());
          paths.Level2 = g.value("Level2", std::string());
          paths.Level3 = g.value("Level3", std::string());
          m.CfgPaths.push_back(std::move(paths));
        }
      });
}
