#pragma once
// A spawner whose incident removes itself once told it is over, and that shows a penalty popup at
// most once at a time: the thief's, the rival car's and the fire's.
#include <memory>
#include <optional>
#include <string>

#include "data/Money.h"
#include "incidents/ISubSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CityManger;
class IncidentPenaltyPopup;
namespace engine {
class Node;
}  // namespace engine

class IncidentSpawner : public engine::Component, public ISubSystem {
public:
  engine::Ref<CityManger> cityMgr;
  // The spawner's penalty popup is open.
  bool ExistPop = false;
  // The current incident is over; it removes itself once it sees the flag.
  bool IsOver = false;
  std::shared_ptr<IncidentPenaltyPopup> popup;

  bool Condition() override { return false; }
  virtual void Popup(const Money& punish) = 0;

  // A built branch index drawn uniformly, or -1 when none is built.
  int RandomBranch() const;
  // A new object from the template at "Assets/Package/<path>" under `parent` (keeping the
  // template's local pose); null and a warning when the template is missing.
  static engine::Node* Spawn(const std::string& path, engine::Node* parent);

protected:
  void Awake() override;
  // Opens the penalty popup; closing it clears ExistPop and sets IsOver, so the incident goes.
  void OpenPenalty(const std::string& money, std::optional<std::string> title, std::optional<std::string> icon,
                   bool playClose);
};
