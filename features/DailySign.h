#pragma once
// The seven-day sign-in over the saved history: one record per day signed, in a cycle of seven.
#include <memory>
#include <vector>

#include "data/DateTime.h"
#include "data/SignRecords.h"

class GetRewardAble;

class DailySign {
 public:
  // Appends a record dated today, marked signed.
  static void Sign();
  // The record of that calendar day, or null.
  static std::shared_ptr<SignRecords::Record> Get(DateTime day);
  static std::shared_ptr<SignRecords::Record> Today();
  // Nothing signed today.
  static bool IsFirstThisDay();
  // Ends a full cycle whose seventh day is past (the history is emptied and the first cycle is
  // over); then whether the first cycle runs.
  static bool IsFirstWeek();
  // Opens the sign-in popup of the running cycle (a full cycle whose seventh day is past ends first).
  static std::shared_ptr<GetRewardAble> Create();
  // The seven slots as a popup shows them: the signed ones, then not signed; when nothing is signed
  // today the first of those is today's slot.
  static std::vector<DailySignMark> WeekMarks();

 private:
  static SignRecords& History();
};
