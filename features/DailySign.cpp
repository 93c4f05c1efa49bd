#include "features/DailySign.h"

#include "data/GlobalDataManager.h"
#include "platform/core/Log.h"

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
  if (history.datas.size() >= 7 && history.datas[6] && history.datas[6]->DateTime.Date() < DateTime::Now().Date()) {
    history.isFirst = false;
    history.datas.clear();
    GlobalDataManager::SetDirty();
    return false;
  }
  return history.isFirst;
}

void DailySign::Create() {
  const bool first = IsFirstWeek();
  engine::Log::Info(std::string("DailySign: the ") + (first ? "first-cycle" : "normal") +
                    " sign-in popup is not in this build; nothing opens");
}
