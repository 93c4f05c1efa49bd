// Components that only a scene or template places must be known to the scene files by name.
#include <gtest/gtest.h>

#include <functional>

#include "delivery/DeliverPack.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/RmComponent.h"
#include "foundation/TcpClient.h"
#include "foundation/ui/SimpleUI.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFile.h"

TEST(BootComponentTypes, SceneOnlyComponentsCanBePlacedByAScene) {
  engine::ComponentRegistry registry;
  // Platform types go in first, then the game's. The parser below is handed this registry, so it
  // knows a component name once one of these two calls has entered it.
  engine::RegisterPlatformComponents(registry);
  RegisterBootComponentTypes(registry);
  // Each case pairs the name written in the scene text with a typed lookup on the built node, so a
  // name registered for the wrong class fails too.
  struct Case {
    const char* type;
    std::function<bool(engine::Node*)> placed;
  } cases[] = {
      {"TcpClient", [](engine::Node* n) { return n->GetComponent<TcpClient>() != nullptr; }},
      {"RmComponent", [](engine::Node* n) { return n->GetComponent<Assets::Scripts::TestCase::RmComponent>() != nullptr; }},
      {"WidgetSwitcher", [](engine::Node* n) { return n->GetComponent<SimpleUI_Kv::WidgetSwitcher>() != nullptr; }},
      {"DeliverPack", [](engine::Node* n) { return n->GetComponent<DeliverPack>() != nullptr; }},
  };
  engine::Engine engine;
  engine.SetActiveScene(engine.CreateScene("placed"));
  for (const Case& c : cases) {
    // The type name is spliced between two raw strings; for TcpClient the component entry reads
    // {"type": "TcpClient"}.
    const std::string text = std::string(R"({"format": "morvenfold-scene", "version": 1, "objects": [
      {"name": "Holder", "components": [{"type": ")") + c.type + R"("}]}]})";
    std::string error;
    auto doc = engine::SceneDocument::Parse(text, c.type, engine::SceneDocument::Kind::Scene, registry, error);
    ASSERT_TRUE(doc) << c.type << ": " << error;
    auto roots = doc->Build(engine, engine.ActiveScene());
    // roots.front() is read next, so an empty build has to stop the test here.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(c.placed(roots.front())) << c.type;
    engine.DestroyImmediate(roots.front());
  }
}
