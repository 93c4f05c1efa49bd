#include "delivery/CardPoolBig.h"

#include <algorithm>

#include "data/DataManager.h"

namespace {
template <class R> std::vector<R> Rows(const TableList<R>& list) { return list ? *list : std::vector<R>{}; }
std::string CardName(const DeliveryManCardPoolRow& row) { return row.Name.value_or(std::string()); }
}  // namespace

std::unique_ptr<CardPoolBig> CardPoolBig::Create() {
  auto pool = std::make_unique<CardPoolBig>();
  pool->Init();
  return pool;
}

std::size_t CardPoolBig::Index(Quality q) {
  const auto i = static_cast<std::size_t>(q);
  return i < kQualityCount ? i : 0;
}

void CardPoolBig::Init() {
  templates.clear();
  cards.clear();
  for (auto& list : contain) list.clear();
  TemplateList.clear();
  CardList.clear();
  RatioList.clear();
  DataManager* town = DataManager::Instance();
  if (!town) return;
  // A sheet the town has not bound reads as empty: the pool is then simply empty.
  const DataTables& t = town->DataTablesHelper().dataTables;
  TemplateList = Rows(t.DeliveryManQualitySpeed);
  CardList = Rows(t.DeliveryManCardPool);
  RatioList = Rows(t.CardPool);
  for (const auto& row : TemplateList) templates.emplace(row.Quality, row);
  for (const auto& row : CardList) {
    contain[Index(row.Quality)].push_back(row);
    cards.emplace(CardName(row), row);
  }
}

std::vector<DeliveryManCardPoolRow>* CardPoolBig::ListOf(const std::string& name, const DeliveryManCardPoolRow** card) {
  auto it = cards.find(name);
  if (it == cards.end()) return nullptr;
  *card = &it->second;
  return &contain[Index(it->second.Quality)];
}

void CardPoolBig::OnEmploy(const std::string& name) {
  const DeliveryManCardPoolRow* card = nullptr;
  if (auto* list = ListOf(name, &card))
    std::erase_if(*list, [&](const DeliveryManCardPoolRow& r) { return CardName(r) == name; });
}

void CardPoolBig::OnDisMiss(const std::string& name) {
  const DeliveryManCardPoolRow* card = nullptr;
  auto* list = ListOf(name, &card);
  if (!list) return;
  // A card is listed at most once, whatever order the calls come in.
  if (std::none_of(list->begin(), list->end(), [&](const DeliveryManCardPoolRow& r) { return CardName(r) == name; }))
    list->push_back(*card);
}

bool CardPoolBig::Contains(const std::string& name) const {
  auto it = cards.find(name);
  if (it == cards.end()) return false;
  const auto& list = contain[Index(it->second.Quality)];
  return std::any_of(list.begin(), list.end(), [&](const DeliveryManCardPoolRow& r) { return CardName(r) == name; });
}
