/*
 * Kills a child process while it saves the same town over and over, then checks in the parent that
 * the file still parses and holds every record. Parent and child share only the path, since fork
 * gives the child its own copy of the record. The last step loads the result through the game's
 * own manager.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "SaveTestSupport.h"
#include "data/JsonSaveLoader.h"
#include "platform/core/Log.h"

namespace {

// Size widens the window for a kill: 400 merchants with 10 orders each make 4000 orders per save.
SaveData BigTown(int merchants, int riders) {
  SaveData save;
  for (int m = 0; m < merchants; ++m) {
    auto data = std::make_shared<MerchantData>();
    for (int o = 0; o < 10; ++o) {
      auto order = std::make_shared<OrderData>();
      order->SetProduceProgress(static_cast<float>(o) / 10.0f);
      data->Order().push_back(order);
    }
    save.merchants.Set("商店" + std::to_string(m), data);
  }
  for (int r = 0; r < riders; ++r) save.deliverymans.push_back(std::make_shared<DeliverymanData>());
  return save;
}

}  // namespace

using SaveCrash = SaveFolderTest;

// A process killed at a random moment while it saves in a loop leaves a whole file every time.
TEST_F(SaveCrash, KilledWhileSavingAlwaysLeavesALoadableFile) {
  const int kMerchants = 400, kRiders = 200;
  SaveData save = BigTown(kMerchants, kRiders);
  const std::string path = PathOf("shipin");
  ASSERT_TRUE(JsonSaveLoader::Save(save, path));

  std::mt19937 rng(20240307);
  std::uniform_int_distribution<int> delayUs(200, 12000);
  int killedMidWrite = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      engine::Log::SetStderr(false);
      // The loop has no exit, so the child can end only by the signal, as WIFSIGNALED confirms
      // below.
      for (int i = 0;; ++i) {
        save.taskId = i;
        JsonSaveLoader::Save(save, path);
      }
    }
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    // A leftover .tmp file shows that the kill came before the save was finished. The count is
    // reported but not asserted, as it depends on timing.
    if (std::filesystem::exists(path + ".tmp")) ++killedMidWrite;

    SaveData back;
    ASSERT_NO_THROW(savejson::FromJson(ReadPath(path), back)) << "round " << round;
    EXPECT_EQ(back.merchants.Size(), static_cast<std::size_t>(kMerchants));
    EXPECT_EQ(back.deliverymans.size(), static_cast<std::size_t>(kRiders));
  }
  // The game's own load of what is left: no corrupt copy is made.
  engine::LogCapture log;
  GlobalDataManager::inst();
  EXPECT_FALSE(log.Contains("加载失败"));
  EXPECT_EQ(Town("shipin").GetSaveData().merchants.Size(), static_cast<std::size_t>(kMerchants));
  RecordProperty("killed_mid_write", killedMidWrite);
  std::printf("rounds killed while a temporary file existed: %d of 40\n", killedMidWrite);
}
