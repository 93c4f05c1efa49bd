// The level scenes against the tables: every area, restaurant and residential group that the tables
// name is in its town scene, and the scenes hold nothing of those kinds that the tables do not name.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/CSVParse.h"
#include "data/TableRows.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/SceneConfig.h"
#include "foundation/SceneHelper.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFile.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(MORVENFOLD_SOURCE_DIR);

// A file that cannot be opened gives an empty string, so the fault shows up later, in the parser
// or in a comparison with the tables.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<const engine::SceneDocument> ParseScene(const std::string& name) {
  // Built on the first call and shared by later ones. Parsing needs the boot types as well as the
  // platform types, since the scenes hold components such as MainEntry.
  static engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    engine::RegisterPlatformComponents(r);
    RegisterBootComponentTypes(r);
    return r;
  }();
  const std::string file = SceneHelper::ScenePath(name) + ".scene";
  std::string error;
  auto doc = engine::SceneDocument::Parse(Read(kRoot / file), file, engine::SceneDocument::Kind::Scene, registry, error);
  // Reports the parse error but does not end the test, so callers must still check for null before
  // using the document.
  EXPECT_TRUE(doc) << error;
  return doc;
}

// The row type has to fit the sheet name. For shipin and RestaurantConfiguration the path is
// Assets/Package/Excel/shipin/Config_csv/RestaurantConfiguration.csv.
template <class R>
std::vector<R> Sheet(const std::string& town, const std::string& sheet) {
  std::vector<R> rows;
  CSVParse::LoadObject(sheet, Read(kRoot / "Assets/Package/Excel" / town / "Config_csv" / (sheet + ".csv")), rows);
  return rows;
}

// Walks down one name per slash and returns null as soon as a part is missing. For Room/经理室 it
// looks for Room among the direct children, then for 经理室 among those of Room. Of siblings with the
// same name the first one wins.
const engine::ObjectDesc* Child(const engine::ObjectDesc& parent, const std::string& path) {
  const engine::ObjectDesc* at = &parent;
  std::size_t start = 0;
  while (at) {
    std::size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const engine::ObjectDesc* next = nullptr;
    for (const auto& c : at->children)
      if (c.name == name) {
        next = &c;
        break;
      }
    at = next;
    // The last part has no slash after it, so the walk ends with its object, or with null.
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// The object that holds a child of this name, anywhere in the file.
const engine::ObjectDesc* ParentOf(const std::vector<engine::ObjectDesc>& objects, const std::string& name) {
  // An object's own children are compared before its subtrees are searched. The names of the root
  // objects are not compared, because they have no parent to return.
  for (const auto& o : objects) {
    for (const auto& c : o.children)
      if (c.name == name) return &o;
    if (auto* found = ParentOf(o.children, name)) return found;
  }
  return nullptr;
}

const engine::ObjectDesc* Root(const engine::SceneDocument& doc, const std::string& name) {
  for (const auto& o : doc.Roots())
    if (o.name == name) return &o;
  return nullptr;
}

bool Has(const engine::ObjectDesc& o, const std::string& type) {
  // A component can come without a type, so the pointer is tested before its name is read.
  for (const auto& c : o.components)
    if (c.type && c.type->name == type) return true;
  return false;
}

std::vector<std::string> Names(const engine::ObjectDesc& o) {
  std::vector<std::string> out;
  for (const auto& c : o.children) out.push_back(c.name);
  return out;
}

}  // namespace

TEST(SceneContent, TownScenesMatchTheTables) {
  // A failed ASSERT leaves the whole test, so the towns after it in the list go unchecked; the
  // trace names the town that failed.
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    auto doc = ParseScene(town);
    ASSERT_TRUE(doc);

    std::map<int, std::vector<std::string>> restaurants;  // area -> names in table order
    for (const auto& row : Sheet<RestaurantConfigurationRow>(town, "RestaurantConfiguration"))
      restaurants[row.BelongIndex].push_back(row.Name.value_or(""));
    const std::size_t branchRows = Sheet<BranchBuildingRow>(town, "BranchBuilding").size();
    // No scene has -1 areas, so a town without a row in RegionPlan fails the comparison below.
    int planned = -1;
    for (const auto& row : Sheet<RegionPlanRow>(town, "RegionPlan"))
      if (row.CityName.value_or("") == town) planned = row.RegionNumber;

    // The parent is found through its first area and then taken as the holder of all area trees.
    const engine::ObjectDesc* areas = ParentOf(doc->Roots(), "区域1Tree");
    ASSERT_TRUE(areas) << "no 区域1Tree";
    // Every child counts, whatever its name. Together with the search for the numbers 1 to n
    // below, this leaves no room for an extra object under the parent.
    const std::size_t n = areas->children.size();
    EXPECT_EQ(branchRows, n) << "one branch row per area";
    EXPECT_EQ(planned, static_cast<int>(n)) << "RegionPlan's area count";
    EXPECT_EQ(restaurants.size(), n) << "restaurants belong to exactly the scene's areas";
    if (!restaurants.empty()) {
      // The keys are distinct and sorted, so n of them with 1 as the first and n as the last must
      // be exactly 1 to n. With three areas nothing but 1, 2, 3 passes.
      EXPECT_EQ(restaurants.begin()->first, 1);
      EXPECT_EQ(restaurants.rbegin()->first, static_cast<int>(n));
    }

    const engine::ObjectDesc* roads = ParentOf(doc->Roots(), "区域1road");
    ASSERT_TRUE(roads);
    // Declared outside the area loop, so a resident name must be unique in the whole town and not
    // just within its group.
    std::set<std::string> buildings;
    for (std::size_t i = 1; i <= n; ++i) {
      SCOPED_TRACE(fmt::format("区域{}", i));
      const engine::ObjectDesc* tree = Child(*areas, fmt::format("区域{}Tree", i));
      ASSERT_TRUE(tree) << "area trees are numbered 1..N under one parent";
      EXPECT_TRUE(Child(*roads, fmt::format("区域{}road", i)));
      const engine::ObjectDesc* branch = Child(*tree, fmt::format("区域{}", i));
      ASSERT_TRUE(branch);
      EXPECT_TRUE(Has(*branch, "BoxCollider"));
      const engine::ObjectDesc* shops = Child(*tree, "商店");
      const engine::ObjectDesc* homes = Child(*tree, "居民楼");
      ASSERT_TRUE(shops && homes);
      // Compares order as well as names: the shops must stand in the scene in the order of their
      // table rows.
      EXPECT_EQ(Names(*shops), restaurants[static_cast<int>(i)]);
      // Must hold before the loop, which uses one index for both lists.
      ASSERT_EQ(homes->children.size(), shops->children.size()) << "one residential group per restaurant";
      for (std::size_t j = 1; j <= shops->children.size(); ++j) {
        // The numbering in names starts at 1 and the child list at 0, hence j - 1.
        EXPECT_TRUE(Has(shops->children[j - 1], "BoxCollider"));
        // Groups are named by position and not after the restaurant: the second shop of an area
        // belongs to 商店2.
        const engine::ObjectDesc* group = Child(*homes, fmt::format("商店{}", j));
        ASSERT_TRUE(group) << "商店" << j;
        EXPECT_FALSE(group->children.empty());
        for (const auto& resident : group->children) {
          // The insertion reports false for a name that is already in the set.
          EXPECT_TRUE(buildings.insert(resident.name).second) << "resident names are unique: " << resident.name;
          EXPECT_TRUE(Has(resident, "BoxCollider")) << resident.name;
        }
      }
    }
    ASSERT_TRUE(Root(*doc, "公司"));
    EXPECT_TRUE(Has(*Root(*doc, "公司"), "BoxCollider"));
    // The objects are asserted first because the next line dereferences both lookups.
    ASSERT_TRUE(Root(*doc, "全局") && Child(*Root(*doc, "全局"), "BGM"));
    EXPECT_TRUE(Has(*Child(*Root(*doc, "全局"), "BGM"), "AudioSource"));
    ASSERT_TRUE(Root(*doc, "Main Camera"));
    EXPECT_TRUE(Has(*Root(*doc, "Main Camera"), "Camera"));
  }
}

TEST(SceneContent, HeadquartersMiniGameAndBootScenesHoldWhatTheLoadNeeds) {
  auto hq = ParseScene("gongsishinei");
  // The document is tested before the root is looked up in it, and a failure stops the test before
  // the loops dereference either.
  ASSERT_TRUE(hq && Root(*hq, "公司内部"));
  for (const char* room : {"经理室", "外观装潢", "培训室", "人力资源部", "科研室", "沙发室", "街机室", "桑拿室", "水疗室"}) {
    const engine::ObjectDesc* r = Child(*Root(*hq, "公司内部"), std::string("Room/") + room);
    ASSERT_TRUE(r) << room;
    // The level is padded to two digits, so the names looked for run from 等级01 to 等级04.
    for (int lv = 1; lv <= 4; ++lv) EXPECT_TRUE(Child(*r, fmt::format("等级{:02}", lv))) << room << lv;
  }
  EXPECT_TRUE(Child(*Root(*hq, "公司内部"), "公司外部/入口/CubeBorn"));
  EXPECT_TRUE(Root(*hq, "Main Camera") && Has(*Root(*hq, "Main Camera"), "Camera"));

  auto game = ParseScene("SmallGame");
  ASSERT_TRUE(game && Root(*game, "MergeGame3D"));
  // The names, with their spaces and bracketed numbers, must match the scene exactly, because the
  // lookup compares whole strings.
  for (const char* part : {"GameObject/Wall (2)", "GameObject/Wall (3)", "GameObject/Wall (4)", "GameObject/fire",
                           "GameObject/EndLine", "GameObject/waimaixiang", "GameObject/BoxTarget"})
    EXPECT_TRUE(Child(*Root(*game, "MergeGame3D"), part)) << part;
  EXPECT_TRUE(Root(*game, "bg"));
  EXPECT_TRUE(Root(*game, "Main Camera"));

  auto boot = ParseScene("SceneManager");
  ASSERT_TRUE(boot && Root(*boot, "MainEntry"));
  EXPECT_TRUE(Has(*Root(*boot, "MainEntry"), "MainEntry"));
}
