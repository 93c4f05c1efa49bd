#pragma once
// A fresh "shipin" loaded by the game's own boot, for the developer tools' tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "headquarters/Company.h"
#include "tests/delivery/EndToEndWorld.h"

class PMTownFixture : public ::testing::Test {
protected:
  void SetUp() override {
    world = std::make_unique<EndToEndWorld>("pm_town", 1.0f / 30.0f);
    ASSERT_TRUE(world->Boot());
    company = Company::Instance();
  }
  void TearDown() override { world.reset(); }

  std::unique_ptr<EndToEndWorld> world;
  Company* company = nullptr;
};
