/*
 * Manages the list of sign-in records. Add and Set also mark the global save dirty; the records
 * reached through Get or ForEach are the stored ones, so changes to them show in the list without
 * that mark. Entries may be null, and both the search by day and ForEach pass over them.
 */
#include "data/SignRecords.h"

#include <string>

#include "data/GlobalDataManager.h"
#include "platform/core/Errors.h"

void SignRecords::Init() {
  isFirst = true;
  MaxSize = 7;
  datas.clear();
}

void SignRecords::Add(DateTime time, DailySignMark mark) {
  // Tested before the append: with MaxSize 7, the eighth record clears isFirst.
  if (static_cast<int>(datas.size()) + 1 > MaxSize) isFirst = false;
  datas.push_back(std::make_shared<Record>(Record{time, mark}));
  GlobalDataManager::SetDirty();
}

void SignRecords::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(datas.size()))
    throw engine::ArgumentError("sign-in record index " + std::to_string(index) + " outside the list");
}

void SignRecords::Set(int index, std::shared_ptr<Record> record) {
  CheckIndex(index);
  datas[static_cast<std::size_t>(index)] = std::move(record);
  GlobalDataManager::SetDirty();
}

std::shared_ptr<SignRecords::Record> SignRecords::Get(int index) const {
  CheckIndex(index);
  return datas[static_cast<std::size_t>(index)];
}

std::shared_ptr<SignRecords::Record> SignRecords::Get(::DateTime time) const {
  const int i = GetIndex(time);
  return i < 0 ? nullptr : datas[static_cast<std::size_t>(i)];
}

int SignRecords::GetIndex(::DateTime time) const {
  // The earliest entry in the list wins when several share the day.
  for (std::size_t i = 0; i < datas.size(); ++i)
    if (datas[i] && datas[i]->DateTime.SameDay(time)) return static_cast<int>(i);
  return -1;
}

void SignRecords::ForEach(const std::function<void(Record&)>& action) {
  for (auto& r : datas)
    if (r) action(*r);
}
