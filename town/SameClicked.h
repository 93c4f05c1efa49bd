#pragma once
// Shows its bound object for a newly chosen index and toggles it when the same index comes again.
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class SameClicked : public engine::Component {
public:
  engine::Ref<engine::Node> BindingGameObject;
  int preIndex = -1;

  void SetIndex(int index);
};
