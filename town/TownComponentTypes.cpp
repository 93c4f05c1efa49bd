/*
 * Registers the town's component types by name and tells the registry how to fill their fields
 * from JSON. Plain fields are bound by a pointer to the member. Fields that name an asset or hold
 * a collection go through lambdas, which convert the value themselves and, for collections, check
 * its shape and replace the old contents. The quoted strings are the names the data has to use, so
 * a C++ member can be renamed without touching the data as long as its string stays.
 */
#include "town/TownComponentTypes.h"

#include "town/AddCoin.h"
#include "town/BuildRestCard.h"
#include "town/CarPath.h"
#include "town/CloudMask.h"
#include "town/GroupAnim.h"
#include "town/NodeScript.h"
#include "town/RestCard.h"
#include "town/RestUpgradeCard.h"
#include "town/SameClicked.h"
#include "town/ScaleChange.h"
#include "town/ShowBuilding.h"
#include "town/SignMerchantCard.h"
#include "town/TownBuildManage.h"
#include "town/TownBuildings.h"
#include "town/TownLevelUpCard.h"

namespace {

// Null means no texture; any other value has to convert to a string, which is handed to Load.
std::shared_ptr<engine::Texture> TextureField(const nlohmann::json& v, engine::FieldContext& ctx) {
  if (v.is_null()) return nullptr;
  return engine::Texture::Load(engine::field::Convert<std::string>(v, ctx));
}

// A clip written in place: { "clip": name, "length": seconds, "loop": bool }; null for none.
engine::ClipPtr ClipField(const nlohmann::json& v) {
  if (v.is_null()) return nullptr;
  // The contains test must come before v["clip"]: v is const, and in nlohmann json the const
  // operator[] is undefined for a missing key.
  engine::field::Expect(v.is_object() && v.contains("clip") && v["clip"].is_string(),
                        "a clip {\"clip\": name, \"length\": seconds, \"loop\": bool} or null");
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = v["clip"].get<std::string>();
  // Length and loop are optional: {"clip": "walk"} alone gives a looping clip of 1 second. A key
  // that is present with the wrong type, such as "length": "2", still makes value() throw.
  clip->length = v.value("length", 1.0f);
  clip->loop = v.value("loop", true);
  return clip;
}

}  // namespace

void RegisterTownComponentTypes(engine::ComponentRegistry& r) {
  // Comes before CloudMask is registered, so it has run by the time a field of that type is read.
  CloudMask::StampShader();
  r.Register<CloudMask>("CloudMask")
      .Field("areaMasks",
             [](CloudMask& m, const nlohmann::json& v, engine::FieldContext& ctx) {
               // Without this check a bare string would pass as a list of one, because nlohmann
               // json iterates a single value as one element.
               engine::field::Expect(v.is_array(), "a list of image paths");
               m.areaMasks.clear();
               // A null entry is kept as a null texture, so positions match the data: two entries
               // with the second null still give two masks.
               for (const auto& e : v) m.areaMasks.push_back(TextureField(e, ctx));
             })
      .Field("orgMaskmap",
             [](CloudMask& m, const nlohmann::json& v, engine::FieldContext& ctx) { m.orgMaskmap = TextureField(v, ctx); })
      .Field("cloudMat",
             [](CloudMask& m, const nlohmann::json& v, engine::FieldContext& ctx) {
               m.cloudMat = v.is_null() ? nullptr : engine::Material::Load(engine::field::Convert<std::string>(v, ctx));
             })
      .Field("cloudMask", [](CloudMask& m, const nlohmann::json& v, engine::FieldContext& ctx) {
        // The shader is looked up with Find, while the material above is loaded; null clears
        // either field.
        m.cloudMask = v.is_null() ? nullptr : engine::Shader::Find(engine::field::Convert<std::string>(v, ctx));
      });
  r.Register<GroupAnim>("GroupAnim")
      .Field("_AnimClips",
             [](GroupAnim& g, const nlohmann::json& v, engine::FieldContext&) {
               // Has to be an object, since items() on an array would hand out the indexes as
               // figure names.
               engine::field::Expect(v.is_object(), "an object of figure names to clips");
               g._AnimClips.clear();
               // A figure whose clip is null keeps its key in the map, with a null pointer as its
               // value.
               for (const auto& [name, clip] : v.items()) g._AnimClips[name] = ClipField(clip);
             })
      .Field("_RuntimeAnimatorController", [](GroupAnim& g, const nlohmann::json& v, engine::FieldContext& ctx) {
        g._RuntimeAnimatorController =
            v.is_null() ? nullptr : engine::LoadController(engine::field::Convert<std::string>(v, ctx));
      });
  // The class has its own starting values for both fields, a span of 30 by 30 and 10 columns.
  r.Register<ShowBuilding>("ShowBuilding")
      .Field("gridSpan", &ShowBuilding::gridSpan)
      .Field("XCount", &ShowBuilding::XCount);

  r.Register<BuildRestCard>("BuildRestCard")
      .Field("BuildRestMoney", &BuildRestCard::BuildRestMoney)
      .Field("TextRestNum", &BuildRestCard::TextRestNum);
  // Only the two texts come from the data; the card finds citymgr and btn itself in Awake.
  r.Register<SignMerchantCard>("SignMerchantCard")
      .Field("SignMerchantMoney", &SignMerchantCard::SignMerchantMoney)
      .Field("TextMerchantNum", &SignMerchantCard::TextMerchantNum);
  r.Register<RestUpgradeCard>("RestUpgradeCard")
      .Field("TextRestName", &RestUpgradeCard::TextRestName)
      .Field("UpgradeRestValue", &RestUpgradeCard::UpgradeRestValue)
      .Field("SigMerchantValue", &RestUpgradeCard::SigMerchantValue)
      .Field("TextRestNum", &RestUpgradeCard::TextRestNum)
      .Field("TextMerchantNum", &RestUpgradeCard::TextMerchantNum);
  // cardPath has a default in the class, but the two references do not: without selfContent no
  // card is made, and without ParentSwitcher there is no event to move the camera.
  r.Register<TownBuildManage>("TownBuildManage")
      .Field("selfContent", &TownBuildManage::selfContent)
      .Field("cardPath", &TownBuildManage::cardPath)
      .Field("ParentSwitcher", &TownBuildManage::ParentSwitcher);
  r.Register<TownLevelUpCard>("TownLevelUpCard").Field("rest", &TownLevelUpCard::rest);
  r.Register<RestCard>("RestCard").Field("rest", &RestCard::rest);

  r.Register<AddCoin>("AddCoin")
      .Field("Life", &AddCoin::Life)
      .Field("Movement", &AddCoin::Movement)
      .Field("goldVaText", &AddCoin::goldVaText);
  // The last key stays "Run" in the data although it is bound to SetRun.
  r.Register<ScaleChange>("ScaleChange")
      .Field("OutFrom", &ScaleChange::OutFrom)
      .Field("OutEnd", &ScaleChange::OutEnd)
      .Field("InFrom", &ScaleChange::InFrom)
      .Field("InEnd", &ScaleChange::InEnd)
      .Field("Run", &ScaleChange::SetRun);
  r.Register<SameClicked>("SameClicked").Field("BindingGameObject", &SameClicked::BindingGameObject);
  r.Register<NodeScript>("NodeScript")
      .Field("CurvePoint", &NodeScript::CurvePoint)
      .Field("StopPoint", &NodeScript::StopPoint)
      .Field("SmoothStopping", &NodeScript::SmoothStopping)
      .Field("StopTime", &NodeScript::StopTime)
      .Field("EntryDistance", &NodeScript::EntryDistance)
      .Field("ExitDistance", &NodeScript::ExitDistance)
      .Field("Speed", &NodeScript::Speed)
      .Field("BefNode", &NodeScript::BefNode)
      .Field("AftNode", &NodeScript::AftNode)
      .Field("CurveStartPoint", &NodeScript::CurveStartPoint)
      .Field("CurveEndPoint", &NodeScript::CurveEndPoint)
      .Field("Car", &NodeScript::Car);
  r.Register<CarPath>("CarPath")
      .Field("Nodes", &CarPath::Nodes)
      .Field("NodesProperties",
             [](CarPath& c, const nlohmann::json& v, engine::FieldContext& ctx) {
               engine::field::Expect(v.is_array(), "a list of {\"Node\", \"Speed\"}");
               // Cleared first, so reading the field again replaces the list instead of adding to
               // it.
               c.NodesProperties.clear();
               for (const auto& e : v) {
                 // Needed because contains() is simply false on anything but an object: a stray
                 // number in the list would otherwise become a blank entry without an error.
                 engine::field::Expect(e.is_object(), "{\"Node\": {\"ref\": PATH}, \"Speed\": number}");
                 // Either key may be left out, and that part then keeps what NodeListClass starts
                 // with; {"Speed": 4} sets a speed and leaves Node untouched. Entries keep the
                 // order of the data.
                 NodeListClass entry;
                 if (e.contains("Node")) entry.Node = engine::field::Convert<engine::Ref<engine::Node>>(e["Node"], ctx);
                 if (e.contains("Speed")) entry.Speed = engine::field::Convert<float>(e["Speed"], ctx);
                 c.NodesProperties.push_back(entry);
               }
             })
      .Field("RotationSpeed", &CarPath::RotationSpeed)
      .Field("NumberOfTurnPoints", &CarPath::NumberOfTurnPoints)
      .Field("NodeThreshold", &CarPath::NodeThreshold)
      .Field("Repeat", &CarPath::Repeat)
      .Field("ReverseDirections", &CarPath::ReverseDirections)
      .Field("SingleSpeedForAllNodes", &CarPath::SingleSpeedForAllNodes)
      .Field("SingleSpeed", &CarPath::SingleSpeed)
      .Field("NodeParent", &CarPath::NodeParent);
}
