// Scene and template files. The game's own component types are not linked here: each type name and
// field found in the shipped scenes and templates is registered as an inert stand-in, so inputs grown
// from real files get past the type check into the field conversions and the build.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFile.h"

namespace {

class Inert : public engine::Component {};

engine::ComponentRegistry* registry = nullptr;
engine::Engine* world = nullptr;

// Walks an object and its children, adding to types as it goes. Fields merge across objects and
// files: a type seen once with field a and elsewhere with field b ends up with both.
void Collect(const nlohmann::json& object, std::map<std::string, std::set<std::string>>& types) {
  if (!object.is_object()) return;
  if (auto it = object.find("components"); it != object.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      auto& fields = types[c["type"].get<std::string>()];
      for (const auto& [key, value] : c.items()) {
        if (key != "type" && key != "enabled") fields.insert(key);
      }
    }
  }
  if (auto it = object.find("children"); it != object.end() && it->is_array()) {
    for (const auto& child : *it) Collect(child, types);
  }
}

void RegisterShippedTypes() {
  std::map<std::string, std::set<std::string>> types;
  const std::filesystem::path assets = std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets";
  std::error_code ec;
  // The error_code overloads end the walk on a missing or unreadable folder instead of throwing;
  // the types gathered up to then are still registered.
  for (auto it = std::filesystem::recursive_directory_iterator(assets, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto ext = it->path().extension();
    if (ext != ".scene" && ext != ".prefab") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, broken JSON comes back as a discarded value and the file is
    // skipped.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) continue;
    if (doc.contains("objects") && doc["objects"].is_array()) {
      for (const auto& o : doc["objects"]) Collect(o, types);
    }
    if (doc.contains("root")) Collect(doc["root"], types);
  }
  for (const auto& [name, fields] : types) {
    // Types the platform registered keep their real fields, so RegisterPlatformComponents has to
    // run before this.
    if (registry->Contains(name)) continue;
    auto builder = registry->Register<Inert>(name);
    for (const auto& field : fields) {
      builder.Field(field, std::function<void(Inert&, const nlohmann::json&, engine::FieldContext&)>(
                               [](Inert&, const nlohmann::json&, engine::FieldContext&) {}));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);  // refusals are answers, not findings
  // Both objects are made once and kept for the whole process, so inputs do not pay for the folder
  // walk again.
  registry = new engine::ComponentRegistry();
  engine::RegisterPlatformComponents(*registry);
  RegisterShippedTypes();
  world = new engine::Engine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The same bytes are tried as a scene and as a template, and a refusal as one kind still lets
  // the other run.
  for (auto kind : {engine::SceneDocument::Kind::Scene, engine::SceneDocument::Kind::Template}) {
    std::string error;
    auto doc = engine::SceneDocument::Parse(text, "fuzz", kind, *registry, error);
    if (!doc) continue;
    engine::Scene* scene = world->CreateScene("fuzz");
    try {
      doc->Build(*world, scene);
    } catch (const std::exception&) {
    }
    // The unload and the step stand outside the try, so they run after a failed build too. The
    // world is shared by all inputs, and a half-built scene left in it would carry over into the
    // next one.
    world->UnloadScene(scene);
    world->Step(0.02f);
  }
  return 0;
}
