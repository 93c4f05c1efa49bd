/*
 * Replaces a file by way of a temporary sibling, and reports each failed step as its name plus the
 * errno text. Up to and including the rename, a failure returns false; a folder that will not sync
 * just produces a warning.
 */
#include "platform/core/AtomicFile.h"

#include "platform/core/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Reason(const std::string& step) { return step + ": " + std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", since cutting at slash 0 would
  // leave an empty name.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         std::string* syncWarning) {
  const std::string tmp = path + ".tmp";
  FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    error = Reason("open " + tmp);
    return false;
  }
  auto fail = [&](const char* step) {
    // The reason is built before the unlink, which may overwrite errno.
    error = Reason(step);
    ::unlink(tmp.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail("fsync");
  if (!fd.Close()) return fail("close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
  // The rename is durable only once the folder is synced; the new file is in place either way.
  if (!SyncToDisk(FolderOf(path)) && syncWarning) *syncWarning = std::strerror(errno);
  return true;
}

bool SyncToDisk(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

}  // namespace engine
