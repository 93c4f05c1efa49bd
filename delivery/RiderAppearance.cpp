#include "delivery/RiderAppearance.h"

#include "delivery/DeliveryRider.h"

NormalRider::NormalRider(DeliveryRider* rider) : selfRider(rider) {}
engine::Node* NormalRider::ModelMake() {
  DeliveryRider* r = selfRider.Get();
  return r ? r->GetNode()->Find("S_Waimaiyuan") : nullptr;
}
std::vector<engine::Ref<ManTrail>> NormalRider::AttachTrail() { return {}; }

LegendRiderImpl::LegendRiderImpl(DeliveryRider* rider) : selfRider(rider) {}
engine::Node* LegendRiderImpl::ModelMake() {
  DeliveryRider* r = selfRider.Get();
  return r ? r->GetNode()->Find("S_Waimaiyuan") : nullptr;
}
void LegendRiderImpl::AttachBox(engine::Node* /*model*/) {}
std::vector<engine::Ref<ManTrail>> LegendRiderImpl::AttachTrail() { return {}; }

LegendFemaleRiderImpl::LegendFemaleRiderImpl(DeliveryRider* rider) : LegendRiderImpl(rider) {
  newModePath = "Prefabs/Role/Waimaiyuan/Hero/NvMingXing.FBX";
}
HeroRiderImpl::HeroRiderImpl(DeliveryRider* rider, const std::string& /*name*/) : LegendRiderImpl(rider) {}
