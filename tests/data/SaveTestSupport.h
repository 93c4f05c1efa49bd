/*
 * Gives a test its own data folder and a clock it can move, and takes both away afterwards. Tests
 * reach the records through Town and the files through Read and Write. GlobalDataManager is shared
 * by the whole process, so it is destroyed on both sides of a test.
 */
#pragma once
// A save root over a temporary data folder with a fixed calendar clock (midnight, 7 March 2024).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/DateTime.h"
#include "data/GlobalDataManager.h"

class SaveFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name into this buffer, so it must be a writable array.
    char pattern[] = "/tmp/mf-save-XXXXXX";
    root_ = mkdtemp(pattern);
    folder_ = root_ + "/data";
    std::filesystem::create_directory(folder_);
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::SetDataFolder(folder_);
    // Reads now_ on each call, so assigning now_ moves the time. TearDown must clear it because it
    // captures this fixture.
    DateTime::SetClock([this] { return now_; });
  }
  void TearDown() override {
    GlobalDataManager::DestroyInstance();
    DateTime::SetClock(nullptr);
    std::filesystem::remove_all(root_);
  }

  std::string PathOf(const std::string& name) const { return folder_ + "/os__" + name + ".save"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  std::string Read(const std::string& name) const { return ReadPath(PathOf(name)); }
  static std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is in the file on
    // return.
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }
  // Writes everything and loads again from the files: the global flag is then clear.
  GlobalDataManager& Restart() {
    GlobalDataManager::inst().CheckSaveData();
    GlobalDataManager::DestroyInstance();
    return GlobalDataManager::inst();
  }
  DataManager& Town(const std::string& name) { return *GlobalDataManager::GetData(name); }

  std::string root_;
  std::string folder_;
  DateTime now_ = DateTime::FromParts(2024, 3, 7);
};
