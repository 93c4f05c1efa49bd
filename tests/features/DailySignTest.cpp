/*
 * Checks that signing in records the current day and that a full cycle of seven sign-ins is closed
 * at the right moment. The tests write the sign history in the global data directly, and the
 * DailySign calls then read that same history against the test clock, which stands on 7 March
 * 2024.
 */
#include <gtest/gtest.h>

#include "data/GlobalDataManager.h"
#include "features/DailySign.h"
#include "support/FeatureWorld.h"

namespace {

class Sign : public FeatureWorld {
 protected:
  static SignRecords& History() { return *GlobalDataManager::GlobalData().SignRecords; }
  // Seven sign-ins on consecutive days ending on 2024-03-(lastDay).
  static void FullCycleEndingOn(int lastDay) {
    History().datas.clear();
    for (int d = lastDay - 6; d <= lastDay; ++d) History().Add(DateTime::FromParts(2024, 3, d), DailySignMark::Got);
  }
};

}  // namespace

TEST_F(Sign, SigningRecordsTodayOnce) {
  EXPECT_TRUE(DailySign::IsFirstThisDay());
  DailySign::Sign();
  ASSERT_TRUE(DailySign::Today());
  EXPECT_EQ(DailySign::Today()->DailySignMark, DailySignMark::Got);
  EXPECT_EQ(DailySign::Today()->DateTime, DateTime::FromParts(2024, 3, 7));
  EXPECT_FALSE(DailySign::IsFirstThisDay());
}

TEST_F(Sign, ACycleEndsOnlyOnADayAfterItsSeventhSignIn) {
  ASSERT_TRUE(History().isFirst);
  FullCycleEndingOn(7);  // the seventh is today
  EXPECT_TRUE(DailySign::IsFirstWeek());
  EXPECT_EQ(History().datas.size(), 7u);
  FullCycleEndingOn(6);
  // This question also changes the record: once the seventh sign-in lies before today, it empties
  // the list and clears isFirst. With the seventh on today, as above, all seven entries stay.
  EXPECT_FALSE(DailySign::IsFirstWeek());
  EXPECT_TRUE(History().datas.empty());
  EXPECT_FALSE(History().isFirst);
}
