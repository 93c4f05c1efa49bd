/*
 * Reads and extends the saved sign history and picks the popup that fits it. Slots follow the
 * order of the records, not the calendar, so a skipped day uses up no slot. Create calls
 * IsFirstWeek before building a popup, because that call may empty a finished cycle that WeekMarks
 * would otherwise still show.
 */
#include "features/DailySign.h"

#include "data/GlobalDataManager.h"
#include "features/DailySignFirst.h"
#include "features/DailySignNormal.h"
#include "platform/core/Log.h"
#include "platform/ui/UIPackage.h"

SignRecords& DailySign::History() {
  auto& records = GlobalDataManager::GlobalData().SignRecords;
  if (!records) {
    records = std::make_shared<SignRecords>();
    records->Init();
  }
  return *records;
}

void DailySign::Sign() { History().Add(DateTime::Now().Date(), DailySignMark::Got); }

std::shared_ptr<SignRecords::Record> DailySign::Get(DateTime day) { return History().Get(day); }

std::shared_ptr<SignRecords::Record> DailySign::Today() { return Get(DateTime::Now()); }

bool DailySign::IsFirstThisDay() { return Today() == nullptr; }

bool DailySign::IsFirstWeek() {
  SignRecords& history = History();
  // With the seventh record dated Monday, the seven marks stay through Monday; on Tuesday the
  // history is emptied and slot 1 is open again.
  if (history.datas.size() >= 7 && history.datas[6] && history.datas[6]->DateTime.Date() < DateTime::Now().Date()) {
    history.isFirst = false;
    history.datas.clear();
    GlobalDataManager::SetDirty();
    return false;
  }
  return history.isFirst;
}

std::shared_ptr<GetRewardAble> DailySign::Create() {
  if (!fgui::UIPackage::GetByName("SignIn")) {
    engine::Log::Warning("DailySign: the package \"SignIn\" is not loaded; no sign-in popup opens");
    return nullptr;
  }
  if (IsFirstWeek()) return DailySignFirst::Open();
  return DailySignNormal::Open();
}

std::vector<DailySignMark> DailySign::WeekMarks() {
  std::vector<DailySignMark> marks;
  for (const auto& record : History().datas)
    if (record && marks.size() < 7) marks.push_back(record->DailySignMark);
  while (marks.size() < 7) marks.push_back(DailySignMark::Normal);
  // Two signed records and none today give Got, Got, Current, then four Normal.
  if (IsFirstThisDay())
    for (auto& m : marks)
      if (m == DailySignMark::Normal) {
        m = DailySignMark::Current;
        break;
      }
  return marks;
}
