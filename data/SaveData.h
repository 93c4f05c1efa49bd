#pragma once
// One town's save record and the records inside it. Setters mark the save of the town that is current
// when they run (DataManager::SetDirty), unless noted otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/Money.h"
#include "data/OrderedMap.h"
#include "data/TableEnums.h"
#include "data/SaveJson.h"
#include "data/SaveVectors.h"

class OrderData {
  std::string residentialBuilding;
  std::string foodName;
  float produceProgress = 0;
  int fee = 1;

public:
  ::Quality Quality = ::Quality::Normal;

  const std::string& ResidentialBuilding() const { return residentialBuilding; }
  void SetResidentialBuilding(std::string v);
  const std::string& FoodName() const { return foodName; }
  void SetFoodName(std::string v);
  int Fee() const { return fee; }
  void SetFee(int v);
  float ProduceProgress() const { return produceProgress; }
  void SetProduceProgress(float v) { produceProgress = v; }  // marks nothing
  bool Complete() const { return produceProgress >= 1; }
  // Cooking: progress is clamped at 1, so an order completes exactly when it reaches 1.
  void Produce(float progress);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(OrderData, residentialBuilding), SAVE_FIELD(OrderData, foodName),
                      SAVE_FIELD(OrderData, produceProgress), SAVE_FIELD(OrderData, fee),
                      SAVE_FIELD(OrderData, Quality)};
  }
};

using OrderList = std::vector<std::shared_ptr<OrderData>>;

class MerchantData {
  bool enable = false;
  OrderList orders;

public:
  bool Enable() const { return enable; }
  void SetEnable(bool v);
  OrderList& Order() { return orders; }
  const OrderList& Order() const { return orders; }
  int OrderNum() const { return static_cast<int>(orders.size()); }
  int CompleteOrderNum() const;
  bool HasCompleteOrder() const { return CompleteOrderNum() > 0; }
  void AddOrder(std::shared_ptr<OrderData> order);
  void RemoveOrder(const std::shared_ptr<OrderData>& order);
  void ClearOrder();
  // The oldest order that is not complete; null when there is none.
  std::shared_ptr<OrderData> GetProduceOrder() const;
  // Takes off the oldest complete order, or null. Marks nothing: the rider record that receives it does.
  std::shared_ptr<OrderData> GetAndRemoveCompleteOrder();
  // Takes off the trailing orders whose progress is exactly 0, newest first.
  OrderList GetAndRemoveAllProduceOrder();

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(MerchantData, enable), SAVE_FIELD(MerchantData, orders)};
  }
};

class DeliverymanData {
  std::string prefabName;
  OrderList orders;
  SavedVector3 pos;
  SavedQuaternion rot;
  int level = 1;

public:
  const std::string& PrefabName() const { return prefabName; }
  void SetPrefabName(std::string v);
  const SavedVector3& Pos() const { return pos; }
  void SetPos(const SavedVector3& v);
  const SavedQuaternion& Rot() const { return rot; }
  void SetRot(const SavedQuaternion& v);
  int Level() const { return level; }
  void SetLevel(int v);
  OrderList& Orders() { return orders; }
  const OrderList& Orders() const { return orders; }
  void AddOrder(std::shared_ptr<OrderData> order);
  // The first order of the bag, or null (then nothing is marked).
  std::shared_ptr<OrderData> PopOrder();

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(DeliverymanData, prefabName), SAVE_FIELD(DeliverymanData, orders),
                      SAVE_FIELD(DeliverymanData, pos), SAVE_FIELD(DeliverymanData, rot),
                      SAVE_FIELD(DeliverymanData, level)};
  }
};

// Money and player level are global: every town's company forwards them to the one PlayerData.
class CompanyData {
  std::int64_t _orderCount = 0;
  std::int64_t _curLevelOrderCount = 0;

public:
  int curUserGuideIndex = 0;
  int _TotalRunDay = 0;
  float _TotalRunDayTime = 0;
  int curEnableRest = 0;

private:
  int advertisingLevel = 1;

public:
  int MergeGameCount = 0;

  std::int64_t OrderCount() const { return _orderCount; }
  void SetOrderCount(std::int64_t v);
  int AdvertisingLevel() const { return advertisingLevel; }
  void SetAdvertisingLevel(int v) { advertisingLevel = v; }  // marks nothing
  // The player's gold itself (it lives in the global record).
  const Money& Gold() const;
  // Global mark (through PlayerData), then the current town's.
  void SetGold(const Money& v);
  int PlayerLevel() const;
  void SetPlayerLevel(int v);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(CompanyData, _orderCount),       SAVE_FIELD(CompanyData, _curLevelOrderCount),
                      SAVE_FIELD(CompanyData, curUserGuideIndex), SAVE_FIELD(CompanyData, _TotalRunDay),
                      SAVE_FIELD(CompanyData, _TotalRunDayTime),  SAVE_FIELD(CompanyData, curEnableRest),
                      SAVE_FIELD(CompanyData, advertisingLevel),  SAVE_FIELD(CompanyData, MergeGameCount)};
  }
};

class RestData {
  int level = 0;
  int merchantsLevel = 1;
  bool road = false;

public:
  int Level() const { return level; }
  void SetLevel(int v);
  int MerchantsLevel() const { return merchantsLevel; }
  void SetMerchantsLevel(int v);
  bool RoadStatus() const { return road; }
  void SetRoadStatus(bool v);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(RestData, level), SAVE_FIELD(RestData, merchantsLevel), SAVE_FIELD(RestData, road)};
  }
};

class RoomData {
  int level = 0;
  bool status = false;

public:
  int Level() const { return level; }
  void SetLevel(int v);
  bool Status() const { return status; }
  void SetStatus(bool v);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(RoomData, level), SAVE_FIELD(RoomData, status)};
  }
};

class SocialImpactData {
  int _roadLevel = 0;
  int adLevel = 0;

public:
  int RoadLevel() const { return _roadLevel; }
  void SetRoadLevel(int v);
  int AdLevel() const { return adLevel; }
  void SetAdLevel(int v);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SocialImpactData, _roadLevel), SAVE_FIELD(SocialImpactData, adLevel)};
  }
};

class SaveData {
public:
  std::shared_ptr<CompanyData> company = std::make_shared<CompanyData>();
  std::shared_ptr<SocialImpactData> socialImpact = std::make_shared<SocialImpactData>();
  OrderedMap<std::shared_ptr<MerchantData>> merchants;
  std::vector<std::shared_ptr<DeliverymanData>> deliverymans;
  OrderedMap<std::shared_ptr<RestData>> rests;
  OrderedMap<std::shared_ptr<RoomData>> CompanyRoomData;
  bool bIsResetDataOnLoad = false;
  bool bHasDataInit = false;
  int taskId = 1;

  // After loading: a record written as null in the file is replaced by a fresh one (null riders and
  // orders are dropped), so no caller meets a null record. Names each repair in `repaired`.
  void FillMissing(std::vector<std::string>& repaired);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SaveData, company),         SAVE_FIELD(SaveData, socialImpact),
                      SAVE_FIELD(SaveData, merchants),       SAVE_FIELD(SaveData, deliverymans),
                      SAVE_FIELD(SaveData, rests),           SAVE_FIELD(SaveData, CompanyRoomData),
                      SAVE_FIELD(SaveData, bIsResetDataOnLoad), SAVE_FIELD(SaveData, bHasDataInit),
                      SAVE_FIELD(SaveData, taskId)};
  }
};
