#pragma once
// The sign-in history of the global save.
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "data/DateTime.h"
#include "data/SaveJson.h"

enum class DailySignMark { Normal = 0, Current = 1, Got = 2 };

class SignRecords {
public:
  struct Record {
    ::DateTime DateTime;
    ::DailySignMark DailySignMark = ::DailySignMark::Normal;

    static constexpr auto JsonFields() {
      return std::tuple{SAVE_FIELD(Record, DateTime), SAVE_FIELD(Record, DailySignMark)};
    }
  };
  using RecordList = std::vector<std::shared_ptr<Record>>;

  int MaxSize = 7;  // also for a record saved without it
  bool isFirst = false;
  RecordList datas;

  // A fresh game: first cycle of seven days.
  void Init();
  RecordList& Datas() { return datas; }
  // The append that makes the list longer than MaxSize ends the first cycle; the list is not capped.
  void Add(DateTime time, DailySignMark mark);
  // Index outside the list: engine::ArgumentError.
  void Set(int index, std::shared_ptr<Record> record);
  std::shared_ptr<Record> Get(int index) const;
  // By calendar day, ignoring the time of day.
  std::shared_ptr<Record> Get(DateTime time) const;
  int GetIndex(DateTime time) const;
  void ForEach(const std::function<void(Record&)>& action);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SignRecords, MaxSize), SAVE_FIELD(SignRecords, isFirst),
                      SAVE_FIELD(SignRecords, datas)};
  }

private:
  void CheckIndex(int index) const;
};
