/*
 * Changes a restaurant's look by activating one of several child models. Show first makes sure
 * InitModels has filled levModels, then turns the shop level into an appearance number through the
 * upgrade table and searches downwards for a model. When the table has no row, the model shown
 * before stays.
 */
#include "town/ShowByShopLevel.h"

#include <string>

#include "data/DataManager.h"
#include "foundation/ui/SimpleUI.h"
#include "platform/components/Renderers.h"
#include "platform/core/Log.h"

void ShowByShopLevel::InitModels() {
  if (inited_) return;
  inited_ = true;
  engine::Node* node = GetNode();
  if (!node) return;
  for (engine::Node* child : node->Children()) {
    // A name ending in "_v" and digits (none read as 0).
    const std::string& name = child->Name();
    // For "shop_v12", end drops from 8 to 6, "_v" is matched at 4 and the digits are "12".
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    if (end < 2 || name.compare(end - 2, 2, "_v") != 0) continue;
    const std::string digits = name.substr(end);
    int n = 0;
    try {
      n = digits.empty() ? 0 : std::stoi(digits);
    } catch (const std::exception&) {
      continue;  // more digits than an int holds
    }
    levModels[n] = child;
  }
  if (levModels.empty()) engine::Log::Warning("商店" + node->Name() + "-未配置升级模型");
  for (auto& [n, model] : levModels)
    if (model) model->SetActive(false);
}

void ShowByShopLevel::Show(int merchantsLevel, bool isStart) {
  InitModels();
  if (!isStart)
    if (auto* fx = SimpleUI_Kv::Utils::FindComponentInChildren<engine::ParticleSystem>(GetNode(), "Fx_Particle")) fx->Play();
  DataManager* town = DataManager::Instance();
  const RestaurantUpgradeRow* row = town ? town->DataTablesHelper().QueryRestaurantUpgradeRowByLevel(merchantsLevel) : nullptr;
  if (!row) {
    engine::Log::Error("商店等级太高，找不到RestaurantUpgradeRow----merchantsLevel=" + std::to_string(merchantsLevel));
    return;
  }
  if (levModels.empty()) return;
  for (auto& [n, model] : levModels)
    if (model) model->SetActive(false);
  // With models 0, 2 and 5 and an ImproveAppearance of 4, the search passes 4 and 3 and shows 2.
  // If no number is low enough, all of them stay hidden.
  for (int n = row->ImproveAppearance; n >= 0; --n) {
    auto it = levModels.find(n);
    if (it == levModels.end()) continue;
    if (engine::Node* model = it->second.Get()) model->SetActive(true);
    return;
  }
}
