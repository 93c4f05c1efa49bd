/*
 * Teaches the component registry to build the developer harness and the tutorial components from
 * scene data. Simple values bind straight to members, while the action lists of PM pass through
 * JSON readers: ReadParam and ReadActions lead down to ReadAction, which picks the concrete action
 * type by its "type" text. Input of the wrong shape leaves these readers as a FieldError. The
 * readers keep no state between calls apart from one constant table of action kinds.
 */
#include "features/TutorialComponentTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/SaveJson.h"
#include "features/GuideSeq1.h"
#include "features/NewUserGuideEx.h"
#include "features/PM.h"
#include "features/PMActionKinds.h"
#include "features/SimpleSequence.h"
#include "features/TextType.h"
#include "features/VideoController.h"
#include "features/VideoManage.h"
#include "platform/scene/ComponentRegistry.h"

namespace {

using engine::FieldContext;
using engine::FieldError;
using Json = nlohmann::json;

// The value is dumped to text and parsed again, because the savejson reader takes text and fills
// an existing object. T must be default constructible and derive from PMAction; its members hold
// their defaults until the read.
template <typename T>
std::shared_ptr<PMAction> ReadKind(const Json& v) {
  auto action = std::make_shared<T>();
  savejson::FromJson(v.dump(), *action);
  return action;
}

// A developer action in a scene file: {"type": KIND, FIELD: VALUE, ...}.
std::shared_ptr<PMAction> ReadAction(const Json& v) {
  using Reader = std::function<std::shared_ptr<PMAction>(const Json&)>;
  // Built on the first call and reused afterwards. The match is exact, including case, so a new
  // action type stays unknown to scene files until it has an entry here.
  static const std::map<std::string, Reader> kinds = {
      {"AutoTakeMainLineTaskReward", ReadKind<AutoTakeMainLineTaskReward>},
      {"BuildRest", ReadKind<BuildRest>},
      {"CallManyDelivery", ReadKind<CallManyDelivery>},
      {"CallManyQualityManAction", ReadKind<CallManyQualityManAction>},
      {"CameraFollowCancelAction", ReadKind<CameraFollowCancelAction>},
      {"LevelUpAction", ReadKind<LevelUpAction>},
      {"LogDataAction", ReadKind<LogDataAction>},
      {"SetCameraFollowAction", ReadKind<SetCameraFollowAction>},
      {"SetMoneyAction", ReadKind<SetMoneyAction>},
      {"ShowMoneyAction", ReadKind<ShowMoneyAction>},
      {"SignMerchant", ReadKind<SignMerchant>},
      {"ToggleDialogGirlAction", ReadKind<ToggleDialogGirlAction>},
      {"ToggleUIAction", ReadKind<ToggleUIAction>},
      {"UpCompanyInsideAction", ReadKind<UpCompanyInsideAction>},
      {"UpgradeDelivery", ReadKind<UpgradeDelivery>},
      {"UpgradeMerchant", ReadKind<UpgradeMerchant>},
      {"UpgradeRest", ReadKind<UpgradeRest>},
  };
  // The order of the tests matters: indexing a const JSON object with a missing key is not
  // allowed, so contains must come before the lookup.
  if (!v.is_object() || !v.contains("type") || !v["type"].is_string()) throw FieldError("expected {\"type\": ACTION, ...}");
  auto it = kinds.find(v["type"].get<std::string>());
  if (it == kinds.end()) throw FieldError("unknown developer action '" + v["type"].get<std::string>() + "'");
  // Parse errors are rethrown as field errors with the kind in front, so a bad value in a
  // LevelUpAction reads "LevelUpAction: ...".
  try {
    return it->second(v);
  } catch (const savejson::JsonError& e) {
    throw FieldError(it->first + ": " + e.what());
  }
}

// The list is returned only once its last entry has been read, so one bad entry discards it whole.
// An empty array gives an empty list.
std::vector<std::shared_ptr<PMAction>> ReadActions(const Json& v) {
  if (!v.is_array()) throw FieldError("expected a list of developer actions");
  std::vector<std::shared_ptr<PMAction>> out;
  for (const Json& a : v) out.push_back(ReadAction(a));
  return out;
}

// Only a missing key yields the fallback. A key that is present goes to Convert whatever it holds,
// null included.
template <typename V>
V Get(const Json& v, const char* key, FieldContext& ctx, V fallback) {
  return v.contains(key) ? engine::field::Convert<V>(v[key], ctx) : fallback;
}

// {"TimeSpanSec": N, "MaxRunTimeDay": N, "MaxRunTimeSecs": N, "_PMActionScript": {"Actions": [...]}}
PMActionParam ReadParam(const Json& v, FieldContext& ctx) {
  if (!v.is_object()) throw FieldError("expected a developer action parameter object");
  PMActionParam p;
  p.TimeSpanSec = Get<int>(v, "TimeSpanSec", ctx, 0);
  p.MaxRunTimeDay = Get<int>(v, "MaxRunTimeDay", ctx, 0);
  p.MaxRunTimeSecs = Get<int>(v, "MaxRunTimeSecs", ctx, 0);
  // A missing or null script leaves the pointer as it was constructed. An object without "Actions"
  // still creates a script, with no actions read into it, and a value that is not an object is an
  // error.
  if (v.contains("_PMActionScript") && !v["_PMActionScript"].is_null()) {
    const Json& s = v["_PMActionScript"];
    p._PMActionScript = std::make_shared<PMActionScript>();
    if (s.is_object() && s.contains("Actions")) p._PMActionScript->Actions = ReadActions(s["Actions"]);
    else if (!s.is_object()) throw FieldError("expected {\"Actions\": [...]}");
  }
  return p;
}

}  // namespace

void RegisterTutorialComponentTypes(engine::ComponentRegistry& r) {
  r.Register<PM>("PM")
      .Field("ordercount", &PM::ordercount)
      .Field("minOrder", &PM::minOrder)
      .Field("maxOrder", &PM::maxOrder)
      .Field("levaddmoney",
             [](PM& pm, const Json& v, FieldContext& ctx) {
               const std::string text = engine::field::Convert<std::string>(v, ctx);
               try {
                 // A parser exception is replaced by a FieldError, so a malformed amount is
                 // reported in the same way as other bad fields.
                 pm.levaddmoney = Money::FromString(text);
               } catch (const std::exception&) {
                 throw FieldError("expected a whole number as text");
               }
             })
      .Field("playerLevel", &PM::playerLevel)
      .Field("playday", &PM::playday)
      .Field("playdaytime", &PM::playdaytime)
      .Field("TimeScale", &PM::TimeScale)
      .Field("LastIndex", &PM::LastIndex)
      .Field("LastTimeSec", &PM::LastTimeSec)
      .Field("_PMActionParam",
             [](PM& pm, const Json& v, FieldContext& ctx) {
               if (!v.is_array()) throw FieldError("expected a list of developer action parameters");
               // Clearing first makes a second read replace the list instead of extending it.
               // Entries are then appended one by one, so if the third fails, the first two stay
               // in pm. InvokeActionList behaves differently: it is assigned only after
               // ReadActions has returned a complete list.
               pm._PMActionParam.clear();
               for (const Json& p : v) pm._PMActionParam.push_back(ReadParam(p, ctx));
             })
      .Field("InvokeActionList", [](PM& pm, const Json& v, FieldContext&) { pm.InvokeActionList = ReadActions(v); });

  r.Register<NewUserGuideEx>("NewUserGuideEx")
      .Field("CameraH", &NewUserGuideEx::CameraH)
      .Field("CameraRotX", &NewUserGuideEx::CameraRotX)
      .Field("btnEffectPrefab", &NewUserGuideEx::btnEffectPrefab)
      .Field("dialogPrefab", &NewUserGuideEx::dialogPrefab)
      .Field("videoPrefab", &NewUserGuideEx::videoPrefab)
      .Field("blockMaskPrefab", &NewUserGuideEx::blockMaskPrefab);
  r.Register<SimpleSequence>("SimpleSequence");
  r.Register<GuideSeq1>("GuideSeq1");
  r.Register<TextType>("TextType").Field("charsPerSeconds", &TextType::charsPerSeconds).Field("content", &TextType::content);
  r.Register<VideoController>("VideoController");
  r.Register<VideoManage>("VideoManage").Field("videoKind", &VideoManage::videoKind);
}
