/*
 * Runs the save managers against real files in the fixture's folder. A test puts text in place,
 * lets GlobalDataManager::inst() load the root and every town, changes records and then calls
 * CheckSaveData, which writes only what is flagged; the outcome is read from the files, the
 * captured log and the SaveFile::IoCount total. Files must therefore exist before inst() runs, and
 * DestroyInstance has to come first when a test wants a second load. Town changes are flagged on
 * the current town, so SetCurrentScene must precede the change that should be saved.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "SaveTestSupport.h"
#include "data/JsonSaveLoader.h"
#include "data/SaveFile.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

using DataManagers = SaveFolderTest;

namespace {
// The exact text of a new game's global record, compared byte for byte, so key order and the lack
// of spaces matter. The signIn value is 738951 whole days of 864000000000 ticks, the same day as
// currentDate in DailyMissionData, so the comparison holds only while the test clock stands on
// that day.
const char kFreshGlobal[] =
    R"({"UnlockLevel":["shipin"],"PlayerData":{"playerLevel":1,"lastAlive":0,"signIn":638453664000000000,"gold":"25000"},)"
    R"("Experience":0,"IsFirstOpenGame":true,"IsFirstLoadGame":true,"IsNewGuide_1":false,"IsNewGuide_2":false,)"
    R"("lastSceneName":null,"musicswitch":true,"soundswitch":true,"shockswitch":true,"todayOnline":0,)"
    R"("TodayOnline":{"spanTicks":0,"currentDate":"01/01/0001 00:00:00","rewardGot":false},)"
    R"("SignRecords":{"MaxSize":7,"isFirst":true,"datas":[]},)"
    R"("DailyMissionData":{"list":[],"currentDate":"03/07/2024 00:00:00","got":false},"taskId":0})";

// Returns bare file names. They are sorted because directory_iterator gives no fixed order and the
// tests compare whole lists.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST_F(DataManagers, FreshStartWritesOnlyTheGlobalFileAndKeepsWritingIt) {
  engine::LogCapture log;
  auto& root = GlobalDataManager::inst();
  EXPECT_TRUE(FilesIn(folder_).empty());  // nothing is created by loading
  EXPECT_TRUE(root.IsDirty());            // the "shipin" unlock
  EXPECT_TRUE(log.Contains("【预加载】 GlobalDataManager 初始化加载, time = "));
  EXPECT_TRUE(log.Contains("【预加载】 GlobalDataManager 初始化加载完成, time = "));
  EXPECT_FALSE(log.Contains("[数据] 加载文件"));

  // Only the root is flagged at this point, so the towns, which hold nothing but defaults, get no
  // file.
  root.CheckSaveData();
  EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"os__GlobalDataManager.save"});
  EXPECT_EQ(Read("GlobalDataManager"), kFreshGlobal);
  EXPECT_TRUE(log.Contains("[数据] 保存" + PathOf("GlobalDataManager")));
  EXPECT_TRUE(log.Contains("[数据] 保存成功" + PathOf("GlobalDataManager")));

  // The global flag is never cleared: unmarked global fields reach the disk through it.
  GlobalDataManager::GlobalData().Experience = 42;
  // IoCount is a running total, so tests take the difference around the call they measure. Here it
  // must be one: the global record again, although Experience was assigned directly and nothing
  // marked it.
  const auto before = SaveFile::IoCount();
  root.CheckSaveData();
  EXPECT_EQ(SaveFile::IoCount() - before, 1u);
  EXPECT_NE(Read("GlobalDataManager").find(R"("Experience":42)"), std::string::npos);
  EXPECT_EQ(FilesIn(folder_).size(), 1u);
}

// Once "shipin" is in the stored unlock list, loading has nothing to add, so the root comes up
// unflagged and a check costs no disk work.
TEST_F(DataManagers, ReloadedUnchangedSavesCheckWithoutAnyIo) {
  Restart();
  const auto before = SaveFile::IoCount();
  GlobalDataManager::inst().CheckSaveData();
  EXPECT_EQ(SaveFile::IoCount(), before);
}

TEST_F(DataManagers, TownMarksBeforeTheFirstLevelAreDropped) {
  auto& root = Restart();
  // After a restart no town is current until SetCurrentScene is called, whatever the global record
  // holds.
  EXPECT_EQ(DataManager::Instance(), nullptr);
  Town("shipin").GetRestData("区域1")->SetLevel(2);
  // With no current town the two calls differ: SetDirty drops the mark silently, while Dirty
  // throws. The level set above is lost in the same way, since its mark had no manager to go to.
  DataManager::SetDirty(true);
  EXPECT_THROW(DataManager::Dirty(), engine::NullReferenceError);
  for (const auto& t : GlobalDataManager::TownScenes()) EXPECT_FALSE(Town(t).IsDirty()) << t;
  root.CheckSaveData();
  EXPECT_TRUE(FilesIn(folder_) == std::vector<std::string>{"os__GlobalDataManager.save"});
}

TEST_F(DataManagers, MarksGoToTheCurrentTownWhicheverRecordChanged) {
  auto& root = Restart();
  GlobalDataManager::SetCurrentScene("Sanya");
  EXPECT_EQ(DataManager::Instance(), &Town("Sanya"));
  // The setter does not know which town owns the record; it marks through the current town. The
  // flag therefore lands on Sanya, and shipin's new level stays in memory without reaching a file.
  Town("shipin").GetRestData("区域1")->SetLevel(2);
  EXPECT_TRUE(DataManager::Dirty());
  EXPECT_FALSE(Town("shipin").IsDirty());
  root.CheckSaveData();
  EXPECT_TRUE(Exists("Sanya"));
  EXPECT_FALSE(Exists("shipin"));
  // A successful write clears a town's flag, which is why the second check below does no work.
  // This is unlike the global flag after a fresh start.
  EXPECT_FALSE(Town("Sanya").IsDirty());
  const auto before = SaveFile::IoCount();
  root.CheckSaveData();
  EXPECT_EQ(SaveFile::IoCount(), before);
}

TEST_F(DataManagers, TaskIdRoundTripsThroughTheManager) {
  Write("Haerbin", R"({"taskId":7})");
  auto& root = GlobalDataManager::inst();
  GlobalDataManager::SetCurrentScene("Haerbin");
  DataManager& town = Town("Haerbin");
  // taskId exists on the manager as well as in its SaveData. Loading copies the stored 7 to the
  // manager, and a town without a file gets 1.
  EXPECT_EQ(town.taskId, 7);
  EXPECT_EQ(Town("shipin").taskId, 1);
  // The assignment is to the manager's member and marks nothing, so SetDirty must follow. Saving
  // has to carry the 9 back into the record.
  town.taskId = 9;
  DataManager::SetDirty(true);
  root.CheckSaveData();
  // The closing brace in the pattern pins taskId as the last key of a town record.
  EXPECT_NE(Read("Haerbin").find(R"("taskId":9})"), std::string::npos);
}

TEST_F(DataManagers, LookupsAndGetOrCreate) {
  Restart();
  GlobalDataManager::SetCurrentScene("shipin");
  // GetData answers null for an empty or unknown name, so callers must check the result before
  // using it.
  EXPECT_EQ(GlobalDataManager::GetData(""), nullptr);
  EXPECT_EQ(GlobalDataManager::GetData("Paris"), nullptr);
  EXPECT_EQ(GlobalDataManager::GetData("shipin"), &Town("shipin"));
  DataManager& town = Town("shipin");
  // The first request creates the record and later ones return the same object, so a caller may
  // hold on to it.
  auto a = town.GetMerchantData("商店1");
  EXPECT_EQ(town.GetMerchantData("商店1"), a);
  EXPECT_EQ(town.GetRestData("区域1")->MerchantsLevel(), 1);
  // Creating a record through a getter does not flag the town. Reading a missing record thus never
  // causes a write by itself.
  EXPECT_FALSE(town.IsDirty());
  GlobalDataManager::inst().CheckSaveData();
  EXPECT_FALSE(Exists("shipin"));  // a new record waits for another change
  // Adding a rider does flag the town, and the whole record is written at once, so the merchant
  // made earlier goes to disk with it.
  auto rider = town.CreateNewDeliverymanData("rider_a");
  EXPECT_EQ(rider->PrefabName(), "rider_a");
  GlobalDataManager::inst().CheckSaveData();
  EXPECT_NE(Read("shipin").find(R"("\u5546\u5E971":{"enable":false,"orders":[]})"), std::string::npos);
  // Removal counts as a change too: the flag cleared by the last check is set again.
  town.DestroyDeliverymanData(rider);
  EXPECT_TRUE(town.GetDeliverymans().empty());
  EXPECT_TRUE(town.IsDirty());

  GlobalDataManager::UnlockScene("Sanya");
  EXPECT_TRUE(GlobalDataManager::IsSceneUnlock("Sanya"));
  EXPECT_EQ(GlobalDataManager::GetLatestScene(), "Sanya");
}

// A record is written from its known fields alone, so keys that the reader skipped, at the top or
// inside a nested record, disappear with the next save.
TEST_F(DataManagers, UnknownKeysAreDroppedAtTheNextWrite) {
  Write("shipin", R"({"taskId":3,"legacy":{"x":[1,2]},"rests":{"区域1":{"level":2,"old":true}}})");
  auto& root = GlobalDataManager::inst();
  GlobalDataManager::SetCurrentScene("shipin");
  EXPECT_EQ(Town("shipin").GetRestData("区域1")->Level(), 2);
  // Loading and reading change nothing, so the town has to be marked by hand to force the rewrite.
  DataManager::SetDirty(true);
  root.CheckSaveData();
  const std::string text = Read("shipin");
  EXPECT_EQ(text.find("legacy"), std::string::npos);
  EXPECT_EQ(text.find("old"), std::string::npos);
  EXPECT_NE(text.find(R"("\u533A\u57DF1":{"level":2,"merchantsLevel":1,"road":false})"), std::string::npos);
}

TEST_F(DataManagers, LoadLogsTheFileAndTheRecordItRead) {
  // The spaces in this text matter: the log is expected to show "taskId":4 without them and to
  // begin with company, so it prints the record as loaded, defaults included, and not the file's
  // own text.
  Write("Sanya", R"({ "taskId" : 4 })");
  engine::LogCapture log;
  GlobalDataManager::inst();
  EXPECT_TRUE(log.Contains("[数据] 加载文件" + PathOf("Sanya")));
  EXPECT_TRUE(log.Contains(R"([数据] 加载{"company":)"));
  EXPECT_TRUE(log.Contains(R"("taskId":4})"));
}

TEST_F(DataManagers, MissingRecordsAreCreatedWithDefaults) {
  // Three kinds of gap are tried together: null for a list and a record, keys that are absent such
  // as PlayerData, and a scene name that is not a town.
  Write("GlobalDataManager", R"({"UnlockLevel":null,"SignRecords":null,"Experience":12,"lastSceneName":"Paris"})");
  // Null map entries keep their key and get a default record, while null list elements are
  // dropped. The two riders here become one, and its single null order leaves an empty list.
  Write("shipin", R"({"company":null,"merchants":{"m":null},"deliverymans":[null,{"level":3,"orders":[null]}],"rests":{"r":null}})");
  engine::LogCapture log;
  auto& root = GlobalDataManager::inst();
  auto& g = GlobalDataManager::GlobalData();
  ASSERT_NE(g.PlayerData, nullptr);
  EXPECT_EQ(g.PlayerData->Gold(), Money(25000));
  ASSERT_NE(g.SignRecords, nullptr);
  EXPECT_EQ(g.SignRecords->MaxSize, 7);
  ASSERT_NE(g.TodayOnline, nullptr);
  ASSERT_NE(g.DailyMissionData, nullptr);
  EXPECT_EQ(g.Experience, 12);
  EXPECT_EQ(g.UnlockLevel, std::vector<std::string>{"shipin"});
  EXPECT_EQ(g.lastSceneName, "shipin");
  // The root is flagged after such a load, so the filled-in values reach the disk at the next
  // check.
  EXPECT_TRUE(root.IsDirty());
  EXPECT_TRUE(log.Contains("PlayerData"));

  SaveData& s = Town("shipin").GetSaveData();
  ASSERT_NE(s.company, nullptr);
  EXPECT_EQ(s.company->AdvertisingLevel(), 1);
  // Find returns a pointer to the stored shared pointer; the star is needed to test the record and
  // not just the presence of the key.
  ASSERT_NE(*s.merchants.Find("m"), nullptr);
  ASSERT_NE(*s.rests.Find("r"), nullptr);
  ASSERT_EQ(s.deliverymans.size(), 1u);
  EXPECT_EQ(s.deliverymans[0]->Level(), 3);
  EXPECT_TRUE(s.deliverymans[0]->Orders().empty());
}

TEST_F(DataManagers, LastSceneNameOutsideTheTownsReadsAsShipin) {
  // The stored member is raw JSON, quotes included, so that a bare null can be tried beside the
  // strings. Null stays "no value", whereas an empty or unknown name becomes "shipin".
  struct Case { const char* stored; std::optional<std::string> read; };
  const Case cases[] = {{R"("Sanya")", "Sanya"}, {R"("Paris")", "shipin"}, {R"("")", "shipin"},
                        {"null", std::nullopt}, {R"("SceneManager")", "shipin"}};
  for (const auto& c : cases) {
    // The running root must go first, because inst() loads the files only when it has to build a
    // new one.
    GlobalDataManager::DestroyInstance();
    Write("GlobalDataManager", std::string(R"({"UnlockLevel":["shipin"],"lastSceneName":)") + c.stored + "}");
    GlobalDataManager::inst();
    EXPECT_EQ(GlobalDataManager::GlobalData().lastSceneName, c.read) << c.stored;
  }
}

// Unreadable saves: each starts the game with that record's defaults and is kept beside it.
TEST_F(DataManagers, CorruptFilesStartWithDefaultsAndAreKeptAside) {
  // This is well-formed JSON under an unknown key, so only the depth limit can reject it: 200
  // nested arrays against the 100 allowed. Skipped values are held to the limit as well.
  const std::string deep = "{\"old\":" + std::string(200, '[') + std::string(200, ']') + "}";
  struct Case { const char* what; std::string text; const char* reason; };
  // Each reason is a fragment of the expected log line. In the key case, byte 14 is the opening
  // quote of the first key: {"merchants":{ fills bytes 0 to 13. "\x7F" stands apart from "ELF"
  // because a hex escape would otherwise swallow the E.
  const Case cases[] = {
      {"empty", "", "unexpected end"},
      {"truncated", R"({"company":{"_orderCount":12,"_cur)", "unterminated string"},
      {"garbage", "\x7F" "ELF\x02\x01\x01", "expected '{'"},
      {"wrong type", R"({"taskId":"seven"})", "expected a number"},
      {"wrong top value", R"([{"taskId":2}])", "expected '{'"},
      {"null record", "null", "expected '{'"},
      {"too deep", deep, "nesting deeper than 100"},
      {"bad money", R"({"company":{"_orderCount":1}} trailing)", "text after the value"},
      // Written back, both keys would be "a\uFFFD" and one record would be lost at the next load.
      {"keys that are not UTF-8",
       "{\"merchants\":{\"a\xFF\":{\"enable\":true,\"orders\":[]},\"a\xFE\":{\"enable\":false,\"orders\":[]}}}",
       "a key that is not valid UTF-8 at byte 14"},
  };
  for (const auto& c : cases) {
    GlobalDataManager::DestroyInstance();
    // The clock stands still, so a copy left by the previous case would hold the aside name and
    // this case's copy would get a numbered one.
    for (const auto& name : FilesIn(folder_)) fs::remove(folder_ + "/" + name);
    Write("wulumuqi", c.text);
    engine::LogCapture log;
    GlobalDataManager::inst();
    const SaveData& s = Town("wulumuqi").GetSaveData();
    EXPECT_EQ(s.taskId, 1) << c.what;
    EXPECT_TRUE(s.merchants.Empty()) << c.what;
    EXPECT_EQ(Town("wulumuqi").taskId, 1) << c.what;
    EXPECT_TRUE(log.Contains("[数据] 加载失败" + PathOf("wulumuqi"))) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what;
    // The bad file is moved, not copied. Its old path is free again, and the text kept aside must
    // match to the byte, even where it is not valid UTF-8.
    EXPECT_FALSE(Exists("wulumuqi")) << c.what;
    const std::string aside = PathOf("wulumuqi") + ".corrupt-20240307-000000";
    EXPECT_EQ(ReadPath(aside), c.text) << c.what;
    EXPECT_TRUE(log.Contains("kept as " + aside)) << c.what;
  }
}

TEST_F(DataManagers, CorruptGlobalFileStartsAFreshGameAndKeepsBothCopies) {
  Write("GlobalDataManager", R"({"PlayerData":{"gold":12}})");  // money must be text
  auto& root = GlobalDataManager::inst();
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(25000));
  EXPECT_TRUE(GlobalDataManager::IsSceneUnlock("shipin"));
  // The fresh record is written under the normal name while the unreadable one stays aside, so
  // both exist from here on.
  root.CheckSaveData();
  EXPECT_EQ(Read("GlobalDataManager"), kFreshGlobal);

  // A second bad file in the same second gets its own name.
  GlobalDataManager::DestroyInstance();
  Write("GlobalDataManager", "{");
  GlobalDataManager::inst();
  EXPECT_TRUE(fs::exists(PathOf("GlobalDataManager") + ".corrupt-20240307-000000"));
  // The first copy already has the plain name for this second, so the next one ends in -1 and does
  // not overwrite it.
  EXPECT_EQ(ReadPath(PathOf("GlobalDataManager") + ".corrupt-20240307-000000-1"), "{");
}

TEST_F(DataManagers, ASaveThatIsAFolderIsUnreadableNotFatal) {
  // A folder under the save's name exists but cannot be read as a file. It takes the same path as
  // corrupt text and is renamed aside as a folder.
  fs::create_directory(PathOf("Shanghai"));
  engine::LogCapture log;
  GlobalDataManager::inst();
  EXPECT_TRUE(log.Contains("[数据] 加载失败" + PathOf("Shanghai")));
  EXPECT_TRUE(fs::is_directory(PathOf("Shanghai") + ".corrupt-20240307-000000"));
}

// The data folder cannot be written (a file stands where it should be; chmod does not stop root):
// the change stays flagged and reaches the disk once the folder is back.
TEST_F(DataManagers, UnwritableFolderKeepsChangesUntilItCanBeWritten) {
  auto& root = Restart();
  GlobalDataManager::SetCurrentScene("shipin");
  // This change and the gold below belong to two different files, so the test sees both the town's
  // save and the global one fail and recover.
  Town("shipin").GetRestData("区域1")->SetLevel(5);
  GlobalDataManager::Player()->SetGold(Money(777));
  fs::rename(folder_, root_ + "/moved");
  // The temporary stream creates the file and closes it within this statement. With a plain file
  // in the folder's place, no path below it can be opened.
  std::ofstream(folder_) << "not a folder";

  engine::LogCapture log;
  root.CheckSaveData();
  EXPECT_TRUE(log.Contains("[数据] 保存失败" + PathOf("shipin")));
  EXPECT_TRUE(log.Contains("[数据] 保存失败" + PathOf("GlobalDataManager")));
  EXPECT_FALSE(log.Contains("[数据] 保存成功"));
  EXPECT_TRUE(Town("shipin").IsDirty());
  root.CheckSaveData();  // still failing, still kept
  EXPECT_TRUE(Town("shipin").IsDirty());

  fs::remove(folder_);
  fs::rename(root_ + "/moved", folder_);
  log.Clear();
  root.CheckSaveData();
  EXPECT_TRUE(log.Contains("[数据] 保存成功" + PathOf("shipin")));
  EXPECT_FALSE(Town("shipin").IsDirty());
  EXPECT_NE(Read("shipin").find(R"("level":5)"), std::string::npos);
  EXPECT_NE(Read("GlobalDataManager").find(R"("gold":"777")"), std::string::npos);
}

// A full disk: the write fails part-way, the old file stays whole and the change is written later.
TEST_F(DataManagers, FullDiskLeavesTheOldFileAndRetries) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto& root = Restart();
  GlobalDataManager::SetCurrentScene("shipin");
  // This first save provides a whole file with level 1, against which the failed write is
  // compared.
  Town("shipin").GetRestData("区域1")->SetLevel(1);
  root.CheckSaveData();
  const std::string old = Read("shipin");

  Town("shipin").GetRestData("区域1")->SetLevel(2);
  // A save is written to the .tmp name first and then takes the real name. The link sends those
  // bytes to /dev/full, where every write fails for lack of space, so the failure comes before the
  // old file is touched.
  fs::create_symlink("/dev/full", PathOf("shipin") + ".tmp");
  engine::LogCapture log;
  root.CheckSaveData();
  EXPECT_TRUE(log.Contains("No space left on device"));
  EXPECT_EQ(Read("shipin"), old);
  EXPECT_TRUE(Town("shipin").IsDirty());
  // symlink_status looks at the link itself and not at the device behind it. The failed save must
  // remove it, or the retry below would write into the full device again.
  EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("shipin") + ".tmp")));

  root.CheckSaveData();
  EXPECT_FALSE(Town("shipin").IsDirty());
  EXPECT_NE(Read("shipin").find(R"("level":2)"), std::string::npos);
}

// An empty path counts as success, so a caller does not keep its change flagged for a record that
// has nowhere to go.
TEST_F(DataManagers, SaveWithAnEmptyPathDoesNothing) {
  const auto before = SaveFile::IoCount();
  EXPECT_TRUE(JsonSaveLoader::Save(RestData(), ""));
  EXPECT_EQ(SaveFile::IoCount(), before);
}

TEST_F(DataManagers, EachTownOwnsItsTablesAndRebuildsItsCache) {
  engine::LogCapture log;
  auto& root = GlobalDataManager::inst();
  // Addresses are compared, not contents: the reference must be the very table object inside that
  // town's helper. An unknown town throws here, where GetData would return null.
  EXPECT_EQ(&GlobalDataManager::GetDataTables("Sanya"), &Town("Sanya").DataTablesHelper().dataTables);
  EXPECT_NE(&GlobalDataManager::GetDataTables("Sanya"), &GlobalDataManager::GetDataTables("shipin"));
  EXPECT_THROW(GlobalDataManager::GetDataTables("Paris"), engine::ArgumentError);
  // Loading leaves the cache unbuilt; DoReinitTable builds it for every town, whether or not one
  // is current.
  EXPECT_FALSE(Town("shipin").DataTablesHelper().gDataCache.IsBuilt());
  root.DoReinitTable();
  for (const auto& t : GlobalDataManager::TownScenes())
    EXPECT_TRUE(Town(t).DataTablesHelper().gDataCache.IsBuilt()) << t;
  EXPECT_TRUE(log.Contains("【预加载】 DoReinitTable, time = "));
  EXPECT_TRUE(log.Contains("【预加载】 DoReinitTable 结束, time = "));
}

// The current town's manager is held between lookups: it must follow every switch and never outlive
// a reload (the managers are made again) or the root. Whatever is derived from the current town is
// told through the generation, which moves at each of these steps.
TEST_F(DataManagers, TheCurrentTownFollowsSwitchesAndReloads) {
  GlobalDataManager::inst();
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* town;  // null: no current town
  };
  // The steps share one state and run in this order, each starting where the last one ended. In
  // "managers made again" the town's name stays the same but its manager is a new object, so a
  // check on the name alone would miss it.
  const Step steps[] = {
      {"first town", [] { GlobalDataManager::SetCurrentScene("Sanya"); }, "Sanya"},
      {"switch", [] { GlobalDataManager::SetCurrentScene("shipin"); }, "shipin"},
      {"managers made again", [] { GlobalDataManager::inst().Init(); }, "shipin"},
      {"not a town", [] { GlobalDataManager::SetCurrentScene("nowhere"); }, nullptr},
      {"a town again", [] { GlobalDataManager::SetCurrentScene("Haerbin"); }, "Haerbin"},
      {"root dropped", [] { GlobalDataManager::DestroyInstance(); }, nullptr},
      {"loaded again", [] { GlobalDataManager::SetCurrentScene("wulumuqi"); }, "wulumuqi"},
      {"no name", [] { GlobalDataManager::SetCurrentScene(""); }, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The generation is read before and after each step, also across DestroyInstance, so it has to
    // outlive the root and must not fall back to its earlier value.
    const auto before = GlobalDataManager::CurrentDataGeneration();
    s.run();
    EXPECT_NE(GlobalDataManager::CurrentDataGeneration(), before);
    for (int ask = 0; ask < 2; ++ask) {  // the first answer is kept; the second reads it
      DataManager* current = DataManager::Instance();
      if (!s.town) {
        EXPECT_EQ(current, nullptr);
        // This continues the ask loop, so the answer "no current town" is also requested twice.
        continue;
      }
      ASSERT_NE(current, nullptr);
      // The held pointer is compared with a fresh lookup by name, which exposes one left over from
      // managers that were replaced.
      EXPECT_EQ(current, GlobalDataManager::GetData(s.town));
      EXPECT_EQ(current->SceneName(), s.town);
    }
  }
}

TEST_F(DataManagers, LogLinesQuoteOnlyTheStartOfAHugeValue) {
  // 1 << 20 is 1048576, the byte count expected in the shortened log text after the first 64
  // bytes.
  const std::string huge(1u << 20, 'x');
  Write("GlobalDataManager", R"({"UnlockLevel":["shipin"],"lastSceneName":")" + huge + R"("})");
  // Here the huge text is a key. Its null record forces a repair, and the line that reports the
  // repair has to quote the key.
  Write("shipin", R"({"merchants":{")" + huge + R"(":null}})");
  engine::LogCapture log;
  GlobalDataManager::inst();
  EXPECT_EQ(GlobalDataManager::GlobalData().lastSceneName, "shipin");
  EXPECT_TRUE(log.Contains("lastSceneName \"" + huge.substr(0, 64) + "…(1048576 bytes)\" replaced by its default"));
  EXPECT_TRUE(log.Contains("merchants[" + huge.substr(0, 64) + "…(1048576 bytes)] was null"));
  // The bound is 70 * 1024 = 71680 bytes, far below the megabyte value, so a line that printed a
  // record or name in full would fail.
  for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 70u << 10) << line.text.substr(0, 80);
}
