#pragma once
// Holds a rider bag on its socket and shows the bag look of a style through the object switcher.
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class ObjectSwitcher;

enum class BagStyle : int { Normal = 0, Fly = 1 };

class ManBag : public engine::Component {
public:
  engine::Ref<engine::Node> BagSocket;
  BagStyle curBagStyle = BagStyle::Normal;
  engine::Ref<ObjectSwitcher> objectSwitcher;

  void SetBagStyle(BagStyle style);

protected:
  void Awake() override;
  void Start() override;
};
