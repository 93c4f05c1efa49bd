// The built-in base is read whole, byte for byte, whatever the file's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/bundles/BundleStore.h"

namespace fs = std::filesystem;

namespace {

// The process id in the path keeps test processes running at the same time apart, and the
// destructor removes the folder so the next test starts empty.
struct BaseFolder {
  fs::path root = fs::temp_directory_path() / ("morvenfold_base_read_" + std::to_string(::getpid()));
  BaseFolder() { fs::create_directories(root); }
  ~BaseFolder() { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before a
    // test reads them.
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
};

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  // The first term repeats every 256 bytes; i / 977 breaks that. Bytes 8192 apart differ by 8 or
  // 9, so a buffer-sized block read twice or left out shows up.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xff);  // NULs included
  return s;
}

}  // namespace

TEST(BundleStoreRead, BaseFilesComeBackWhole) {
  BaseFolder base;
  // Empty, one byte, around a stream buffer, and a font-sized file.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8191}, std::size_t{8193}, std::size_t{3} << 20}) {
    const std::string bytes = Pattern(size);
    base.Write("f.bin", bytes);
    auto read = engine::BundleStore::ReadBaseFile(base.root, "f.bin");
    ASSERT_TRUE(read) << size;
    EXPECT_EQ(read->bytes.size(), size);
    EXPECT_TRUE(read->bytes == bytes) << size;
    EXPECT_FALSE(read->fromBundle);
  }
}

TEST(BundleStoreRead, MissingOrEscapingNamesReadNothing) {
  BaseFolder base;
  EXPECT_FALSE(engine::BundleStore::ReadBaseFile(base.root, "absent.bin"));
  EXPECT_FALSE(engine::BundleStore::ReadBaseFile(base.root, "../outside.bin"));
}
