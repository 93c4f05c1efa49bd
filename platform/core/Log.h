#pragma once
// The engine's log: info, warning and error lines to standard error and to a log file.
// Thread-safe; sinks can be added (tests capture lines through one).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = std::uint64_t;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Log file in addition to standard error; empty path closes it. Returns false if it cannot be opened.
  static bool SetFile(const std::string& path);
  static void SetStderr(bool enabled);

  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);
};

// Collects every line written while it lives; for tests and tools.
class LogCapture {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;
  std::size_t ErrorCount() const;
  void Clear();

private:
  struct State;
  State* state_;
  Log::SinkId id_;
  bool restoreStderr_;
};

}  // namespace engine
