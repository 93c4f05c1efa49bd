/*
 * Format wraps the text in its section prefix and time suffix; Log and LogWarning differ only in
 * the level they pass the finished line to.
 */
#include "foundation/LogSection.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

std::string LogSection::Format(std::string_view content, std::string_view section) {
  std::string line = "【";
  line += section;
  line += "】 ";
  line += content;
  line += ", time = ";
  // The clock is read during formatting.
  line += engine::FloatText(engine::Time::RealtimeSinceStartup());
  return line;
}

void LogSection::Log(std::string_view content, std::string_view section) {
  engine::Log::Info(Format(content, section));
}

void LogSection::LogWarning(std::string_view content, std::string_view section) {
  engine::Log::Warning(Format(content, section));
}
