#pragma once
// The game's shared formulas over the current town's tables and headquarters room levels, and the
// money text. None of them changes game state.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Money.h"
#include "data/TableEnums.h"

struct OrderGenerateRateRow;
class DataTablesHelper;

class Calculator {
public:
  // 1, 1, 1000, 1000^2 .. 1000^22: filled by the first GoldToString.
  static std::vector<Money> levGold;
  static const std::vector<std::string> Suffixs;

  // One decimal and a thousands suffix ("1.5K"); "0" for zero, "-" before negatives. The decimal
  // point is always "." and exact halves round as printf rounds them.
  static std::string GoldToString(const Money& gold);

  static ::Quality OrderGenerateQuality(int level);
  // The quality a draw r picks from a row's weights (Normal when r reaches the total).
  static ::Quality QualityOfDraw(const OrderGenerateRateRow& row, float r);
  static std::string RandomFood(const std::string& merchantName, ::Quality quality);
  static float OrderInComeByQuality(::Quality quality);
  static float CompanyRangeTipsRate(int companyLevel);
  static float OrderIncomeTimes();
  static float VehicleSpeedAddition(int DelvieryManLevel);
  static int DeliveryManNumUpperLimit();
  static float DeliveryHealthRecoveryRate();
  static float OffLineIncomeMultiple();
  static std::int64_t PlayerLevelOrderNum(int playerLevel);
  static Money PlayerUpgradeReward(int playerLevel);
  static float GetExpByLevel(int level);
  // Equal input bounds: OutFrom below the bound, OutEnd from it on.
  static float MapRangeClamp(float value, float InFrom, float InEnd, float OutFrom, float OutEnd);
  static float DeliveryManSpeedMax();

  // The current town's table queries; throws engine::NullReferenceError while no town is current.
  static DataTablesHelper& CurrentTables();

  // Income computed in float back to money: truncated; +/-infinity clamps to +/-the largest float
  // and NaN to 0, with one warning per run.
  static Money IncomeToMoney(float income);
};
