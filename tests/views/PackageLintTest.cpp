// The UI package files against what the game's code relies on: they parse, their references resolve,
// and the view classes they give have the names, counts and kinds the code is written against.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "foundation/ui/UiPackageList.h"
#include "platform/ui/PackageFile.h"
#include "tools/viewgen/ViewModel.h"

namespace fs = std::filesystem;

namespace {

// The source directory is compiled in through a macro, so the build has to define it as a string
// for this target. The package files are read straight from the Assets folder beneath it.
const std::string kAssets = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";

// Both maps hold pointers into the elements of all, so all must not grow, shrink or be reordered
// once they are filled. A copy of this struct would still point into the vector it was copied
// from.
struct Packages {
  std::vector<fgui::PackageDesc> all;
  std::map<std::string, const fgui::PackageDesc*> byName, byId;
};

// The function-local static is filled on the first call and shared by the tests of one process. A
// file that fails to parse is therefore reported by whichever test calls Load first; later tests
// just find that package absent.
const Packages& Load() {
  static const Packages p = [] {
    Packages r;
    std::vector<std::string> paths;
    // An entry is a path fragment below Package/, not a package name; the name is derived from it
    // with UiPackageName.
    for (const auto& e : UiPackageEntries()) paths.push_back(kAssets + "/Package/" + e + "_fui.bytes");
    // VersionUpdate lies under Resources and is not among the entries, so it is added by hand.
    // That makes 23 packages from 22 entries.
    paths.push_back(kAssets + "/Resources/fui/VersionUpdate_fui.bytes");
    for (const auto& path : paths) {
      auto res = fgui::ReadPackageFile(path);
      // One unreadable file is recorded and skipped, so the others still get checked. A fatal
      // ASSERT would not compile here, because it returns void and this lambda returns a value.
      if (!res.package) {
        ADD_FAILURE() << res.error;
        continue;
      }
      r.all.push_back(*res.package);
    }
    // The maps are filled in a second pass because push_back can reallocate the vector, which
    // would leave pointers taken earlier dangling. When two packages share a name or an id, the
    // later one replaces the earlier, so the map ends up smaller than all.
    for (const auto& pkg : r.all) {
      r.byName[pkg.name] = &pkg;
      r.byId[pkg.id] = &pkg;
    }
    // Returning the local moves or elides it; either way the vector keeps its buffer, so the
    // pointers in the maps stay valid.
    return r;
  }();
  return p;
}

// The item a "ui://" URL names, in either form; null when it resolves nowhere.
const fgui::ItemDesc* Resolve(const std::string& url) {
  const auto& p = Load();
  // rfind with position 0 can match at the very start and nowhere else, so it is a prefix test. A
  // bare item name fails it and gives null.
  if (url.rfind("ui://", 0) != 0) return nullptr;
  std::string rest = url.substr(5);
  auto slash = rest.find('/');
  if (slash != std::string::npos) {
    auto it = p.byName.find(rest.substr(0, slash));
    return it == p.byName.end() ? nullptr : it->second->FindItemByName(rest.substr(slash + 1));
  }
  if (rest.size() < 13) return nullptr;
  auto it = p.byId.find(rest.substr(0, 8));
  return it == p.byId.end() ? nullptr : it->second->FindItemById(rest.substr(8));
}

// A child's source may be a bare name, which is looked up in the package that holds the child, or
// a full URL. The caller must pass the package the source was written in, or a bare name is
// searched for in the wrong place.
const fgui::ItemDesc* ResolveSrc(const fgui::PackageDesc& pkg, const std::string& src) {
  return src.rfind("ui://", 0) == 0 ? Resolve(src) : pkg.FindItemByName(src);
}

}  // namespace

TEST(PackageLint, EveryPackageFileParsesUnderItsOwnName) {
  const auto& p = Load();
  ASSERT_EQ(p.all.size(), 23u);
  ASSERT_EQ(UiPackageEntries().size(), 22u);
  // Compares the name stored inside the file with the one derived from its entry, so a file
  // exported under another package's name is caught.
  for (const auto& e : UiPackageEntries()) EXPECT_TRUE(p.byName.count(UiPackageName(e))) << e;
  EXPECT_TRUE(p.byName.count("VersionUpdate"));
  // A repeated id overwrites its map entry, so two packages sharing one would leave 22 here.
  EXPECT_EQ(p.byId.size(), 23u) << "package ids must be unique";
}

TEST(PackageLint, ItemIdsAndNamesAreWellFormedAndUnique) {
  for (const auto& pkg : Load().all) {
    // The sets start empty for each package: an id or name may recur in another package, since
    // lookups choose the package first.
    std::set<std::string> ids, names;
    for (const auto& item : pkg.items) {
      // Ids of 5 or 6 characters keep URLs by id at 13 or 14 characters after the scheme; anything
      // shorter than 5 would be turned away by Resolve.
      EXPECT_TRUE(item.id.size() == 5 || item.id.size() == 6) << pkg.name << "/" << item.name << " " << item.id;
      for (char c : item.id) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << item.id;
      // insert reports false in second when the value is already there, which makes it a duplicate
      // check.
      EXPECT_TRUE(ids.insert(item.id).second) << pkg.name << ": id " << item.id;
      EXPECT_TRUE(names.insert(item.name).second) << pkg.name << ": name " << item.name;
    }
  }
}

TEST(PackageLint, EveryReferenceResolves) {
  for (const auto& pkg : Load().all) {
    for (const auto& item : pkg.items) {
      std::set<std::string> childNames;
      for (const auto& c : item.children) {
        const std::string where = pkg.name + "/" + item.name + "/" + c.name;
        EXPECT_TRUE(childNames.insert(c.name).second) << where << " is not the only child of its name";
        // These kinds are instances of a component and need a source. Other kinds may leave it
        // empty, but a source they do give is checked below just the same.
        if (c.kind == "component" || c.kind == "button" || c.kind == "progressbar" || c.kind == "label" ||
            c.kind == "slider") {
          EXPECT_FALSE(c.src.empty()) << where << " has no source component";
        }
        if (!c.src.empty()) {
          const auto* target = ResolveSrc(pkg, c.src);
          // Fatal, because target is dereferenced next: the first source that does not resolve
          // ends the whole test.
          ASSERT_NE(target, nullptr) << where << " -> " << c.src;
          EXPECT_EQ(target->type, "component") << where;
          // A bare name, or a URL containing this package's own id, needs no declared dependency.
          if (c.src.rfind("ui://", 0) == 0 && c.src.find(pkg.id) == std::string::npos) {
            // Another package's component: its package is declared as a dependency.
            auto slash = c.src.find('/', 5);
            std::string dep = slash != std::string::npos ? c.src.substr(5, slash - 5)
                                                         : Load().byId.at(c.src.substr(5, 8))->name;
            EXPECT_NE(std::find(pkg.dependencies.begin(), pkg.dependencies.end(), dep), pkg.dependencies.end())
                << where << " uses " << dep;
          }
        }
        // Default items and icons go through Resolve, not ResolveSrc, so they must be full URLs; a
        // bare name fails here even if the package has such an item.
        if (!c.defaultItem.empty()) {
          EXPECT_NE(Resolve(c.defaultItem), nullptr) << where << " -> " << c.defaultItem;
        }
        if (!c.icon.empty()) {
          EXPECT_NE(Resolve(c.icon), nullptr) << where << " -> " << c.icon;
        }
        // The extra value is text holding a JSON array of item URLs, whose length must equal the
        // child's itemCount. Malformed JSON or an element that is not a string throws, which fails
        // the test at that point.
        auto items = c.extra.find("items");
        if (items != c.extra.end()) {
          auto list = nlohmann::json::parse(items->second);
          EXPECT_EQ(static_cast<int>(list.size()), c.itemCount) << where;
          for (const auto& u : list) EXPECT_NE(Resolve(u.get<std::string>()), nullptr) << where << " -> " << u;
        }
      }
    }
  }
}

TEST(PackageLint, TheViewClassesHaveTheCountsTheGameIsWrittenAgainst) {
  auto model = viewgen::BuildViewModel(Load().all);
  // Each error of the model builder becomes its own failure, so they are all listed before the
  // counts are compared.
  for (const auto& e : model.errors) ADD_FAILURE() << e;
  ASSERT_EQ(model.classes.size(), 260u);

  std::map<std::string, int> kinds, perPackage;
  size_t members = 0, qualified = 0;
  for (const auto& vc : model.classes) {
    ++perPackage[vc.package];
    // The two names differ for a class that carries its package in its qualified name.
    if (vc.qualified != vc.className) ++qualified;
    for (const auto& m : vc.members) {
      ++members;
      // Controllers, transitions and nested views are counted under fixed labels, plain children
      // under their own kind, so one map covers all members.
      switch (m.kind) {
        case viewgen::MemberKind::Controller: ++kinds["controller"]; break;
        case viewgen::MemberKind::Transition: ++kinds["transition"]; break;
        case viewgen::MemberKind::NestedView: ++kinds["nested"]; break;
        case viewgen::MemberKind::Child: ++kinds[m.childKind]; break;
      }
    }
  }
  EXPECT_EQ(members, 1298u);
  EXPECT_EQ(qualified, 48u) << "classes written with their package";
  // These counts add up to the 1298 members above, so a deliberate change to a package has to
  // update both. Comparing whole maps also fails on a kind that is not listed.
  const std::map<std::string, int> expectedKinds = {
      {"controller", 152}, {"image", 435}, {"text", 204}, {"richtext", 2},   {"loader", 61},
      {"graph", 39},       {"group", 21},  {"list", 12},  {"button", 12},    {"movieclip", 3},
      {"component", 7},    {"nested", 211}, {"transition", 139}};
  EXPECT_EQ(kinds, expectedKinds);

  // The view counts of the 21 rows add up to the 260 classes above. The ids are pinned because
  // URLs by id, such as those in AddressedItemsExist, contain them.
  struct Row { const char* name; const char* id; int views; };
  const Row rows[] = {
      {"MainPage", "sn18zihk", 35},    {"Top", "p6ocxgya", 12},          {"MainLineTask", "eb5tqed8", 4},
      {"NewGuide", "klrqyvjh", 4},     {"SetUp", "rnl6o1bl", 6},         {"UpgradeBenefits", "t8uh51qk", 5},
      {"Revenue", "tfx03j5p", 4},      {"Town", "7d8qawju", 13},         {"TownEvent", "7zka63zl", 11},
      {"SceneUI", "vw08vbbg", 10},     {"Popup", "n16w4m5p", 19},        {"BUFF", "tm2lcvzy", 17},
      {"BuiltInTheCompany", "bk2v2a36", 3}, {"SyntheticTakeout", "tqsc8htv", 40}, {"SignIn", "h9dczuj8", 20},
      {"Turntable", "tgre8ndb", 15},   {"OnlineDuration", "5eksxjp2", 11}, {"OnlineReward", "rnixwz8f", 10},
      {"DailyTask", "rr0e2yhy", 8},    {"CloudLoading", "4pjqltd9", 6},  {"VersionUpdate", "644171st", 7}};
  for (const auto& r : rows) {
    // operator[] gives 0 for a package without view classes, so a missing one shows up as a wrong
    // count.
    EXPECT_EQ(perPackage[r.name], r.views) << r.name;
    ASSERT_TRUE(Load().byName.count(r.name)) << r.name;
    EXPECT_EQ(Load().byName.at(r.name)->id, r.id) << r.name;
  }
  // Two of the 23 packages give no view classes. A package outside the rows that gains one fails
  // here, since no row would notice it.
  EXPECT_EQ(perPackage.size(), 21u);
}

// The task guide walks engine objects named after the components' items.
TEST(PackageLint, TaskGuidePathsWalkComponentItemNames) {
  const char* paths[] = {"MainTabWidget/BtnEntrance",
                         "MainTabWidget/BtnSwitchCompanyMangement",
                         "MainTabWidget/BtnSwitchHRManagement",
                         "MainTabWidget/BtnSwitchTownMangement",
                         "MainTabWidget/CompanyRoomManage/CompanyWindowframe/BtnInternalOperationSelect",
                         "MainTabWidget/CompanyRoomManage/CompanyWindowframe/BtnSocialInfluenceSelect",
                         "MainTabWidget/LongDisplayButton/BtnLandmark",
                         "MainTabWidget/TownBuildManage/TownWindowframe/BtnHeaderBuildSelect",
                         "MainTabWidget/TownBuildManage/TownWindowframe/BtnHeaderUpgradeDefault"};
  const auto& main = *Load().byName.at("MainPage");
  for (const std::string path : paths) {
    std::vector<std::string> parts;
    // Splits at slashes, with b the start and e the end of a part. "MainTabWidget/BtnEntrance"
    // gives 0 to 13 and 14 to 25, then b is 26 and the loop ends. The last part's npos must be
    // replaced by the length: npos + 1 wraps to 0 and the loop would start over.
    for (size_t b = 0, e; b <= path.size(); b = e + 1) {
      e = path.find('/', b);
      if (e == std::string::npos) e = path.size();
      parts.push_back(path.substr(b, e - b));
    }
    // The package that bare source names are resolved in; it has to move along with the item being
    // walked.
    const fgui::PackageDesc* pkg = &main;
    const fgui::ItemDesc* at = main.FindItemByName(parts[0]);
    ASSERT_NE(at, nullptr) << path;
    for (size_t i = 1; i < parts.size(); ++i) {
      const fgui::ItemDesc* next = nullptr;
      const fgui::PackageDesc* nextPkg = pkg;
      for (const auto& c : at->children) {
        // A child with no source, such as a text or a graph, has no item to step into.
        if (c.src.empty()) continue;
        const auto* t = ResolveSrc(*pkg, c.src);
        // The path part is matched against the name of the child's source item, not the child's
        // own name. If several children share that source, the first is taken.
        if (t && t->name == parts[i]) {
          next = t;
          // A URL may lead into another package, so the next level's bare names belong there;
          // after a bare name the package stays the same.
          if (c.src.rfind("ui://", 0) == 0) {
            auto slash = c.src.find('/', 5);
            nextPkg = slash != std::string::npos ? Load().byName.at(c.src.substr(5, slash - 5))
                                                 : Load().byId.at(c.src.substr(5, 8));
          }
          break;
        }
      }
      // Checked before at is replaced, so the message names the part where the path breaks off.
      ASSERT_NE(next, nullptr) << path << " stops at " << parts[i];
      at = next;
      pkg = nextPkg;
    }
  }
}

// These URLs stand alone, with no package to resolve bare names in, so each is given in full, by
// names or by ids. The type is checked too: an item that exists as an image would not do where a
// movie clip is expected.
TEST(PackageLint, AddressedItemsExist) {
  struct Addr { const char* url; const char* type; };
  const Addr addrs[] = {
      {"ui://Animation/Lv1Takeout", "movieclip"}, {"ui://Animation/Lv1TakeoutYeah", "movieclip"},
      {"ui://Animation/Lv2Takeout", "movieclip"}, {"ui://Animation/Lv2TakeoutYeah", "movieclip"},
      {"ui://Animation/Lv3Takeout", "movieclip"}, {"ui://Animation/Lv3TakeoutYeah", "movieclip"},
      {"ui://Animation/LegendaryTakeoutMan", "movieclip"}, {"ui://Animation/LegendaryTakeoutManYeah", "movieclip"},
      {"ui://Animation/LegendaryTakeoutGirl", "movieclip"}, {"ui://Animation/LegendaryTakeoutGirlYeah", "movieclip"},
      {"ui://BUFF/DoubleRevenueImg", "image"}, {"ui://BUFF/DoubleTheTipImg", "image"},
      {"ui://BUFF/ExperienceDoubledImg", "image"}, {"ui://BUFF/FullSpeedUpImg", "image"},
      {"ui://BUFF/tips_GoldCoinIncome", "image"}, {"ui://BUFF/tips_TakeOutProceeds", "image"},
      {"ui://BUFF/tips_experience", "image"}, {"ui://BUFF/tips_speed", "image"},
      {"ui://MainPage/升级", "image"}, {"ui://MainPage/建造", "image"},
      {"ui://SceneUI/Lv1", "image"}, {"ui://SceneUI/Lv2", "image"}, {"ui://SceneUI/Lv3", "image"},
      {"ui://SceneUI/Lv4", "image"}, {"ui://SceneUI/Lv5", "image"}, {"ui://SceneUI/BeFullOfGo", "image"},
      {"ui://SceneUI/EnergyExplosionTable", "image"}, {"ui://SceneUI/Fatigue", "image"},
      {"ui://TownEvent/AdvertisingCar", "image"}, {"ui://TownEvent/CatchFire", "image"},
      {"ui://TownEvent/RoadDamage", "image"}, {"ui://TownEvent/RoadPonding", "image"},
      {"ui://TownEvent/Tornado", "image"}, {"ui://TownEvent/thief", "image"},
      {"ui://VersionUpdate/ImgText1", "image"}, {"ui://VersionUpdate/ImgText2", "image"},
      {"ui://VersionUpdate/ImgText3", "image"},
      {"ui://4pjqltd9j17p7", "component"}, {"ui://4pjqltd9rtxm40", "component"}, {"ui://4pjqltd9rtxm41", "component"},
      {"ui://7zka63zlnr35r", "image"}, {"ui://7zka63zlqqq96", "image"}, {"ui://7zka63zlqqq97", "image"},
      {"ui://7zka63zlqqq99", "image"}, {"ui://7zka63zlqqq9a", "image"}, {"ui://7zka63zlqqq9c", "image"},
      {"ui://7zka63zlqqq9f", "component"},
      {"ui://n16w4m5p9ti14h", "image"}, {"ui://n16w4m5pgbef4p", "image"}, {"ui://n16w4m5pqb9d3e", "image"},
      {"ui://n16w4m5pqb9d3f", "image"}, {"ui://n16w4m5pqb9d3g", "image"}, {"ui://n16w4m5pqb9d3i", "image"},
      {"ui://p6ocxgya9526r", "component"},
      {"ui://sn18zihk92334l", "image"}, {"ui://sn18zihkhb0y18", "image"}, {"ui://sn18zihkhb0y19", "image"},
      {"ui://sn18zihkhb0y1d", "image"}, {"ui://sn18zihkhb0y1e", "image"}, {"ui://sn18zihkhb0y1f", "image"},
      {"ui://sn18zihkhb0y1g", "image"}, {"ui://sn18zihkhb0y1h", "image"}, {"ui://sn18zihkhb0y1i", "image"},
      {"ui://sn18zihkhb0y1j", "image"}, {"ui://sn18zihkmos4d", "image"}, {"ui://sn18zihkmos4e", "image"},
      {"ui://sn18zihkmos4f", "image"}, {"ui://sn18zihkmos4g", "image"}, {"ui://sn18zihkmos4j", "image"},
      {"ui://sn18zihkmos4k", "image"}, {"ui://sn18zihkqb9d2w", "image"}, {"ui://sn18zihkqqq949", "image"},
      {"ui://sn18zihkqqq94a", "image"},
      {"ui://tqsc8htvveax11", "image"}, {"ui://vw08vbbg6pua1f", "image"},
      {"ui://vw08vbbgwajr0", "image"}, {"ui://vw08vbbgwajr1", "image"}, {"ui://vw08vbbgwajr2", "image"},
      {"ui://vw08vbbgwajr3", "image"}, {"ui://vw08vbbgwajr4", "image"}, {"ui://vw08vbbgwajr5", "image"},
      {"ui://vw08vbbgwajr9", "image"}, {"ui://vw08vbbgwajra", "image"}, {"ui://vw08vbbgwajrb", "image"},
      {"ui://vw08vbbgwajre", "image"}, {"ui://vw08vbbgwajrf", "image"}, {"ui://vw08vbbgwajrh", "image"},
      {"ui://vw08vbbgwajri", "image"}, {"ui://vw08vbbgwajrj", "image"}, {"ui://vw08vbbgwajrk", "image"},
      {"ui://vw08vbbgwajrl", "image"}, {"ui://vw08vbbgwajrm", "image"}, {"ui://vw08vbbgwajrq", "image"},
      {"ui://vw08vbbgwajrr", "image"}};
  for (const auto& a : addrs) {
    const auto* item = Resolve(a.url);
    // Fatal, as the item is read on the next line; the first missing address hides those after it.
    ASSERT_NE(item, nullptr) << a.url;
    EXPECT_EQ(item->type, a.type) << a.url;
  }
}

// Roots the code drives as buttons or progress bars, and the controller pages it selects.
TEST(PackageLint, RootsAndControllerPagesTheCodeDrives) {
  const auto& p = Load();
  // The extension is what marks a component as a button or progress bar. A component exported
  // without it still exists by name, so checking for the item alone would miss the change.
  struct Root { const char* pkg; const char* item; const char* extension; };
  const Root roots[] = {{"VersionUpdate", "DownloadBar", "ProgressBar"}, {"CloudLoading", "LoadingBar", "ProgressBar"},
                        {"OnlineDuration", "Bar", "ProgressBar"},        {"DailyTask", "Bar2", "ProgressBar"},
                        {"DailyTask", "Bar1", "ProgressBar"},            {"MainPage", "Speed", "ProgressBar"},
                        {"VersionUpdate", "BtnOK", "Button"},            {"VersionUpdate", "BtnCancel", "Button"},
                        {"SceneUI", "BtnThief", "Button"},               {"TownEvent", "BtnBubble", "Button"},
                        {"TownEvent", "BtnEvent", "Button"},             {"DailyTask", "BtnMoney", "Button"},
                        {"MainPage", "ExperienceGiftBox", "Button"},     {"Popup", "BtnRefresh", "Button"},
                        {"OnlineReward", "BtnOnlineIcon", "Button"}};
  for (const auto& r : roots) {
    const auto* item = p.byName.at(r.pkg)->FindItemByName(r.item);
    ASSERT_NE(item, nullptr) << r.item;
    EXPECT_EQ(item->extension, r.extension) << r.pkg << "/" << r.item;
  }
  const auto* tab = p.byName.at("MainPage")->FindItemByName("MainTabWidget");
  // Fatal, because the first controller is indexed next.
  ASSERT_EQ(tab->controllers.size(), 1u);
  EXPECT_EQ(tab->controllers[0].pages.size(), 6u);
  for (const auto& pkg : p.all)
    for (const auto& item : pkg.items)
      for (const auto& c : item.controllers) {
        // A controller named button must have the pages up and disabled; further pages, such as
        // down, are not required. Any other controller needs at least two pages, as with one there
        // is nothing to switch between.
        if (c.name == "button") {
          EXPECT_NE(std::find(c.pages.begin(), c.pages.end(), "up"), c.pages.end()) << pkg.name << "/" << item.name;
          EXPECT_NE(std::find(c.pages.begin(), c.pages.end(), "disabled"), c.pages.end()) << item.name;
        } else {
          EXPECT_GE(c.pages.size(), 2u) << pkg.name << "/" << item.name << " " << c.name;
        }
      }
  // A zero or negative length in the package data fails, for looping transitions as well.
  for (const auto& pkg : p.all)
    for (const auto& item : pkg.items)
      for (const auto& t : item.transitions) EXPECT_GT(t.duration, 0.f) << pkg.name << "/" << item.name << " " << t.name;
  // The online-time bar reaches its end at one hour.
  const auto* od = p.byName.at("OnlineDuration")->FindItemByName("OnlineDuration");
  auto bar = std::find_if(od->children.begin(), od->children.end(), [](auto& c) { return c.name == "Bar"; });
  // Must come before the dereference below, since find_if returns the end iterator when no child
  // is called Bar.
  ASSERT_NE(bar, od->children.end());
  // One hour is 60 * 60 = 3600 seconds, a value float holds exactly, so plain equality is enough.
  EXPECT_EQ(bar->max, 3600.f);
}
