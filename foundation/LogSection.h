#pragma once
// Sectioned log lines of start-up and loading code.
#include <string>
#include <string_view>

class LogSection {
 public:
  static constexpr const char* kCheckingPhase = "下载检测更新";
  static constexpr const char* kLoadingPhase = "加载";
  static constexpr const char* kPreLoadingPhase = "预加载";
  static constexpr const char* kRunningTracePhase = "调试";

  // "【section】 content, time = <real seconds since launch>"
  static void Log(std::string_view content, std::string_view section);
  static void LogWarning(std::string_view content, std::string_view section);
  // Trace and count lines are switched off.
  static void LogTrace(std::string_view /*content*/, std::string_view /*section*/) {}
  static void LogCount(std::string_view /*content*/, int /*logMod*/) {}

  static std::string Format(std::string_view content, std::string_view section);
};
