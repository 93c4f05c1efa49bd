/*
 * Registers the delivery components under the names that scene and template files use, and ties
 * file fields to their members. Most fields name a member directly, while the controller field of
 * TestFlyMan goes through a function that turns its text into a loaded asset.
 */
#include "delivery/DeliveryComponentTypes.h"

#include "delivery/DeliverPack.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/DeliveryRider.h"
#include "delivery/ManAnim.h"
#include "delivery/ManBag.h"
#include "delivery/ManColor.h"
#include "delivery/ManTrail.h"
#include "delivery/RiderButtonClicker.h"
#include "delivery/SetupAnimatorOverrideController.h"
#include "delivery/TestFlyMan.h"

// The quoted names are keys in the asset files, independent of the C++ names: renaming a class or
// member needs no change to them, but changing a key here means changing the files that use it.
void RegisterDeliveryComponentTypes(engine::ComponentRegistry& r) {
  r.Register<DeliveryRider>("DeliveryRider").Field("quality", &DeliveryRider::quality);
  r.Register<DeliveryAnimator>("DeliveryAnimator");
  r.Register<DeliverPack>("DeliverPack")
      .Field("RotationSpeedPerSecond", &DeliverPack::RotationSpeedPerSecond)
      .Field("MoveSpeedPerSecond", &DeliverPack::MoveSpeedPerSecond)
      .Field("ScaleSpeedPerSecond", &DeliverPack::ScaleSpeedPerSecond)
      .Field("RotationDuration", &DeliverPack::RotationDuration)
      .Field("MoveDuration", &DeliverPack::MoveDuration);
  r.Register<ManTrail>("ManTrail");
  r.Register<ManColor>("ManColor").Field("quality", &ManColor::quality);
  r.Register<ManAnim>("ManAnim").Field("vehicle", &ManAnim::vehicle);
  r.Register<ManBag>("ManBag").Field("BagSocket", &ManBag::BagSocket).Field("curBagStyle", &ManBag::curBagStyle);
  r.Register<SetupAnimatorOverrideController>("SetupAnimatorOverrideController");
  r.Register<RiderButtonClicker>("RiderButtonClicker");
  r.Register<TestFlyMan>("TestFlyMan")
      .Field("h", &TestFlyMan::h)
      .Field("wPart1", &TestFlyMan::wPart1)
      .Field("wPart2", &TestFlyMan::wPart2)
      .Field("wPart3", &TestFlyMan::wPart3)
      .Field("fPart1Time", &TestFlyMan::fPart1Time)
      .Field("fPart2Time", &TestFlyMan::fPart2Time)
      .Field("fPart3Time", &TestFlyMan::fPart3Time)
      .Field("man", &TestFlyMan::man)
      .Field("car", &TestFlyMan::car)
      .Field("clipName", &TestFlyMan::clipName)
      .Field("controller", [](TestFlyMan& t, const nlohmann::json& v, engine::FieldContext& ctx) {
        // The field holds a path as text. It is passed on as written, whereas
        // CarrierAnimator::LoadController puts the asset root in front.
        t._RuntimeAnimatorController = engine::LoadController(engine::field::Convert<std::string>(v, ctx));
      });
}
