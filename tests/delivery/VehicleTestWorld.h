#pragma once
// A headless world for the rider's vehicles, looks and animation: engine on virtual clocks, the
// repository's assets, a scene loader and the delivery component types.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "delivery/DeliveryComponentTypes.h"
#include "delivery/DeliveryRider.h"
#include "foundation/ResLoadManager.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

class VehicleWorld : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    RegisterDeliveryComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
  }
  void TearDown() override {
    loader.reset();
    engine::Assets::Global().Clear();
  }

  // The rider template, its rider component switched off so that only the code under test runs.
  engine::Node* MakeRider(::Quality quality = ::Quality::Normal) {
    auto tpl = ResLoadManager::Instance()->GetPrefab("Prefabs/Role/DeliveryRider");
    if (!tpl) {
      ADD_FAILURE() << "no rider template";
      return nullptr;
    }
    engine::Node* rider = loader->Instantiate(*tpl);
    if (auto* man = rider->GetComponent<DeliveryRider>()) {
      man->SetEnabled(false);
      man->quality = quality;
    }
    return rider;
  }

  void Run(float seconds, float dt = 0.02f) {
    for (float t = 0; t + dt * 0.5f < seconds; t += dt) engine.Step(dt);
  }

  engine::Engine engine;
  std::unique_ptr<engine::SceneLoader> loader;
};
