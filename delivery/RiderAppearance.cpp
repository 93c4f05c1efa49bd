/*
 * Supplies the body model, and for riders also the trails and the delivery box, for riders and
 * headquarters figures. The normal classes use the model already below the owner, while the legend
 * ones swap it through ReplaceStandardModel. Female star and hero classes differ only in the model
 * path they set in their constructors, so the path has to be settled before ModelMake is called.
 */
#include "delivery/RiderAppearance.h"

#include "delivery/DeliveryRider.h"
#include "delivery/ResourceHeroConfig.h"
#include "delivery/Spawn.h"
#include "foundation/ResLoadManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Null once the rider has been destroyed, which the callers check before they search or attach.
engine::Node* RiderNode(const engine::Ref<DeliveryRider>& rider) {
  DeliveryRider* r = rider.Get();
  return r ? r->GetNode() : nullptr;
}

// A copy of the trail effect under a bone, with its own trail colouring.
engine::Ref<ManTrail> TrailEffect(engine::Node* bone, const char* name, engine::Vector3 position,
                                  engine::Vector3 euler) {
  if (!bone) return nullptr;
  engine::Node* trail = SpawnTemplate(LegendRiderImpl::kTrailEffect, bone);
  if (!trail) return nullptr;
  trail->SetName(name);
  trail->SetLocalEulerAngles(euler);
  trail->SetLocalPosition(position);
  return trail->AddComponent<ManTrail>();
}

}  // namespace

NormalRider::NormalRider(DeliveryRider* rider) : selfRider(rider) {}

engine::Node* NormalRider::ModelMake() {
  engine::Node* r = RiderNode(selfRider);
  return r ? r->Find(RiderBones::kModel) : nullptr;
}

std::vector<engine::Ref<ManTrail>> NormalRider::AttachTrail() {
  std::vector<engine::Ref<ManTrail>> trails;
  engine::Node* r = RiderNode(selfRider);
  if (!r) return trails;
  // These trail objects already exist below the rider and only gain the colouring component; a
  // missing one is left out.
  for (const char* path : {RiderBones::kBodyTrail, RiderBones::kHatTrail})
    if (engine::Node* trail = r->Find(path)) trails.emplace_back(trail->AddComponent<ManTrail>());
  return trails;
}

LegendRiderImpl::LegendRiderImpl(DeliveryRider* rider) : selfRider(rider), newModePath(kMaleStarModel) {}

// Swaps the owner's body for the model at the path. The prefab is checked before the old body is
// destroyed, so an unknown path costs nothing but a log entry.
engine::Node* ReplaceStandardModel(engine::Node* owner, const std::string& path) {
  if (!owner) return nullptr;
  engine::Node* standard = owner->Find(RiderBones::kModel);
  if (!ResLoadManager::Instance()->GetPrefab(path)) {
    // Without the new model the owner keeps the standard one rather than lose its body.
    engine::Log::Error("No rider model '" + path + "' for " + owner->Name());
    return standard;
  }
  // At once, so that nothing below can find the standard model any more.
  if (standard) engine::DestroyImmediate(standard);
  engine::Node* model = SpawnTemplate(path, owner);
  if (!model) return nullptr;
  model->SetLocalPosition(engine::Vector3::Zero());
  model->SetLocalRotation(engine::Quaternion());
  // The new body takes the standard name, so later searches for RiderBones::kModel find it,
  // including the next swap.
  model->SetName(RiderBones::kModel);
  return model;
}

engine::Node* LegendRiderImpl::ModelMake() { return ReplaceStandardModel(RiderNode(selfRider), newModePath); }

void LegendRiderImpl::AttachBox(engine::Node* model) {
  engine::Node* r = RiderNode(selfRider);
  if (!r || !model) return;
  engine::Node* box = SpawnTemplate(kBoxModel, r);
  if (!box) return;
  box->SetName("S_Waimaixiang");
  // The pose is set after this move and so counts from the neck; without a neck the box stays on
  // the rider's node and the same numbers count from there.
  if (engine::Node* neck = model->Find(RiderBones::kNeck)) box->SetParent(neck, false);
  box->SetLocalPosition(kBoxPosition);
  box->SetLocalEulerAngles(kBoxEuler);
}

// Bones are looked up from the rider's node at the time of the call; a missing bone or a failed
// spawn drops only its own trail.
std::vector<engine::Ref<ManTrail>> LegendRiderImpl::AttachTrail() {
  std::vector<engine::Ref<ManTrail>> trails;
  engine::Node* r = RiderNode(selfRider);
  if (!r) return trails;
  if (auto body = TrailEffect(r->Find(RiderBones::kRiderNeck), "Ttail_Body", {0, -0.11f, 0}, {0, 270, 180}))
    trails.push_back(body);
  if (auto hat = TrailEffect(r->Find(RiderBones::kRiderHead), "Ttail_Hat", {0, -0.32f, 0}, {0, 90, 0}))
    trails.push_back(hat);
  return trails;
}

LegendFemaleRiderImpl::LegendFemaleRiderImpl(DeliveryRider* rider) : LegendRiderImpl(rider) {
  newModePath = kFemaleStarModel;
}

// The base constructor first sets the male star's path, which is then replaced by the hero's; a
// name without a row gives an empty path.
HeroRiderImpl::HeroRiderImpl(DeliveryRider* rider, const std::string& name) : LegendRiderImpl(rider) {
  newModePath = ResourceHeroConfig::Instance()->Prefab(name);
}

NormalCharacter::NormalCharacter(engine::Node* figure) : transform(figure) {}

engine::Node* NormalCharacter::ModelMake() {
  engine::Node* f = transform.Get();
  return f ? f->Find(RiderBones::kModel) : nullptr;
}

LegendCharacter::LegendCharacter(engine::Node* figure)
    : NormalCharacter(figure), newModePath(LegendRiderImpl::kMaleStarModel) {}

// Same swap as for a legend rider, but the owner is the headquarters figure, and a destroyed
// figure gives null.
engine::Node* LegendCharacter::ModelMake() { return ReplaceStandardModel(transform.Get(), newModePath); }

LegendFemaleCharacter::LegendFemaleCharacter(engine::Node* figure) : LegendCharacter(figure) {
  newModePath = LegendRiderImpl::kFemaleStarModel;
}

HeroCharacter::HeroCharacter(engine::Node* figure, const std::string& name) : LegendCharacter(figure) {
  newModePath = ResourceHeroConfig::Instance()->Prefab(name);
}
