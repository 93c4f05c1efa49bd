#pragma once
// A rider's street look, chosen by quality: the body model, the back box and the body trails.
#include <string>
#include <vector>

#include "delivery/ManTrail.h"
#include "platform/core/Math.h"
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

// Paths below a rider (or below its model, without the leading "S_Waimaiyuan/").
namespace RiderBones {
inline constexpr const char* kModel = "S_Waimaiyuan";
inline constexpr const char* kNeck = "root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck";
inline constexpr const char* kRiderNeck =
    "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck";
inline constexpr const char* kRiderHead =
    "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head";
inline constexpr const char* kBodyTrail =
    "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Ttail_Body";
inline constexpr const char* kHatTrail =
    "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head/Ttail_Hat";
}  // namespace RiderBones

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
  static constexpr const char* kMaleStarModel = "Prefabs/Role/Waimaiyuan/Hero/NanMingXing.FBX";
  static constexpr const char* kFemaleStarModel = "Prefabs/Role/Waimaiyuan/Hero/NvMingXing.FBX";
  static constexpr const char* kBoxModel = "Prefabs/Role/Waimaiyuan/S_Waimaixiang.FBX";
  static constexpr const char* kTrailEffect = "Effect/Particle/P_Ttail_Blue";
  static constexpr engine::Vector3 kBoxPosition{0.49399942f, 0.28099996f, 0};
  static constexpr engine::Vector3 kBoxEuler{270.03955f, 89.999825f, 0};

  explicit LegendRiderImpl(DeliveryRider* rider);
  engine::Node* ModelMake() override;
  void AttachBox(engine::Node* model) override;
  std::vector<engine::Ref<ManTrail>> AttachTrail() override;

  const std::string& ModelPath() const { return newModePath; }

protected:
  engine::Ref<DeliveryRider> selfRider;
  std::string newModePath;
};

// Legend riders with a female or unsexed card.
class LegendFemaleRiderImpl : public LegendRiderImpl {
public:
  explicit LegendFemaleRiderImpl(DeliveryRider* rider);
};

// Hero riders: the model of the hero table for the rider's card name.
class HeroRiderImpl : public LegendRiderImpl {
public:
  HeroRiderImpl(DeliveryRider* rider, const std::string& name);
};

// Figure looks of the headquarters' staff figures: the model only.
class NormalCharacter : public IRiderAppearanceAble {
public:
  explicit NormalCharacter(engine::Node* figure);
  engine::Node* ModelMake() override;
  void AttachBox(engine::Node* /*model*/) override {}
  std::vector<engine::Ref<ManTrail>> AttachTrail() override { return {}; }

protected:
  engine::Ref<engine::Node> transform;
};

class LegendCharacter : public NormalCharacter {
public:
  explicit LegendCharacter(engine::Node* figure);
  engine::Node* ModelMake() override;

protected:
  std::string newModePath;
};

class LegendFemaleCharacter : public LegendCharacter {
public:
  explicit LegendFemaleCharacter(engine::Node* figure);
};

class HeroCharacter : public LegendCharacter {
public:
  HeroCharacter(engine::Node* figure, const std::string& name);
};

// Replaces the standard model "S_Waimaiyuan" under owner by the model template at path, under the
// same name; without that template the standard model stays (logged) and is returned.
engine::Node* ReplaceStandardModel(engine::Node* owner, const std::string& path);
