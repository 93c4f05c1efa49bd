/*
 * Handles the failure paths of the Load and Save templates: an unreadable file is moved away
 * before defaults can be saved over it, while a failed write is only logged.
 */
#include "data/JsonSaveLoader.h"

namespace JsonSaveLoader::detail {

void ReportUnreadable(const std::string& path, const std::string& reason) {
  std::string moveError;
  const std::string aside = SaveFile::MoveAside(path, moveError);
  // An empty name means the move failed.
  if (aside.empty())
    engine::Log::Error("[数据] 加载失败" + path + " (" + reason + "); using defaults; could not keep it aside: " +
                       moveError);
  else
    engine::Log::Error("[数据] 加载失败" + path + " (" + reason + "); using defaults; kept as " + aside);
}

void LogSaveFailed(const std::string& path, const std::string& reason) {
  engine::Log::Error("[数据] 保存失败" + path + " (" + reason + "); kept in memory, retried at the next check");
}

}  // namespace JsonSaveLoader::detail
