#pragma once
// A file mapped read-only into memory: its pages are read in only when touched, so a large file that
// is rarely used (a font in a run without a window) costs address space, not resident memory.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class MappedFile {
public:
  // Null with a reason when the file cannot be opened or mapped; an empty file maps to an empty view.
  static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& file, std::string* error = nullptr);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view View() const { return {static_cast<const char*>(data_), size_}; }
  std::size_t Size() const { return size_; }

private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  void* data_;
  std::size_t size_;
};

}  // namespace engine
