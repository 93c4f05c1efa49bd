#include "data/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/DateTime.h"
#include "platform/core/Log.h"

namespace SaveFile {

namespace {

std::atomic<std::uint64_t> ioCount{0};

std::string Reason(const std::string& step) { return step + ": " + std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Close and report its failure (a late write error can surface here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

}  // namespace

ReadResult ReadAll(const std::string& path, std::string& text, std::string& error) {
  ++ioCount;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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
  const std::string tmp = path + ".tmp";
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    error = Reason("open " + tmp);
    return false;
  }
  auto fail = [&](const char* step) {
    error = Reason(step);
    ::unlink(tmp.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail("fsync");
  if (!fd.Close()) return fail("close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
  // The rename is durable only once the folder is synced; the new file is in place either way.
  Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0)
    engine::Log::Warning("[数据] folder sync failed after writing " + path + ": " + std::strerror(errno));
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
