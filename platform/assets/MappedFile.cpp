/*
 * Maps a regular file read-only and hands it out through a shared pointer, whose last owner unmaps
 * it in the destructor.
 */
#include "platform/assets/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/core/FileDescriptor.h"

namespace engine {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const char* what) -> std::shared_ptr<const MappedFile> {
    if (error) *error = std::string(what) + " '" + file.string() + "': " + std::strerror(errno);
    return nullptr;
  };
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail("cannot open");
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return fail("cannot stat");
  if (!S_ISREG(info.st_mode)) {
    // The fstat call succeeded and left no errno of its own, so one is chosen for the message in
    // fail.
    errno = EINVAL;
    return fail("not a regular file");
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of zero; null data tells the destructor that there is nothing to unmap.
  if (size == 0) return std::shared_ptr<const MappedFile>(new MappedFile(nullptr, 0));
  // The mapping stays valid after the descriptor is closed.
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
  if (data == MAP_FAILED) return fail("cannot map");
  return std::shared_ptr<const MappedFile>(new MappedFile(data, size));
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(data_, size_);
}

}  // namespace engine
