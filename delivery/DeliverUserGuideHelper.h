/*
 * Keeps one flag per tutorial step, set from the beginning until Free clears it, and looks up the
 * navigation agent on the same object at start.
 */
#pragma once
// Tutorial holds a rider template may carry: which delivery steps the tutorial keeps waiting.
#include <map>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"

class DeliverUserGuideHelper : public engine::Component {
public:
  enum class Holding { E_WaitPack = 0, E_Settlement = 1 };

  std::map<Holding, bool> HoldingMap{{Holding::E_WaitPack, true}, {Holding::E_Settlement, true}};
  engine::Ref<engine::NavMeshAgent> agent;

  void Hold(Holding kind) { HoldingMap[kind] = true; }
  void Free(Holding kind) { HoldingMap[kind] = false; }
  bool IsHold(Holding kind) const {
    // A step without an entry counts as not held; find avoids adding one.
    auto it = HoldingMap.find(kind);
    return it != HoldingMap.end() && it->second;
  }

protected:
  void Start() override { agent = GetComponent<engine::NavMeshAgent>(); }
};
