#pragma once
// The town's pool of recruitable rider cards: a card is out while its rider is owned and comes back
// when the rider is fired.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/TableRows.h"

class CardPoolBig {
public:
  static constexpr std::size_t kQualityCount = static_cast<std::size_t>(Quality::Hero) + 1;

  // One drawable card: the rider's row and the speed row of its quality.
  using Card = std::pair<DeliveryManCardPoolRow, DeliveryManQualitySpeedRow>;

  // A new pool holding every card of the current town (empty while no town is current).
  static std::unique_ptr<CardPoolBig> Create();
  // Loads the current town's tables and fills the pool.
  void Init();

  // The named card leaves the pool; an unknown name does nothing.
  void OnEmploy(const std::string& name);
  // The named card returns to the end of its quality's list; an unknown name does nothing.
  void OnDisMiss(const std::string& name);

  // One quality at the odds of the CardPool row of that HR room level; never Hero. Nothing when the
  // level has no row or its row gives no ticket.
  std::optional<Quality> SampleQuality(int level) const;
  // The ticket list of a row: Normal, Advanced, Rare and Legend, each once per whole number below
  // rate x 100 in single precision (0.6 gives 61 tickets).
  static std::vector<Quality> Tickets(const CardPoolRow& row);
  // Up to cardNum different available cards, each of a sampled quality; a pass whose quality has no
  // card left, or that samples nothing, adds none. The pool holds the same cards afterwards, each
  // drawn card moved to the end of its quality's list.
  std::vector<Card> RandomCard(int CardPoolLevel, int cardNum);
  // The same with one given quality in every pass; the only way to draw a Hero card.
  std::vector<Card> SpecQualityCard(Quality quality, int cardNum);
  // Whether a draw at that level can give a card at all: some quality with a ticket has a card left.
  bool CanDraw(int level) const;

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
  const CardPoolRow* RatioRow(int level) const;
  template <class Sample> std::vector<Card> Draw(int cardNum, Sample sample);
  std::vector<DeliveryManCardPoolRow>* ListOf(const std::string& name, const DeliveryManCardPoolRow** card);
};
