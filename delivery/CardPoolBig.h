#pragma once
// The town's pool of recruitable rider cards: a card is out while its rider is owned and comes back
// when the rider is fired.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/TableRows.h"

class CardPoolBig {
public:
  static constexpr std::size_t kQualityCount = static_cast<std::size_t>(Quality::Hero) + 1;

  // A new pool holding every card of the current town (empty while no town is current).
  static std::unique_ptr<CardPoolBig> Create();
  // Loads the current town's tables and fills the pool.
  void Init();

  // The named card leaves the pool; an unknown name does nothing.
  void OnEmploy(const std::string& name);
  // The named card returns to the end of its quality's list; an unknown name does nothing.
  void OnDisMiss(const std::string& name);

  // The available cards of one quality, oldest first.
  const std::vector<DeliveryManCardPoolRow>& Available(Quality q) const { return contain[Index(q)]; }
  bool Contains(const std::string& name) const;

  std::vector<DeliveryManQualitySpeedRow> TemplateList;
  std::vector<DeliveryManCardPoolRow> CardList;
  std::vector<CardPoolRow> RatioList;
  std::map<Quality, DeliveryManQualitySpeedRow> templates;
  std::map<std::string, DeliveryManCardPoolRow> cards;
  std::array<std::vector<DeliveryManCardPoolRow>, kQualityCount> contain;

private:
  static std::size_t Index(Quality q);
  std::vector<DeliveryManCardPoolRow>* ListOf(const std::string& name, const DeliveryManCardPoolRow** card);
};
