#pragma once
// A rider's street look, chosen by quality: the body model, the back box and the body trails.
#include <string>
#include <vector>

#include "delivery/ManTrail.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class DeliveryRider;

class IRiderAppearanceAble {
public:
  virtual ~IRiderAppearanceAble() = default;
  virtual engine::Node* ModelMake() = 0;
  virtual void AttachBox(engine::Node* model) = 0;
  virtual std::vector<engine::Ref<ManTrail>> AttachTrail() = 0;
};

// Normal, Advanced and Rare riders: the standard model of the rider template.
class NormalRider : public IRiderAppearanceAble {
public:
  explicit NormalRider(DeliveryRider* rider);
  engine::Node* ModelMake() override;
  void AttachBox(engine::Node* /*model*/) override {}
  std::vector<engine::Ref<ManTrail>> AttachTrail() override;

protected:
  engine::Ref<DeliveryRider> selfRider;
};

// Legend riders with a male card: the male star model, the box and two trail effects.
class LegendRiderImpl : public IRiderAppearanceAble {
public:
  explicit LegendRiderImpl(DeliveryRider* rider);
  engine::Node* ModelMake() override;
  void AttachBox(engine::Node* model) override;
  std::vector<engine::Ref<ManTrail>> AttachTrail() override;

protected:
  engine::Ref<DeliveryRider> selfRider;
  std::string newModePath;
};

class LegendFemaleRiderImpl : public LegendRiderImpl {
public:
  explicit LegendFemaleRiderImpl(DeliveryRider* rider);
};

class HeroRiderImpl : public LegendRiderImpl {
public:
  HeroRiderImpl(DeliveryRider* rider, const std::string& name);
};
