/*
 * Reads, replaces and sets aside whole files, reporting trouble through an `error` text. ReadAll
 * works on its own descriptor, WriteAtomic leaves the work to engine::WriteFileAtomically, and
 * MoveAside renames within the same folder. Each of the three adds one to the shared atomic
 * counter on entry, so failed attempts count too.
 */
#include "data/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/DateTime.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Log.h"

namespace SaveFile {

namespace {

std::atomic<std::uint64_t> ioCount{0};

// Must run straight after the failing call, before anything else can change errno.
std::string Reason(const std::string& step) { return step + ": " + std::strerror(errno); }

}  // namespace

ReadResult ReadAll(const std::string& path, std::string& text, std::string& error) {
  ++ioCount;
  engine::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = Reason("open");
    return ReadResult::Failed;
  }
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) {
    error = Reason("stat");
    return ReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return ReadResult::Failed;
  }
  text.clear();
  // Only a size hint: the loop below reads until end of file, so a file that grows or shrinks
  // meanwhile is still read to its actual end.
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason("read");
      return ReadResult::Failed;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return ReadResult::Ok;
}

bool WriteAtomic(const std::string& path, const std::string& text, std::string& error) {
  ++ioCount;
  std::string syncWarning;
  if (!engine::WriteFileAtomically(path, text, error, &syncWarning)) return false;
  // The new file is already in place here, so a failed folder sync is logged and still counts as
  // success.
  if (!syncWarning.empty())
    engine::Log::Warning("[数据] folder sync failed after writing " + path + ": " + syncWarning);
  return true;
}

std::string MoveAside(const std::string& path, std::string& error) {
  ++ioCount;
  const DateTime now = DateTime::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  const std::string base = path + ".corrupt-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    struct stat st{};
    // rename would silently replace an existing target, so taken names are passed over. lstat also
    // sees a dangling link as taken.
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    error = Reason("rename");
    return {};
  }
  error = "no free name for " + base;
  return {};
}

std::uint64_t IoCount() { return ioCount.load(); }

}  // namespace SaveFile
