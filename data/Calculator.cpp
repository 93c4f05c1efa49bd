/*
 * Turns table rows, headquarters room levels and random draws into rates, limits and rewards, and
 * writes money as short text. The table formulas reach the current town's sheets through
 * CurrentTables, and some also read room levels through Room, so they need a current town and a
 * headquarters. A missing row mostly throws through Need, while a few methods fall back to a
 * default. GoldToString needs no town and uses the levGold table that its first call fills.
 */
#include "data/Calculator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "data/DataManager.h"
#include "delivery/DeliverymanMgr.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "town/SocialImpact.h"

std::vector<Money> Calculator::levGold;
// Indexed by the thousands group found in GoldToString: groups 0 and 1 have no suffix, 2 is K, 3
// is M. The last index is 22, hence the cap there.
const std::vector<std::string> Calculator::Suffixs = {"",  "",  "K",  "M",  "B",  "t",  "q",  "Q",  "s",  "o",  "n", "d",
                                                      "U", "D", "T", "Qt", "Qd", "Sd", "St", "O", "N", "v", "c"};

namespace {

DataTablesHelper& Tables() { return Calculator::CurrentTables(); }

// A formula's row that the tables must hold.
template <class R>
const R& Need(const R* row, const char* sheet, long long key) {
  // The sheet name and key serve only the message. The returned reference points into the sheet's
  // row list, so use it at once.
  if (!row) throw engine::NullReferenceError(std::string("Calculator: no ") + sheet + " row for " + std::to_string(key));
  return *row;
}

RoomBase& Room(RoomBase::RoomType type) {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside ? inside->GetRoom(type) : nullptr;
  if (!room) throw engine::NullReferenceError("Calculator: no headquarters room of type " + std::to_string(static_cast<int>(type)));
  return *room;
}

int RoomLevel(RoomBase::RoomType type) { return Room(type).Level(); }

float RestRate(RoomBase::RoomType type) {
  auto* room = dynamic_cast<EnergyRoom*>(&Room(type));
  if (!room) throw engine::NullReferenceError("Calculator: the rest room of type " + std::to_string(static_cast<int>(type)) + " is not a rest room");
  return room->HealthRecoveryRate();
}

SocialImpact& Social() {
  SocialImpact* s = SocialImpact::Instance();
  if (!s) throw engine::NullReferenceError("Calculator: no road and advertising levels (no level loaded)");
  return *s;
}

}  // namespace

DataTablesHelper& Calculator::CurrentTables() {
  DataManager* town = DataManager::Instance();
  if (!town) throw engine::NullReferenceError("no current town");
  return town->DataTablesHelper();
}

namespace {

// The text of `shown` with one decimal, rounded as printf rounds the double.
std::string FixedOneDecimal(double shown, const std::string& suffix) {
  // to_chars with a precision rounds as printf in the "C" locale: the device's separator never leaks in.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, 1);
  std::string text = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("inf");
  return text + suffix;
}

// 10^k as the nearest double, k = 0..66.
const std::array<double, 67>& PowersOfTen() {
  static const std::array<double, 67> table = [] {
    std::array<double, 67> t{};
    // strtod gives the nearest double for each power, which repeated multiplication by ten would
    // not guarantee. The text has no decimal point, so the locale cannot change it.
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    return t;
  }();
  return table;
}

constexpr std::uint64_t kPow1000[] = {1ULL, 1000ULL, 1000000ULL, 1000000000ULL, 1000000000000ULL,
                                      1000000000000000ULL, 1000000000000000000ULL};

}  // namespace

std::string Calculator::GoldToString(const Money& gold) {
  const int sign = gold.Sign();
  if (sign == 0) return "0";
  // From index 1 on, entry i is 1000^(i - 1): levGold[2] is 1000 and levGold[23] is 1000^22.
  if (levGold.empty()) {
    levGold.push_back(Money(1));
    for (unsigned long k = 1; k <= 23; ++k) levGold.push_back(Money::Pow(Money(1000), k - 1));
  }
  // Only the thousands group i (levGold[i] <= |gold| < levGold[i + 1], at most 22) and the leading
  // digits matter: the quotient |gold| / levGold[i - 1], which is below 10^6 short of the last group.
  mpz_srcptr v = gold.Raw().get_mpz_t();
  std::size_t i = 1;
  std::uint64_t quotient = 0;
  bool exact = false;
  // One limb allows plain integer arithmetic. For 1234567, i stops at 3 and the quotient is
  // 1234567 / 1000 = 1234, which ends as 1.2M. The bound i < 7 keeps the index inside kPow1000.
  if (mpz_size(v) == 1) {
    const std::uint64_t u = mpz_getlimbn(v, 0);
    while (i < 7 && u >= kPow1000[i]) ++i;
    quotient = i >= 2 ? u / kPow1000[i - 2] : u;
    exact = true;
  } else {
    const std::size_t digitsAtMost = mpz_sizeinbase(v, 10);  // exact or one too many
    // Three digits make a group: a count of 22 gives 21 / 3 + 1 = 8. If that count was one too
    // high, the value lies below levGold[8] and the next line steps back to 7.
    i = std::min<std::size_t>(22, (digitsAtMost - 1) / 3 + 1);
    if (mpz_cmpabs(v, levGold[i].Raw().get_mpz_t()) < 0) --i;
    // The leading digits from the top bits; near a whole number the exact division decides.
    long exp2 = 0;
    const double top = std::fabs(mpz_get_d_2exp(&exp2, v));
    const double x = std::ldexp(top, static_cast<int>(exp2)) / PowersOfTen()[3 * (i - 2)];
    const double whole = std::floor(x);
    // Below the last group x is under 10^6, where the error of a double is far smaller than the
    // 1e-6 margin, so floor cannot land on the wrong whole number.
    if (x < 1e12 && x - whole > 1e-6 && x - whole < 1.0 - 1e-6) {
      quotient = static_cast<std::uint64_t>(whole);
      exact = true;
    } else if (i < 22) {
      thread_local mpz_class scratch;  // keeps its limbs between calls
      mpz_tdiv_q(scratch.get_mpz_t(), v, levGold[i - 1].Raw().get_mpz_t());
      // mpz_get_ui ignores the sign, so a negative amount gives the same quotient as a positive
      // one.
      quotient = mpz_get_ui(scratch.get_mpz_t());
      exact = true;
    }
  }
  const char* prefix = sign < 0 ? "-" : "";
  const std::string& suffix = Suffixs[i];
  // Amounts in the last group whose quotient was not settled above are divided as Money first and
  // only then shown through a double.
  if (!exact || quotient >= 1'000'000'000'000ULL)
    return prefix + FixedOneDecimal((Money::Abs(gold) / levGold[i - 1]).ToDouble() * (i >= 2 ? 0.001 : 1.0), suffix);

  std::uint64_t tenths;  // the shown value in tenths, rounded
  if (i < 2) {
    tenths = quotient * 10;
  } else {
    // quotient * 0.001 lies within a hair of quotient / 1000: only an exact half needs the double itself.
    const std::uint64_t rest = quotient % 100;
    // 1250 gives 1.25, an exact half in binary, which rounds to the even digit: 1.2K. 1750 gives
    // 1.8K.
    if (rest == 50) return prefix + FixedOneDecimal(static_cast<double>(quotient) * 0.001, suffix);
    tenths = quotient / 100 + (rest > 50 ? 1 : 0);
  }
  char buf[48];
  char* at = buf;
  if (sign < 0) *at++ = '-';
  at = std::to_chars(at, buf + 32, tenths / 10).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + tenths % 10);
  for (char c : suffix) *at++ = c;
  return std::string(buf, at);
}

// Takes the first running sum strictly above r, so a weight of zero is not picked. Weights 50, 30,
// 15 and 5 give the sums 0, 50, 80, 95 and 100: r = 80 stops at 95, index 3, which is quality
// value 2. The enum's values must follow the order of the weights, and r must not be negative.
Quality Calculator::QualityOfDraw(const OrderGenerateRateRow& row, float r) {
  const float sums[] = {0.0f, row.RateNormal, row.RateNormal + row.RateAdvanced,
                        row.RateNormal + row.RateAdvanced + row.RateRare,
                        row.RateNormal + row.RateAdvanced + row.RateRare + row.RateLegend};
  for (int k = 0; k < 5; ++k)
    if (sums[k] > r) return static_cast<Quality>(k - 1);
  return Quality::Normal;
}

Quality Calculator::OrderGenerateQuality(int level) {
  const OrderGenerateRateRow* row = Tables().QueryOrderGenerateRateRowByLevel(level);
  if (!row) {
    engine::Log::Error("找不到对应等级的商店品质, lev=" + std::to_string(level));
    return Quality::Normal;
  }
  // Added in the same order as the last running sum in QualityOfDraw, so the weights may have any
  // total, not just 1 or 100.
  const float total = row->RateNormal + row->RateAdvanced + row->RateRare + row->RateLegend;
  return QualityOfDraw(*row, engine::Random::Global().Range(0.0f, total));
}

std::string Calculator::RandomFood(const std::string& merchantName, Quality quality) {
  const auto* row = Tables().QueryRestaurantConfigurationRowByName(merchantName);
  if (!row) throw engine::NullReferenceError("Calculator: no RestaurantConfiguration row for " + merchantName);
  const auto menu = row->GetMenuQuality(quality);
  if (!menu || menu->empty())
    throw engine::ArgumentError("Calculator: " + merchantName + " has no menu of quality " + std::to_string(static_cast<int>(quality)));
  // The draw must stay below size(), and the check above has ruled out an empty menu, which has no
  // index to pick.
  const auto& food = (*menu)[engine::Random::Global().Range(0, static_cast<int>(menu->size()))];
  return food.value_or("");
}

// Draws between the two ends of the quality's range, then scales: ends 10 and 20 with an
// advertising factor of 1.5 give 15 to 30.
float Calculator::OrderInComeByQuality(Quality quality) {
  const auto& range = Need(Tables().QueryOrderInComeRangeRowByQuality(quality), "OrderInComeRange", static_cast<int>(quality));
  const int adLevel = Social().AdLevel();
  const auto& ad = Need(Tables().QueryAdvertisingUpgradeByLevel(adLevel), "AdvertisingUpgrade", adLevel);
  return engine::Random::Global().Range(range.MoneyRangeFirst.ToFloat(), range.MoneyRangeSecond.ToFloat()) * ad.TipMoneyUpgrade;
}

float Calculator::CompanyRangeTipsRate(int companyLevel) {
  return Need(Tables().QueryCompanyRangeTipsRateRow(companyLevel), "CompanyRangeTipsRate", companyLevel).TipAdditionRate;
}

float Calculator::OrderIncomeTimes() {
  const int level = RoomLevel(RoomBase::RoomType::Management);
  return Need(Tables().QueryManagementRoomRowByLevel(level), "ManagementRoom", level).PerorderIncomeAddition + 1.0f;
}

float Calculator::VehicleSpeedAddition(int DelvieryManLevel) {
  // A level with an upgrade row is answered from that row alone, with the value as stored. The
  // road level is read only without one, and its bonus is added to 1: 0.2 gives 1.2.
  if (const auto* up = Tables().QueryDeliveryManUpgradeRow(DelvieryManLevel)) return up->DeliverymanSpeedUpgrade;
  const int road = Social().RoadLevel();
  return Need(Tables().QueryRoadFixRowByCount(road), "RoadFix", road).RoadSpeedUp + 1.0f;
}

// Each rider of Hero quality raises the limit by one: 6 from the table and 2 heroes give 8.
// Without a Train row the result is 1, whatever the heroes.
int Calculator::DeliveryManNumUpperLimit() {
  int heroes = 0;
  if (DeliverymanMgr* mgr = DeliverymanMgr::Instance())
    mgr->ForEachDeliveryMen([&](DeliveryRider* r) { heroes += r->quality == Quality::Hero ? 1 : 0; });
  const auto* row = Tables().QueryTrainUpgradeRowByLevel(RoomLevel(RoomBase::RoomType::Train));
  if (!row) return 1;
  return row->DeliverymanMaxNumber + heroes;
}

// The four rates add to a base of 1 before the factor: 0.5 each gives (1 + 2) * 5 = 15. A missing
// room throws.
float Calculator::DeliveryHealthRecoveryRate() {
  using T = RoomBase::RoomType;
  return (RestRate(T::Arcade) + 1.0f + RestRate(T::Sauna) + RestRate(T::Sofa) + RestRate(T::Spa)) * 5.0f;
}

float Calculator::OffLineIncomeMultiple() {
  const int level = RoomLevel(RoomBase::RoomType::Research);
  return Need(Tables().QueryResearchUpgradeRowByLevel(level), "ResearchUpgrade", level).OfflineMoneyUpgrade;
}

std::int64_t Calculator::PlayerLevelOrderNum(int playerLevel) {
  return Need(Tables().GetPlayerLevelUpInfo(playerLevel), "PlayerLevelUpInfo", playerLevel).NeedOrder;
}

Money Calculator::PlayerUpgradeReward(int playerLevel) {
  return Need(Tables().GetPlayerLevelUpInfo(playerLevel), "PlayerLevelUpInfo", playerLevel).AddMoney;
}

// Treats NeedOrder as a running total: 30 at level 2 and 50 at level 3 make level 3 cost 20. Level
// 0 has nothing before it to subtract, so its own total counts.
float Calculator::GetExpByLevel(int level) {
  if (level == 0) return static_cast<float>(PlayerLevelOrderNum(0));
  return static_cast<float>(PlayerLevelOrderNum(level) - PlayerLevelOrderNum(level - 1));
}

float Calculator::MapRangeClamp(float value, float InFrom, float InEnd, float OutFrom, float OutEnd) {
  // Equal bounds make a step at the bound instead of 0 / 0.
  if (InEnd == InFrom) return value >= InEnd ? OutEnd : OutFrom;
  float m = value;
  if (m < InFrom) m = InFrom;
  else if (m > InEnd) m = InEnd;
  return (OutEnd - OutFrom) * std::fabs(m - InFrom) / std::fabs(InEnd - InFrom) + OutFrom;
}

float Calculator::DeliveryManSpeedMax() {
  const auto& legend = Need(Tables().QueryQualitySpeedRows(Quality::Legend), "DeliveryManQualitySpeed", static_cast<int>(Quality::Legend));
  // This is the last row in sheet order, so the result is the maximum only if the sheet ends with
  // the fastest level. An empty sheet throws before this pointer is used.
  const auto* last = Tables().DeliveryManUpgradeLimit().second;
  return (legend.DefaultSpeed + legend.CoefficientSpeed * 65.0f) * last->DeliverymanSpeedUpgrade;
}

Money Calculator::IncomeToMoney(float income) {
  if (std::isfinite(income)) return Money::FromFloat(income);
  static bool warned = false;
  if (!warned) {
    warned = true;
    engine::Log::Warning(std::string("Calculator: a non-finite income (") + (std::isnan(income) ? "NaN" : "infinity") +
                         ") was clamped");
  }
  // NaN must leave before the sign test: it compares false with 0 and would come out as -FLT_MAX.
  if (std::isnan(income)) return Money(0);
  return Money::FromFloat(income > 0 ? FLT_MAX : -FLT_MAX);
}
