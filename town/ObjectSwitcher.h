#pragma once
// Shows one (or a chosen set) of its listed objects and hides the others, e.g. the look of an
// order's quality on a parcel.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class ObjectSwitcher : public engine::Component {
public:
  std::vector<engine::Ref<engine::Node>> ObjectTransforms;
  int DefaultIndex = 0;
  std::vector<int> ActiveIndexs;  // what the last call showed
  engine::Event<bool> EvtEnable;

  // With DefaultIndex outside the list nothing changes; an index outside the list hides them all.
  void SetActiveIndex(int index);
  void SetActiveIndex(const std::vector<int>& indexes);
  // The first index shown by the last call; -1 when it showed none.
  int GetActiveIndex() const { return ActiveIndexs.empty() ? -1 : ActiveIndexs.front(); }

protected:
  void Awake() override { SetActiveIndex(DefaultIndex); }
  void OnEnable() override { EvtEnable.Raise(true); }
  void OnDisable() override { EvtEnable.Raise(false); }
};
