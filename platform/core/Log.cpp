/*
 * Writes each log line to standard error, to an optional file and to registered callbacks, all
 * driven by one shared state behind a mutex. The two built-in outputs are written under the lock,
 * so lines from different threads do not mix there, while callbacks run after it is released. The
 * capture class is itself such a callback: it registers on construction, collects lines under its
 * own mutex, and unregisters when destroyed.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  Log::SinkId nextId = 1;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may run during static teardown
  return *state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = Prefix(level);
    if (s.toStderr) {
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      // The precision argument is needed because a string_view need not end in a zero byte. The
      // flush after each line hands it to the system at once, so it survives a crash of the
      // process.
      std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
      std::fflush(s.file);
    }
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  // Outside the lock so that a sink may log or remove itself.
  for (auto& sink : sinks) sink(level, line);
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is opened, so a failed open leaves file logging off
  // rather than continuing in the old file.
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetStderr(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

Log::SinkId Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up from 1 and are not reused, so removing an id twice does nothing the second time.
  SinkId id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(SinkId id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

namespace {
// Swaps the flag under one lock and returns the old value, which LogCapture keeps to put back
// later.
bool ExchangeStderr(bool enabled) {
  LogState& s = engine::State();
  std::lock_guard lock(s.mutex);
  bool old = s.toStderr;
  s.toStderr = enabled;
  return old;
}
}  // namespace

LogCapture::LogCapture(bool quiet) : state_(new State()) {
  // Passing false turns standard error on even if it was off before; it does not mean "leave as it
  // is".
  restoreStderr_ = quiet ? ExchangeStderr(false) : ExchangeStderr(true);
  State* st = state_;
  id_ = Log::AddSink([st](LogLevel level, std::string_view text) {
    std::lock_guard lock(st->mutex);
    st->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // The sink holds a raw pointer to the state, so it has to be unregistered before the state is
  // deleted.
  Log::RemoveSink(id_);
  ExchangeStderr(restoreStderr_);
  delete state_;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
std::size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  std::size_t n = 0;
  for (const auto& l : state_->lines)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

std::size_t LogCapture::ErrorCount() const {
  std::lock_guard lock(state_->mutex);
  std::size_t n = 0;
  for (const auto& l : state_->lines)
    if (l.level == LogLevel::Error) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
