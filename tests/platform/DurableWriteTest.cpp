// Files the engine renames into place are flushed to disk first, as the saves are: fsync is
// watched here (this executable's definition takes the place of the C library's).
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "IoTestSupport.h"
#include "platform/bundles/BundleStore.h"
#include "platform/device/Preferences.h"

namespace {
std::mutex syncedMutex;
std::vector<std::string> synced;

std::vector<std::string> TakeSynced() {
  std::lock_guard lock(syncedMutex);
  // Taking the list also empties it, so each call returns just the paths synced since the previous
  // one.
  return std::exchange(synced, {});
}

bool Has(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}
}  // namespace

// Turns the descriptor into a path through /proc and records it. readlink does not terminate its
// result, so the length comes from n. The real sync goes through the raw system call, since
// calling fsync here would recurse.
extern "C" int fsync(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n > 0) {
    std::lock_guard lock(syncedMutex);
    synced.emplace_back(target, static_cast<std::size_t>(n));
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

TEST(DurableWrites, PreferencesAndTheBundleStateReachTheDiskBeforeTheirRename) {
  iotest::TempDir dir;
  // The /proc links give resolved paths, so a temporary folder reached through a symlink would not
  // match without this.
  const std::string folder = std::filesystem::canonical(dir.Path()).string();
  TakeSynced();
  engine::Preferences prefs(dir.Path());
  prefs.SetInt("level", 3);
  auto paths = TakeSynced();
  EXPECT_TRUE(Has(paths, folder + "/preferences.json.tmp"));
  // The folder is synced too, because the renamed entry lives in the directory, not in the file.
  EXPECT_TRUE(Has(paths, folder));

  engine::BundleStore store(dir.Path(), dir.Path() / "Assets", "");
  store.Open();
  store.NoteVersionSeen(4);
  paths = TakeSynced();
  EXPECT_TRUE(Has(paths, folder + "/Bundles/state.json.tmp"));
  EXPECT_TRUE(Has(paths, folder + "/Bundles"));
}
