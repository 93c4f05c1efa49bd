#pragma once
// The cards of a list, each bound once to its item object. Binding looks every child up by name,
// and the pages draw all their cards again every second; the items themselves are kept and reused
// by the list, and their children never change.
#include <memory>
#include <unordered_map>

#include "platform/ui/GComponent.h"

template <class Card>
class BoundCards {
 public:
  // The card bound to this item; binds it on first sight (and throws as binding does).
  const Card& Of(const std::shared_ptr<fgui::GComponent>& item) {
    auto it = cards_.find(item.get());
    if (it != cards_.end() && it->second->view == item) return *it->second;
    // A new item: forget the ones the list has let go of (the card's view keeps each alive, so no
    // other object can come to sit at a kept address).
    std::erase_if(cards_, [](const auto& entry) { return !entry.second->view || entry.second->view->IsDisposed(); });
    auto card = std::make_unique<Card>(item);
    const Card& bound = *card;
    cards_[item.get()] = std::move(card);
    return bound;
  }
  void Clear() { cards_.clear(); }

 private:
  std::unordered_map<const fgui::GComponent*, std::unique_ptr<Card>> cards_;
};
