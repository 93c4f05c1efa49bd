/*
 * Builds animation controllers from JSON and answers which clip stands in for another. Load reads
 * an asset and either parses it as a full controller or, when it names a base, loads that first
 * and lays clip replacements over it. The small readers at the top throw through Fail on malformed
 * data; Load catches this, logs it and returns null, so a half-built controller is never handed
 * out. Transitions and conditions refer to states and parameters by index, which is why Parse
 * reads those two lists before the transitions.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// A JSON null counts as a missing key. A value of the wrong type fails even when the key is
// optional.
std::string Str(const nlohmann::json& o, const char* key, bool required = true) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) {
    if (required) Fail(std::string("missing \"") + key + "\"");
    return {};
  }
  if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

float Num(const nlohmann::json& o, const char* key, float fallback) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  // Lets a bool parameter give its default as true or false; it becomes 1 or 0, the form in which
  // the animator stores bools.
  if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
  if (!it->is_number()) Fail(std::string("\"") + key + "\" must be a number");
  return it->get<float>();
}

bool Flag(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return false;
  if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

const nlohmann::json& List(const nlohmann::json& o, const char* key) {
  // Static because the function returns a reference, which must outlive the call. In the other
  // case the result points into o and is valid as long as o is.
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return empty;
  if (!it->is_array()) Fail(std::string("\"") + key + "\" must be a list");
  return *it;
}

// A clip from {"name"|"clip", "length", "loop", "events"}.
ClipPtr ReadClip(const nlohmann::json& o, const char* nameKey) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = Str(o, nameKey);
  // A missing length gives 0, which the animator treats as a clip that has already ended.
  clip->length = Num(o, "length", 0);
  if (clip->length < 0) Fail("clip '" + clip->name + "' has a negative length");
  clip->loop = Flag(o, "loop");
  for (const auto& e : List(o, "events")) {
    if (!e.is_object()) Fail("an event must be an object");
    AnimationEvent ev{Num(e, "time", 0), Str(e, "method")};
    if (ev.time < 0) Fail("event '" + ev.functionName + "' has a negative time");
    clip->events.push_back(std::move(ev));
  }
  // A stable sort keeps events with equal times in file order, and that is the order in which they
  // are told.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

AnimatorParameterType ParameterType(const std::string& s) {
  static const std::map<std::string, AnimatorParameterType> names = {{"trigger", AnimatorParameterType::Trigger},
                                                                     {"bool", AnimatorParameterType::Bool},
                                                                     {"int", AnimatorParameterType::Int},
                                                                     {"float", AnimatorParameterType::Float}};
  auto it = names.find(s);
  if (it == names.end()) Fail("unknown parameter type '" + s + "'");
  return it->second;
}

// The names are matched exactly, including case.
ConditionMode Mode(const std::string& s) {
  static const std::map<std::string, ConditionMode> names = {
      {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less},       {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};
  auto it = names.find(s);
  if (it == names.end()) Fail("unknown condition mode '" + s + "'");
  return it->second;
}

// First clip of each name, in order.
std::vector<ClipPtr> Distinct(const std::vector<ClipPtr>& clips) {
  std::vector<ClipPtr> out;
  // States without a clip arrive as null and are left out.
  for (const ClipPtr& c : clips)
    if (c && std::none_of(out.begin(), out.end(), [&](const ClipPtr& o) { return o->name == c->name; }))
      out.push_back(c);
  return out;
}

}  // namespace

// Throws on malformed data, so a direct caller has to catch; Load does so for assets.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const nlohmann::json& doc, std::string name) {
  if (!doc.is_object()) Fail("a controller must be an object");
  auto c = std::make_shared<AnimatorController>();
  c->SetName(std::move(name));
  std::map<std::string, ClipPtr> clips;  // states sharing a clip name share its first definition
  for (const auto& s : List(doc, "states")) {
    if (!s.is_object()) Fail("a state must be an object");
    AnimatorState state{Str(s, "name"), nullptr};
    if (c->FindState(state.name) >= 0) Fail("duplicate state '" + state.name + "'");
    if (s.contains("clip") && !s["clip"].is_null()) {
      ClipPtr clip = ReadClip(s, "clip");
      // emplace keeps an existing entry. If two states name the clip walk with lengths 1 and 2,
      // both play the one of length 1; the second is still read, so errors in it fail the load.
      auto [it, fresh] = clips.emplace(clip->name, clip);
      state.clip = it->second;
    }
    c->states_.push_back(std::move(state));
  }
  if (c->states_.empty()) Fail("a controller needs at least one state");
  std::string def = Str(doc, "defaultState", false);
  // Without a default the first state is used; a name that matches no state gives -1 and fails
  // below.
  c->defaultState_ = def.empty() ? 0 : c->FindState(def);
  if (c->defaultState_ < 0) Fail("unknown default state '" + def + "'");

  for (const auto& p : List(doc, "parameters")) {
    if (!p.is_object()) Fail("a parameter must be an object");
    AnimatorParameter param{Str(p, "name"), ParameterType(Str(p, "type")), Num(p, "default", 0)};
    if (c->FindParameter(param.name) >= 0) Fail("duplicate parameter '" + param.name + "'");
    c->parameters_.push_back(std::move(param));
  }

  for (const auto& t : List(doc, "transitions")) {
    if (!t.is_object()) Fail("a transition must be an object");
    AnimatorTransition tr;
    std::string from = Str(t, "from"), to = Str(t, "to");
    // Any is a reserved word for a transition open to all states and is stored as -1. FindState
    // also returns -1 for an unknown name, so the next line has to look at the text again.
    tr.from = from == "Any" ? -1 : c->FindState(from);
    if (from != "Any" && tr.from < 0) Fail("transition from unknown state '" + from + "'");
    tr.to = c->FindState(to);
    if (tr.to < 0) Fail("transition to unknown state '" + to + "'");
    for (const auto& k : List(t, "conditions")) {
      if (!k.is_object()) Fail("a condition must be an object");
      AnimatorCondition cond{Str(k, "parameter"), ConditionMode::If, Num(k, "threshold", 0)};
      std::string mode = Str(k, "mode", false);
      if (!mode.empty()) cond.mode = Mode(mode);
      // The index is kept so that the animator can test a condition without searching by name.
      cond.index = c->FindParameter(cond.parameter);
      if (cond.index < 0) Fail("condition on unknown parameter '" + cond.parameter + "'");
      tr.conditions.push_back(std::move(cond));
    }
    if (t.contains("exitTime") && !t["exitTime"].is_null()) {
      tr.hasExitTime = true;
      tr.exitTime = Num(t, "exitTime", 1);
    }
    // With neither conditions nor an exit time it would fire every frame: it leaves at the clip's end.
    if (tr.conditions.empty() && !tr.hasExitTime) tr.hasExitTime = true;
    c->transitions_.push_back(std::move(tr));
  }

  // Works out for each state which transitions to try and in what order: those from Any first,
  // then the state's own, both in file order. With 0 from A to B, 1 from Any to C and 2 from A to
  // C, the list for A is 1, 0, 2.
  c->transitionsFrom_.resize(c->states_.size());
  for (std::size_t s = 0; s < c->states_.size(); ++s) {
    const int state = static_cast<int>(s);
    std::vector<int>& order = c->transitionsFrom_[s];
    for (std::size_t i = 0; i < c->transitions_.size(); ++i) {
      const AnimatorTransition& t = c->transitions_[i];
      // An Any transition without conditions is left out for its own target, which would otherwise
      // restart itself whenever the exit time came. With conditions it stays, so a trigger can
      // restart the state.
      if (t.from == -1 && !(t.to == state && t.conditions.empty())) order.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < c->transitions_.size(); ++i)
      if (c->transitions_[i].from == state) order.push_back(static_cast<int>(i));
  }
  return c;
}

std::vector<ClipPtr> AnimatorController::AnimationClips() const {
  std::vector<ClipPtr> all;
  for (const AnimatorState& s : states_) all.push_back(s.clip);
  return Distinct(all);
}

// Returns -1 when there is no match. Parse also calls this while the list is still growing, to
// find duplicates.
int AnimatorController::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorOverrideController::AnimatorOverrideController(ControllerPtr base) : base_(std::move(base)) {
  if (!base_) return;
  SetName(base_->Name());
  // One entry for each clip the base reports, with null meaning not replaced. If the base is
  // itself an override, these are the clips after its replacements, so this layer is keyed by
  // their names.
  for (const ClipPtr& c : base_->AnimationClips()) overrides_.emplace_back(c, nullptr);
}

// Null means either an unknown name or a clip with no replacement; Resolve treats both alike.
ClipPtr AnimatorOverrideController::Get(const std::string& originalName) const {
  for (const auto& [original, replacement] : overrides_)
    if (original->name == originalName) return replacement;
  return nullptr;
}

// A null clip takes the replacement away again. A name without an entry is ignored, with no
// message.
void AnimatorOverrideController::Set(const std::string& originalName, ClipPtr clip) {
  for (auto& [original, replacement] : overrides_)
    if (original->name == originalName) {
      replacement = std::move(clip);
      // Animators cache their resolved clip, so a change has to be announced or they would go on
      // playing the old one.
      ResolveChanged();
      return;
    }
}

std::vector<ClipPtr> AnimatorOverrideController::AnimationClips() const {
  std::vector<ClipPtr> all;
  for (const auto& [original, replacement] : overrides_) all.push_back(replacement ? replacement : original);
  return all;
}

ClipPtr AnimatorOverrideController::Resolve(const ClipPtr& clip) const {
  // The base is asked first, so layers apply from the inside out: if it turns walk into run and
  // this layer replaces run with sprint, walk ends as sprint.
  ClipPtr inner = base_ ? base_->Resolve(clip) : clip;
  if (!inner) return inner;
  ClipPtr over = Get(inner->name);
  return over ? over : inner;
}

namespace {

ControllerPtr Load(const std::string& assetPath, int depth) {
  std::string error;
  auto asset = Assets::Global().Load(assetPath, AssetType::Controller, &error);
  if (!asset) {
    Log::Error("Animator controller '" + assetPath + "' not loaded: " + error);
    return nullptr;
  }
  // The text is copied out before the release, after which the asset is not used.
  std::string text = asset->Text();
  Assets::Global().Release(assetPath, AssetType::Controller);
  // Errors from the JSON library and from Fail both derive from std::exception, so the one handler
  // below covers them.
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
    if (doc.is_object() && doc.contains("base")) {
      std::string base = Str(doc, "base");
      // Bases naming each other would never end.
      if (depth >= 8) Fail("override controllers nested too deep");
      // The depth starts at 0, so eight override layers over a plain controller still load and a
      // ninth fails.
      ControllerPtr inner = Load(base, depth + 1);
      // The inner load has already logged its own reason; failing here adds a message for this
      // layer and makes it null as well.
      if (!inner) Fail("base controller '" + base + "' not loaded");
      auto over = std::make_shared<AnimatorOverrideController>(inner);
      std::string name = Str(doc, "name", false);
      over->SetName(name.empty() ? assetPath : name);
      for (const auto& o : List(doc, "overrides")) {
        if (!o.is_object()) Fail("an override must be an object");
        std::string original = Str(o, "original");
        // Set would ignore an unknown name, so it is checked here and a misspelt override fails
        // the load.
        if (std::none_of(over->Overrides().begin(), over->Overrides().end(),
                                                [&](const auto& p) { return p.first->name == original; }))
          Fail("override of unknown clip '" + original + "'");
        over->Set(original, ReadClip(o, "clip"));
      }
      return over;
    }
    // A document that is not an object has no name to read; it goes on to Parse, which rejects it.
    std::string name = doc.is_object() ? Str(doc, "name", false) : std::string();
    return AnimatorController::Parse(doc, name.empty() ? assetPath : name);
  } catch (const std::exception& e) {
    Log::Error("Animator controller '" + assetPath + "' is malformed: " + e.what());
    return nullptr;
  }
}

}  // namespace

ControllerPtr LoadController(const std::string& assetPath) { return Load(assetPath, 0); }

}  // namespace engine
