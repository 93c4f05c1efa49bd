/*
 * Keeps the drawable cards in one list per quality and takes random samples from them. Init copies
 * the town's tables; cards then holds the master row of each name, through which OnEmploy takes a
 * card out of its list and OnDisMiss puts it back. A draw gets a quality for each pass, from the
 * level's tickets or fixed by the caller, picks a card from that list and returns the drawn cards
 * at the end. After Init the methods here change only contain.
 */
#include "delivery/CardPoolBig.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "foundation/LogSection.h"
#include "platform/device/Random.h"

namespace {
template <class R> std::vector<R> Rows(const TableList<R>& list) { return list ? *list : std::vector<R>{}; }
std::string CardName(const DeliveryManCardPoolRow& row) { return row.Name.value_or(std::string()); }
}  // namespace

std::unique_ptr<CardPoolBig> CardPoolBig::Create() {
  auto pool = std::make_unique<CardPoolBig>();
  pool->Init();
  return pool;
}

// A quality outside the enum's range maps to list 0 instead of indexing past contain. Filling,
// lookup and drawing all go through here, so they agree on the list.
std::size_t CardPoolBig::Index(Quality q) {
  const auto i = static_cast<std::size_t>(q);
  return i < kQualityCount ? i : 0;
}

// Clearing first makes a repeated call a full reset: cards taken out by OnEmploy are available
// again.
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
    // For a repeated name the first row stays, and its quality decides which list ListOf returns.
    cards.emplace(CardName(row), row);
  }
}

// Sets card only when the name is known. Both pointers lead into this pool's own containers, so
// they must not be kept across Init.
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

// The first row of a level wins. The pointer leads into RatioList and ends with the next Init.
const CardPoolRow* CardPoolBig::RatioRow(int level) const {
  auto it = std::find_if(RatioList.begin(), RatioList.end(), [&](const CardPoolRow& r) { return r.Level == level; });
  return it == RatioList.end() ? nullptr : &*it;
}

std::vector<Quality> CardPoolBig::Tickets(const CardPoolRow& row) {
  std::vector<Quality> tickets;
  const std::pair<Quality, float> rates[] = {{Quality::Normal, row.RateNormal},
                                             {Quality::Advanced, row.RateAdvanced},
                                             {Quality::Rare, row.RateRare},
                                             {Quality::Legend, row.RateLegend}};
  for (const auto& [quality, rate] : rates) {
    // In single precision on purpose: 0.6f x 100 lies just above 60 and gives 61 tickets.
    const float product = rate * 100.0f;
    // An infinite product would keep the loop below running until i overflows.
    if (!std::isfinite(product)) continue;
    // A product of exactly 25 gives i = 0 to 24, so 25 tickets; a zero or negative rate gives
    // none.
    for (int i = 0; static_cast<float>(i) < product; ++i) tickets.push_back(quality);
  }
  return tickets;
}

std::optional<Quality> CardPoolBig::SampleQuality(int level) const {
  LogSection::LogTrace("采样等级" + std::to_string(level), LogSection::kRunningTracePhase);
  const CardPoolRow* row = RatioRow(level);
  if (!row) return std::nullopt;
  const std::vector<Quality> tickets = Tickets(*row);
  if (tickets.empty()) return std::nullopt;
  // The odds are relative to the whole list, so the rates need not add up to 1: with 0.5 and 0.25
  // there are 50 and 25 tickets, and the first quality comes up in 50 of 75 cases.
  return tickets[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(tickets.size())))];
}

template <class Sample>
std::vector<CardPoolBig::Card> CardPoolBig::Draw(int cardNum, Sample sample) {
  std::vector<Card> drawn;
  for (int pass = 0; pass < cardNum; ++pass) {
    const std::optional<Quality> q = sample();
    if (!q) continue;
    auto& list = contain[Index(*q)];
    if (list.empty()) continue;
    // Out of its list until the draw ends, so that one draw never shows a card twice.
    const auto at = static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(list.size())));
    DeliveryManCardPoolRow card = list[at];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    // A quality without a speed row still yields its card, with a default row that carries just
    // the quality.
    auto tpl = templates.find(card.Quality);
    DeliveryManQualitySpeedRow speed{};
    if (tpl != templates.end()) speed = tpl->second;
    else speed.Quality = card.Quality;
    drawn.emplace_back(std::move(card), std::move(speed));
  }
  // Copies go back, so the result stays with the caller. Drawing does not employ anyone: a chosen
  // card leaves the pool only through OnEmploy.
  for (const auto& [card, speed] : drawn) contain[Index(card.Quality)].push_back(card);
  return drawn;
}

std::vector<CardPoolBig::Card> CardPoolBig::RandomCard(int CardPoolLevel, int cardNum) {
  return Draw(cardNum, [&] {
    LogSection::LogTrace("公司HrLevel = " + std::to_string(CardPoolLevel), LogSection::kRunningTracePhase);
    return SampleQuality(CardPoolLevel);
  });
}

std::vector<CardPoolBig::Card> CardPoolBig::SpecQualityCard(Quality quality, int cardNum) {
  return Draw(cardNum, [quality] { return std::optional<Quality>(quality); });
}

bool CardPoolBig::CanDraw(int level) const {
  const CardPoolRow* row = RatioRow(level);
  if (!row) return false;
  const std::vector<Quality> tickets = Tickets(*row);
  // Uses the same tickets as SampleQuality, so cards of a quality with a zero rate do not count.
  return std::any_of(tickets.begin(), tickets.end(), [&](Quality q) { return !contain[Index(q)].empty(); });
}
