#pragma once
// A test component a scene may carry: once before its first frame it runs a sequence of one action
// that adds 10000 gold. The sequence is on no object, so no frame steps it after its start.
#include <memory>

#include "features/SimpleSequence.h"
#include "platform/core/Component.h"

class GuideSeq1 : public engine::Component {
public:
  static constexpr long kMoney = 10000;
  std::unique_ptr<SimpleSequence> sequence;

protected:
  void Start() override;
};
