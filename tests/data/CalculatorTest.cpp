/*
 * Checks the money text, quality, income, speed and level formulas of Calculator against values
 * that can be worked out by hand. The first tests call pure functions with literal input, and one
 * of them compares the fast gold text with a slow reference written here. The later tests run in a
 * fixture that binds small sheets and builds an interior and a company, so their expected numbers
 * come from those sheet rows. Social data, the rider manager and the global random generator are
 * reached through shared instances, so a test sets the levels it depends on before it calls a
 * formula.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <map>

#include "data/Calculator.h"
#include "delivery/DeliverymanMgr.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "support/HqWorld.h"
#include "town/SocialImpact.h"

TEST(GoldToString, Table) {
  const Money k = Money(1000);
  // The unit is chosen before rounding: 999999 is below 1000000, so it stays in K and 999.999
  // rounds up to 1000.0K. From 1000^21 on the suffix stays "c" and the number itself grows, which
  // is why 1000^23 reads 1000000.0c.
  const std::pair<Money, const char*> cases[] = {
      {Money(0), "0"},
      {Money(1), "1.0"},
      {Money(500), "500.0"},
      {Money(999), "999.0"},
      {Money(1000), "1.0K"},
      {Money(1500), "1.5K"},
      {Money(1234567), "1.2M"},
      {Money(999999), "1000.0K"},
      {Money(1000000), "1.0M"},
      {Money(-1500), "-1.5K"},
      {Money(1999), "2.0K"},
      {Money::Pow(k, 3), "1.0B"},
      {Money::Pow(k, 4), "1.0t"},
      {Money::Pow(k, 21), "1.0c"},
      {Money::Pow(k, 22), "1000.0c"},
      {Money::Pow(k, 23), "1000000.0c"},
      // Exact halves round as printf rounds the double it is given.
      {Money(1250), "1.2K"},
      {Money(1350), "1.4K"},
      {Money(1050), "1.1K"},
      {Money(2250000), "2.2M"},
      // Digits below the third decimal of the unit are dropped before rounding.
      {Money(1249999), "1.2M"},
      {Money(1250999), "1.2M"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Calculator::GoldToString(value), text) << value.ToString();
  ASSERT_EQ(Calculator::levGold.size(), 24u);
  EXPECT_EQ(Calculator::levGold[0], Money(1));
  EXPECT_EQ(Calculator::levGold[23], Money::Pow(k, 22));
}

namespace {
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST(GoldToString, DecimalPointIgnoresTheGlobalStreamLocale) {
  // The new locale owns the facet and deletes it. Having no name, this locale leaves the C
  // library's locale alone, so the process locale needs the separate test below.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  EXPECT_EQ(Calculator::GoldToString(Money(1500)), "1.5K");
  std::locale::global(saved);
}

TEST(GoldToString, DecimalPointIgnoresTheProcessLocale) {
  // The text behind the returned pointer may be overwritten by a later setlocale call, so it is
  // copied into a string before the loop tries other locales.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      german = name;
      break;
    }
  // A failed setlocale changes nothing, so there is nothing to restore on this early exit.
  if (!german) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(Calculator::GoldToString(Money(1500)), "1.5K");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

namespace {
// The text by whole-number division of the full value, as the definition reads.
std::string GoldTextByDivision(const Money& gold) {
  if (gold.Sign() < 0) return "-" + GoldTextByDivision(Money::Abs(gold));
  if (gold.IsZero()) return "0";
  // i is the suffix index and rises while the value reaches the next power of 1000. For 1500 it
  // goes from 1 to 2, because 1500 >= 1000 but 1500 < 1000000. It stops at 22, so larger values
  // keep the last unit.
  std::size_t i = 1;
  while (i + 1 < 23 && gold >= Money::Pow(Money(1000), i)) ++i;
  // Divides by one unit less than the one shown, so three decimals survive the whole-number
  // division. 1250999 has i = 3 and divisor 1000, which gives 1250, then 1.25 after the scaling
  // below.
  const Money divisor = i >= 2 ? Money::Pow(Money(1000), i - 2) : Money(1);
  double shown = (gold / divisor).ToDouble();
  if (i >= 2) shown *= 0.001;
  // A finite double has at most 309 digits before the point, so sign, point and one decimal fit as
  // well.
  char buf[400];
  // to_chars ignores every locale and writes no terminating zero, so the string is built from the
  // range up to res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, 1);
  return std::string(buf, res.ptr) + Calculator::Suffixs[i];
}
}  // namespace

// The leading digits are read from the top bits: values at the edges of a group, just below a whole
// quotient and with exact halves at every length must read as the full division gives them.
TEST(GoldToString, AgreesWithTheFullDivisionAtEveryLength) {
  std::vector<Money> values;
  // The exponents up to 70 carry the values well past 1000^22, so every unit is met, as well as
  // the range where the last one no longer changes. For e = 0, p - 1 also puts zero in the list.
  for (unsigned long e = 0; e <= 70; ++e) {
    const Money p = Money::Pow(Money(10), e);
    for (const Money& m : {p, p - Money(1), p + Money(1), p * Money(1234), p * Money(1234) - Money(1),
                           p * Money(1050), p * Money(1250) + Money(1), p * Money(999999), p * Money(999950)})
      values.push_back(m);
  }
  // The start value must not be zero, since xorshift would then give zeros forever. Being fixed,
  // it makes a failing value come back on the next run.
  std::uint64_t x = 88172645463325252ULL;  // a fixed xorshift sequence of digit strings
  for (int n = 0; n < 3000; ++n) {
    std::string digits;
    // Lengths run from 1 to 72 in turn, so 3000 strings visit each length at least 41 times. A
    // string may begin with zeros and so stand for a shorter number.
    const int length = 1 + n % 72;
    for (int d = 0; d < length; ++d) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      digits.push_back(static_cast<char>('0' + x % 10));
    }
    values.push_back(Money::FromString(digits));
  }
  for (const Money& v : values) {
    EXPECT_EQ(Calculator::GoldToString(v), GoldTextByDivision(v)) << v.ToString();
    EXPECT_EQ(Calculator::GoldToString(-v), GoldTextByDivision(-v)) << v.ToString();
  }
}

// The weights are added up in order and a draw takes the first quality whose running sum is above
// it. 0.79 is past 0.5 but below 0.5 + 0.3, so it is Advanced, while 0.5 itself has already left
// Normal. A draw of 1.0 is past every sum and falls back to Normal.
TEST(Calculator, QualityOfADraw) {
  OrderGenerateRateRow row{};
  row.RateNormal = 0.5f;
  row.RateAdvanced = 0.3f;
  row.RateRare = 0.2f;
  row.RateLegend = 0.0f;
  row.RateHero = 1.0f;  // never counts
  const std::pair<float, Quality> cases[] = {{0.0f, Quality::Normal},   {0.49f, Quality::Normal},
                                             {0.5f, Quality::Advanced}, {0.79f, Quality::Advanced},
                                             {0.8f, Quality::Rare},     {0.99f, Quality::Rare},
                                             {1.0f, Quality::Normal}};
  for (auto [r, q] : cases) EXPECT_EQ(Calculator::QualityOfDraw(row, r), q) << r;
}

// The input is turned into a fraction of its range, held within 0 and 1, and applied to the output
// range, which may run downwards. 2.5 in 0..10 is 0.25, giving 10 + 0.25 * 10 = 12.5. With equal
// input bounds, values below the bound give outFrom and the others outEnd.
TEST(Calculator, MapRangeClamp) {
  struct Case {
    float v, inFrom, inEnd, outFrom, outEnd, expected;
  };
  const Case cases[] = {{5, 0, 10, 0, 100, 50}, {-3, 0, 10, 0, 100, 0}, {30, 0, 10, 0, 100, 100},
                        {5, 0, 10, 100, 0, 50}, {2.5f, 0, 10, 10, 20, 12.5f},
                        // equal input bounds: a step, never 0 / 0
                        {0.5f, 1, 1, 0, 2, 0}, {1, 1, 1, 0, 2, 2}, {3, 1, 1, 0, 2, 2}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Calculator::MapRangeClamp(c.v, c.inFrom, c.inEnd, c.outFrom, c.outEnd), c.expected) << c.v;
}

// Finite income loses its fraction, infinities become the largest float of their sign and NaN
// becomes zero. Three non-finite calls must leave a single warning, so the capture has to start
// before the first of them.
TEST(Calculator, IncomeToMoneyClampsNonFiniteValuesAndWarnsOnce) {
  engine::LogCapture log;
  EXPECT_EQ(Calculator::IncomeToMoney(1234.9f), Money(1234));
  EXPECT_EQ(Calculator::IncomeToMoney(std::numeric_limits<float>::infinity()), Money::FromDouble(FLT_MAX));
  EXPECT_EQ(Calculator::IncomeToMoney(-std::numeric_limits<float>::infinity()), Money::FromDouble(-FLT_MAX));
  EXPECT_EQ(Calculator::IncomeToMoney(std::nanf("")), Money(0));
  EXPECT_EQ(log.Count("was clamped"), 1u);
}

namespace {

Sheets FormulaSheets() {
  Sheets s = RoomSheets();
  s["OrderGenerateRate"] =
      "CompanyLevelBegin,CompanyLevelEnd,GeneratPerMinitue,RateNormal,RateAdvanced,RateRare,RateLegend,RateHero\n"
      "1,5,3,0.5,0.3,0.2,0,1\n";
  // Equal bounds for Rare make its income exact, without a random spread. Legend is left out on
  // purpose of the lookup that must fail.
  s["OrderInComeRange"] = "OrderQuality,MoneyRangeFirst,MoneyRangeSecond\nNormal,100,200\nRare,1000,1000\n";
  s["AdvertisingUpgrade"] = "AdvertisingLevel,CityADPerformance,TipMoneyUpgrade,AdvertisingUpgradeMoney,TextDescription\n"
                            "0,1,1,10,a\n1,1,2,20,b\n";
  s["RoadFix"] = "RoadLevel,RoadSpeedUp,RoadFixMoney,TextDescription\n0,0.5,10,r0\n1,0.75,20,r1\n";
  s["DeliveryManUpgrade"] = "DeliveryManLevel,Money,DeliverymanSpeedUpgrade\n1,10,1.5\n2,20,2.5\n";
  s["DeliveryManQualitySpeed"] = "Quality,DefaultSpeed,CoefficientSpeed\nNormal,1,0.1\nLegend,5,0.2\n";
  // The two ranges meet at 3, so a lookup for level 3 shows which of them owns the shared bound.
  s["CompanyRangeTipsRate"] = "CompanyLevelRangeFirst,CompanyLevelRangeSecond,TipAdditionRate\n1,3,0.25\n3,9,0.5\n";
  s["PlayerLevelUpInfo"] = "PlayerLevel,NeedOrder,AddMoney\n0,4,1\n1,10,100\n2,30,500\n";
  s["RestaurantConfiguration"] =
      "Id,Name,Category,PrimaryModel,NormalFood_1,NormalFood_2,NormalFood_3,AdvancedFood_1,AdvancedFood_2,AdvancedFood_3\n"
      "1,面馆,中式,1,拉面,刀削面,炸酱面,牛肉面,羊肉面,海鲜面\n";
  return s;
}

class Formulas : public HqWorld {
protected:
  // The base set-up runs first, the sheets are bound before the interior and company are made, and
  // the frame is run last, when both exist.
  void SetUp() override {
    HqWorld::SetUp();
    Bind(FormulaSheets());
    inside = MakeInterior();
    MakeCompany();
    Frame();
  }
  CompanyInside* inside = nullptr;
};

}  // namespace

TEST_F(Formulas, OrderQualityFollowsTheWeightsAndNeverGivesAZeroWeight) {
  std::map<Quality, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[Calculator::OrderGenerateQuality(2)];
  EXPECT_EQ(seen[Quality::Legend], 0);
  EXPECT_EQ(seen[Quality::Hero], 0);
  EXPECT_NEAR(seen[Quality::Normal] / 4000.0, 0.5, 0.04);
  EXPECT_NEAR(seen[Quality::Advanced] / 4000.0, 0.3, 0.04);
  EXPECT_NEAR(seen[Quality::Rare] / 4000.0, 0.2, 0.04);

  engine::LogCapture log;
  // The only rate row covers levels 1 to 5, so level 7 finds none: the result falls back to Normal
  // and the level is logged.
  EXPECT_EQ(Calculator::OrderGenerateQuality(7), Quality::Normal);
  EXPECT_TRUE(log.Contains("找不到对应等级的商店品质, lev=7"));
}

TEST_F(Formulas, SeededDrawsRepeat) {
  auto draw = [] {
    // Each call seeds again, so both lists start from the same generator state. Any draw added or
    // reordered inside the lambda affects both alike.
    engine::Random::Global().Seed(99u);
    std::vector<float> out;
    for (int i = 0; i < 5; ++i) out.push_back(Calculator::OrderInComeByQuality(Quality::Normal));
    out.push_back(static_cast<float>(Calculator::OrderGenerateQuality(1)));
    return out;
  };
  EXPECT_EQ(draw(), draw());
}

TEST_F(Formulas, OrderIncomeIsTheRangeTimesTheAdvertisingRow) {
  SocialImpact::Instance();
  // Advertising level 1 has a TipMoneyUpgrade of 2, which turns the Normal range 100..200 into
  // 200..400 and the fixed Rare income of 1000 into 2000.
  Town().GetSocialImpactData("")->SetAdLevel(1);
  for (int i = 0; i < 200; ++i) {
    const float income = Calculator::OrderInComeByQuality(Quality::Normal);
    EXPECT_GE(income, 200.0f);
    EXPECT_LE(income, 400.0f);
  }
  EXPECT_FLOAT_EQ(Calculator::OrderInComeByQuality(Quality::Rare), 2000.0f);
  EXPECT_THROW(Calculator::OrderInComeByQuality(Quality::Legend), engine::NullReferenceError) << "no range row";
}

// Only the three Advanced dishes may appear, and 300 draws make it practically certain that each
// does. A quality without a menu and an unknown restaurant fail with different errors, so callers
// can tell them apart.
TEST_F(Formulas, RandomFoodPicksFromTheQualitysMenu) {
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[Calculator::RandomFood("面馆", Quality::Advanced)];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen.count("牛肉面") && seen.count("羊肉面") && seen.count("海鲜面"));
  EXPECT_THROW(Calculator::RandomFood("面馆", Quality::Hero), engine::ArgumentError) << "Hero has no menu";
  EXPECT_THROW(Calculator::RandomFood("餐厅", Quality::Normal), engine::NullReferenceError);
}

TEST_F(Formulas, VehicleSpeedAddition) {
  Town().GetSocialImpactData("")->SetRoadLevel(7);  // no RoadFix row: an upgrade row must not need one
  EXPECT_FLOAT_EQ(Calculator::VehicleSpeedAddition(2), 2.5f);
  Town().GetSocialImpactData("")->SetRoadLevel(1);
  // Level 9 has no upgrade row, so the road decides: row 1 gives 0.75, plus 1.
  EXPECT_FLOAT_EQ(Calculator::VehicleSpeedAddition(9), 1.75f) << "road bonus plus 1";
}

// Heroes do not use up the cap: the 10 of the train room grows by the two Hero riders to 12, and
// the Legend rider adds nothing. Without a row for the room's level the result is a flat 1, and
// the heroes are not added either.
TEST_F(Formulas, RiderCapCountsHeroes) {
  RoomBase* train = inside->GetRoom(RoomBase::RoomType::Train);
  train->SetLevel(2);  // cap 10
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  for (Quality q : {Quality::Hero, Quality::Legend, Quality::Hero}) {
    auto* r = Make("骑手")->AddComponent<DeliveryRider>();
    r->quality = q;
    mgr->Add(r);
  }
  EXPECT_EQ(Calculator::DeliveryManNumUpperLimit(), 12);
  train->SetLevel(9);
  EXPECT_EQ(Calculator::DeliveryManNumUpperLimit(), 1) << "no train row";
}

TEST_F(Formulas, RoomAndLevelFormulas) {
  // A new game: sofa at level 1 (0.1), arcade, sauna and spa at level 0 (0).
  EXPECT_FLOAT_EQ(Calculator::DeliveryHealthRecoveryRate(), 5.5f);
  // With all four rooms at level 0 only the base of 5.0 remains. The 5.5 above is that base raised
  // by the sofa's 0.1, as 5.0 * 1.1.
  for (auto t : {RoomBase::RoomType::Arcade, RoomBase::RoomType::Sauna, RoomBase::RoomType::Sofa, RoomBase::RoomType::Spa})
    inside->GetRoom(t)->SetLevel(0);
  EXPECT_FLOAT_EQ(Calculator::DeliveryHealthRecoveryRate(), 5.0f);
  EXPECT_FLOAT_EQ(Calculator::OrderIncomeTimes(), 1.5f);
  EXPECT_FLOAT_EQ(Calculator::OffLineIncomeMultiple(), 1.5f);
  // Level 3 ends the first range and begins the second. The result 0.5 comes from the second, so
  // the upper bound is exclusive.
  EXPECT_FLOAT_EQ(Calculator::CompanyRangeTipsRate(3), 0.5f);
  EXPECT_EQ(Calculator::PlayerLevelOrderNum(1), 10);
  EXPECT_EQ(Calculator::PlayerUpgradeReward(2), Money(500));
  EXPECT_FLOAT_EQ(Calculator::GetExpByLevel(0), 4.0f) << "level 0 alone";
  // The experience is the step from the level before: 30 - 10 = 20. Level 0 has no level before it
  // and gives its own 4.
  EXPECT_FLOAT_EQ(Calculator::GetExpByLevel(2), 20.0f);
  // Uses the Legend speed row and the highest upgrade row: (5 + 13) * 2.5 = 45.
  EXPECT_FLOAT_EQ(Calculator::DeliveryManSpeedMax(), (5.0f + 0.2f * 65.0f) * 2.5f);
}
