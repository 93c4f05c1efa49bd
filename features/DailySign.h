#pragma once
// The seven-day sign-in over the saved history: one record per day signed, in a cycle of seven.
#include <memory>

#include "data/DateTime.h"
#include "data/SignRecords.h"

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
  // Opens the sign-in popup. The popups are not part of this build: the cycle is still checked and
  // the tap says which popup it would open.
  static void Create();

 private:
  static SignRecords& History();
};
