/*
 * Pins the JSON text of the save records and its way back. Most tests compare ToJson with exact
 * text, then feed text to FromJson, which fills an object that already exists; hence keys missing
 * from the text keep the constructor's values. The later tests cover the reader's limits, where
 * bad input has to end in a JsonError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/GlobalData.h"
#include "data/SaveData.h"
#include "data/SaveJson.h"
#include "platform/core/Log.h"

using savejson::FromJson;
using savejson::ToJson;

TEST(SaveJson, DoublesPrintWithFifteenDigitsAndPointZero) {
  struct Case { double value; const char* text; };
  // Fifteen significant digits are kept, so 123456789012345.6 rounds to 123456789012346, and .0 is
  // added where no point is left. Exponents take over from 1E+15 upward and below 0.0001.
  const Case cases[] = {
      {1.0, "1.0"}, {0.5, "0.5"}, {150.0, "150.0"}, {static_cast<double>(0.1f), "0.100000001490116"},
      {0.00001, "1E-05"}, {1e15, "1E+15"}, {1e14, "100000000000000.0"}, {0.0001, "0.0001"},
      {-2.5, "-2.5"}, {123456789012345.6, "123456789012346.0"}, {1.0 / 3, "0.333333333333333"},
      {1.5e-7, "1.5E-07"}, {-1e300, "-1E+300"}, {0.0, "0.0"}, {1234567.0, "1234567.0"},
      {static_cast<double>(3.0f), "3.0"}, {0.000123, "0.000123"}, {2.5e20, "2.5E+20"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToJson(c.value), c.text) << c.text;
}

TEST(SaveJson, FloatFieldsAreWidenedToDoubleBeforePrinting) {
  EXPECT_EQ(ToJson(SavedVector3{1.0f, 0.5f, 150.0f}), R"({"x":1.0,"y":0.5,"z":150.0})");
  // Widening exposes the float's real value: 0.1f is slightly above 0.1, and 1e15f is really
  // 999999986991104.
  EXPECT_EQ(ToJson(SavedVector3{0.1f, 1e-5f, 1e15f}),
            R"({"x":0.100000001490116,"y":9.99999974737875E-06,"z":999999986991104.0})");
  SavedVector3 back;
  // The reader is looser than the writer and also takes a number without a point or with an
  // exponent.
  FromJson(R"({"x":3,"y":1E-05,"z":-0.5})", back);
  EXPECT_EQ(back, (SavedVector3{3.0f, 1e-5f, -0.5f}));
}

TEST(SaveJson, NonFiniteFloatsAreWrittenAsZeroAndLogged) {
  engine::LogCapture log;
  OrderData order;
  // JSON has no form for NaN or infinity, so writing either one out would make the file
  // unreadable. Zero replaces it and the log names the field.
  order.SetProduceProgress(std::numeric_limits<float>::quiet_NaN());
  const std::string text = ToJson(order);
  EXPECT_EQ(text, R"({"residentialBuilding":"","foodName":"","produceProgress":0.0,"fee":1,"Quality":0})");
  EXPECT_TRUE(log.Contains("produceProgress"));
  SavedVector3 v{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1};
  EXPECT_EQ(ToJson(v), R"({"x":0.0,"y":0.0,"z":1.0})");
  OrderData back;
  FromJson(text, back);  // every written file reads back
  EXPECT_EQ(back.ProduceProgress(), 0.0f);
}

TEST(SaveJson, StringsArePureAsciiWithUpperCaseUtf16Escapes) {
  struct Case { std::string value; const char* text; };
  // Characters above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
  // bits give D83D and lower ten bits DE00. The slash stays unescaped.
  const Case cases[] = {
      {"经理室", R"("\u7ECF\u7406\u5BA4")"},
      {"a\"b\\c/d", R"("a\"b\\c/d")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\v\x01\x7F", R"("\u000B\u0001\u007F")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
      {"\xFF", R"("\uFFFD")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToJson(c.value), c.text) << c.text;
    if (c.value != "\xFF") {
      std::string back;
      FromJson(c.text, back);
      EXPECT_EQ(back, c.value) << c.text;
    }
  }
}

TEST(SaveJson, TownRecordGoldenTextAndBack) {
  SaveData save;
  auto room = std::make_shared<RoomData>();
  save.CompanyRoomData.Set("经理室", room);
  auto rest = std::make_shared<RestData>();
  save.rests.Set("区域1", rest);
  auto merchant = std::make_shared<MerchantData>();
  auto order = std::make_shared<OrderData>();
  order->Quality = Quality::Rare;
  merchant->Order().push_back(order);
  save.merchants.Set("m", merchant);
  save.deliverymans.push_back(std::make_shared<DeliverymanData>());
  save.company->_TotalRunDayTime = 0.5f;

  // Key order is part of the format here. Enums are stored as numbers, so Rare appears as 2, and
  // names outside ASCII are escaped in keys as well.
  const std::string golden =
      R"({"company":{"_orderCount":0,"_curLevelOrderCount":0,"curUserGuideIndex":0,"_TotalRunDay":0,)"
      R"("_TotalRunDayTime":0.5,"curEnableRest":0,"advertisingLevel":1,"MergeGameCount":0},)"
      R"("socialImpact":{"_roadLevel":0,"adLevel":0},)"
      R"("merchants":{"m":{"enable":false,"orders":[{"residentialBuilding":"","foodName":"","produceProgress":0.0,"fee":1,"Quality":2}]}},)"
      R"("deliverymans":[{"prefabName":"","orders":[],"pos":{"x":0.0,"y":0.0,"z":0.0},"rot":{"x":0.0,"y":0.0,"z":0.0,"w":0.0},"level":1}],)"
      R"("rests":{"\u533A\u57DF1":{"level":0,"merchantsLevel":1,"road":false}},)"
      R"("CompanyRoomData":{"\u7ECF\u7406\u5BA4":{"level":0,"status":false}},)"
      R"("bIsResetDataOnLoad":false,"bHasDataInit":false,"taskId":1})";
  EXPECT_EQ(ToJson(save), golden);

  SaveData back;
  FromJson(golden, back);
  // Writing the loaded record again compares every field at once, without needing an equality
  // operator on each type.
  EXPECT_EQ(ToJson(back), golden);
  ASSERT_NE(back.CompanyRoomData.Find("经理室"), nullptr);
  EXPECT_EQ(back.merchants.Find("m")->get()->Order()[0]->Quality, Quality::Rare);
}

TEST(SaveJson, MoneyDatesAndFloatsSurviveTheTrip) {
  PlayerData p;
  // The amount has 30 digits, well past 64 bits, which is why gold is stored as text.
  p.SetGold(Money::FromString("-123456789012345678901234567890"));
  const std::string text = ToJson(p);
  EXPECT_NE(text.find(R"("gold":"-123456789012345678901234567890")"), std::string::npos);
  PlayerData back;
  FromJson(text, back);
  EXPECT_EQ(back.Gold(), p.Gold());

  // The extra 1234567 ticks are a fraction of a second. The stored date has whole seconds only, so
  // they vanish from the text.
  SignRecords::Record r{DateTime::FromParts(2024, 3, 7, 0, 0, 0) + TimeSpan(1234567), DailySignMark::Got};
  EXPECT_EQ(ToJson(r), R"({"DateTime":"03/07/2024 00:00:00","DailySignMark":2})");
  SignRecords::Record rb;
  FromJson(R"({"DateTime":"12/31/1999 23:59:58","DailySignMark":1})", rb);
  EXPECT_EQ(rb.DateTime, DateTime::FromParts(1999, 12, 31, 23, 59, 58));
  EXPECT_EQ(rb.DailySignMark, DailySignMark::Current);

  // These reach from the smallest normal float to nearly the largest. Nine digits are enough to
  // restore a float, so the fifteen written lose nothing.
  const float floats[] = {0.1f, 1e-7f, 3.4e38f, 123.456f, -0.0f, 1.17549435e-38f};
  for (float f : floats) {
    SavedVector3 v{f, f, f};
    SavedVector3 vb;
    FromJson(ToJson(v), vb);
    EXPECT_EQ(vb, v) << f;
  }
}

TEST(SaveJson, TimeSpanText) {
  struct Case { std::int64_t ticks; const char* text; };
  // 3661 seconds are 3600 + 60 + 1, hence 01:01:01. A tick is a ten-millionth of a second, so 5
  // ticks print as .0000005, and that part is left out when it is zero.
  const Case cases[] = {{0, "00:00:00"}, {TimeSpan::kTicksPerSecond * 3661, "01:01:01"},
                        {TimeSpan::kTicksPerDay * 2 + 5, "2.00:00:00.0000005"},
                        {-TimeSpan::kTicksPerSecond * 90, "-00:01:30"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TimeSpan(c.ticks).ToString(), c.text);
    EXPECT_EQ(TimeSpan::Parse(c.text), TimeSpan(c.ticks)) << c.text;
  }
  EXPECT_EQ(TimeSpan::Parse("1:2"), std::nullopt);
}

TEST(SaveJson, MissingKeysKeepConstructorDefaultsAndUnknownKeysAreSkipped) {
  RestData rest;
  FromJson(R"({"extra":{"a":[1,{"b":null},"x"],"c":-1.5E+3},"level":3,"zzz":true})", rest);
  EXPECT_EQ(rest.Level(), 3);
  EXPECT_EQ(rest.MerchantsLevel(), 1);
  EXPECT_FALSE(rest.RoadStatus());
  EXPECT_EQ(ToJson(rest), R"({"level":3,"merchantsLevel":1,"road":false})");

  SignRecords sign;
  FromJson(R"({"isFirst":true})", sign);
  EXPECT_EQ(sign.MaxSize, 7) << "a record without the key keeps the seven-day cycle";
  // With MaxSize at 7, one sign-in does not fill the cycle. A MaxSize of zero would end it at
  // once.
  sign.Add(DateTime::FromParts(2024, 3, 1), DailySignMark::Got);
  EXPECT_TRUE(sign.isFirst) << "the first cycle does not end at the first sign-in";

  OrderData order;
  FromJson(R"({"produceProgress":1})", order);  // a bare integer for a float
  EXPECT_EQ(order.ProduceProgress(), 1.0f);
  EXPECT_TRUE(order.Complete());

  CompanyData company;
  // 5000000000 is more than 32 bits can hold (4294967295), so the field must be read at 64 bits.
  FromJson(R"({"_orderCount":5000000000})", company);  // above 32 bits into a long
  EXPECT_EQ(company.OrderCount(), 5000000000);

  GlobalData global;
  FromJson(R"({"UnlockLevel":["shipin","Sanya"],"lastSceneName":null})", global);
  // The reader leaves PlayerData null; it is the manager's load that fills it in, so code using
  // FromJson directly must check.
  EXPECT_EQ(global.PlayerData, nullptr);  // no constructor default for it
  EXPECT_EQ(global.UnlockLevel.size(), 2u);
  EXPECT_FALSE(global.lastSceneName.has_value());
  EXPECT_TRUE(global.MusicSwitch());
}

TEST(SaveJson, MalformedTextIsAnErrorNamingThePlace) {
  const std::string deep = R"({"level":)" + std::string(120, '[') + std::string(120, ']') + "}";
  const std::string cases[] = {
      "", "{", R"({"level":)", R"({"level":3)", "garbage", "[]", "null", "3",
      R"({"level":"3"})", R"({"level":1.5})", R"({"level":99999999999})", R"({"road":null})",
      R"({"level":1} x)", R"({"level":1,})", R"({"level":tru})", R"({"level":-})", R"({level:1})",
      std::string("\x00\xFF\x13", 3), R"({"a":"\u12G4"})", R"({"a":"abc)",
  };
  for (const auto& c : cases) {
    RestData rest;
    EXPECT_THROW(FromJson(c, rest), savejson::JsonError) << c;
  }
  RestData rest;
  EXPECT_THROW(FromJson(deep, rest), savejson::JsonError);
  // The outer object plus 99 arrays makes a depth of exactly 100, the deepest text still accepted.
  const std::string shallow = R"({"x":)" + std::string(99, '[') + std::string(99, ']') + "}";
  EXPECT_NO_THROW(FromJson(shallow, rest));

  PlayerData p;
  EXPECT_THROW(FromJson(R"({"gold":25000})", p), savejson::JsonError);
  EXPECT_THROW(FromJson(R"({"gold":"12x"})", p), savejson::JsonError);
  SignRecords::Record r;
  // The month comes first, so 13 is out of range here. The next case has a valid month but a day
  // that February lacks.
  EXPECT_THROW(FromJson(R"({"DateTime":"13/01/2024 00:00:00"})", r), savejson::JsonError);
  EXPECT_THROW(FromJson(R"({"DateTime":"02/30/2024 00:00:00"})", r), savejson::JsonError);
}
