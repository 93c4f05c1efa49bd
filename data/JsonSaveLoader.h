#pragma once
// Reads and writes one record as one JSON text file.
#include <memory>
#include <string>
#include <string_view>

#include "data/SaveFile.h"
#include "data/SaveJson.h"
#include "platform/core/Log.h"

namespace JsonSaveLoader {

namespace detail {
// Logs an unreadable save with its name and reason and moves it aside, so it is kept and not overwritten.
void ReportUnreadable(const std::string& path, const std::string& reason);
void LogSaveFailed(const std::string& path, const std::string& reason);
}  // namespace detail

// No file: defData, nothing logged. An unreadable or malformed file is kept aside and defData is used,
// so the game starts with that record's defaults instead of stopping.
template <typename T>
std::shared_ptr<T> Load(const std::string& savepath, std::shared_ptr<T> defData) {
  std::string text, error;
  switch (SaveFile::ReadAll(savepath, text, error)) {
    case SaveFile::ReadResult::Missing: return defData;
    case SaveFile::ReadResult::Failed: detail::ReportUnreadable(savepath, error); return defData;
    case SaveFile::ReadResult::Ok: break;
  }
  engine::Log::Info("[数据] 加载文件" + savepath);
  auto record = std::make_shared<T>();
  try {
    savejson::FromJson(text, *record);
  } catch (const savejson::JsonError& e) {
    detail::ReportUnreadable(savepath, e.what());
    return defData;
  }
  engine::Log::Info("[数据] 加载" + savejson::Excerpt(savejson::ToJson(*record), 64u << 10));
  return record;
}

// An empty path does nothing (and counts as done). False when the file could not be written; the
// old file is then left as it was.
template <typename T>
bool Save(const T& save, std::string_view savepath) {
  if (savepath.empty()) return true;
  const std::string path(savepath);
  engine::Log::Info("[数据] 保存" + path);
  std::string error;
  if (!SaveFile::WriteAtomic(path, savejson::ToJson(save), error)) {
    detail::LogSaveFailed(path, error);
    return false;
  }
  engine::Log::Info("[数据] 保存成功" + path);
  return true;
}

}  // namespace JsonSaveLoader
