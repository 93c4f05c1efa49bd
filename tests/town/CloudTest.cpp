// The cloud cover: regions stamped into the live mask in the frame their branch is built, the
// refusals, the developer keys and the starting clouds coming back; the preview grid.
#include <gtest/gtest.h>

#include <memory>

#include "platform/components/Renderers.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "tests/town/TownFixture.h"
#include "town/CloudMask.h"
#include "town/ShowBuilding.h"

namespace {

// An 8 x 2 mask: region 0 covers columns 0-3, region 1 columns 4-7 with column 4 half covered.
std::shared_ptr<engine::Texture> Region(int first, int last, std::uint8_t edge = 255) {
  auto t = std::make_shared<engine::Texture>(8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = first; x <= last; ++x) t->SetPixel(x, y, x == first ? edge : 255);
  return t;
}

class CloudTest : public TownTest {
protected:
  void SetUp() override {
    TownTest::SetUp();
    input = std::make_unique<engine::InputSystem>(engine);
    engine::Node* n = engine::Node::Create("云层");
    n->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
    cloud = n->AddComponent<CloudMask>();
    cloud->areaMasks = {Region(0, 3), Region(4, 7, 128)};
    cloud->orgMaskmap = std::make_shared<engine::Texture>(8, 2, 255);
    cloud->cloudMat = std::make_shared<engine::Material>("M_Cloud", engine::Shader::Find("Morvenfold/Cloud"));
    // A mask the size of the images keeps the pixels readable.
    cloud->maskMap = std::make_shared<engine::RenderTexture>(8, 2);
  }
  void TearDown() override {
    input.reset();
    TownTest::TearDown();
  }
  int At(int x) const { return cloud->maskMap->Pixel(x, 0); }
  void Key(const std::string& k) {
    input->Enqueue(engine::InputEvent::MakeKey(k, true));
    engine.Step(0.02f);
    input->Enqueue(engine::InputEvent::MakeKey(k, false));
  }

  std::unique_ptr<engine::InputSystem> input;
  CloudMask* cloud = nullptr;
};

TEST_F(CloudTest, BuildingAreaTwoClearsRegionZeroInThatFrame) {
  AddBuildRow(1, 100);
  AddBuildRow(2, 100);
  Rest* first = AddRest(1);
  Rest* second = AddRest(2);
  SetGold(1000);
  engine.Step(0.02f);
  EXPECT_EQ(cloud->cloudMat->GetTextureImage("_Maskmap"), cloud->maskMap);  // the surface draws the live mask
  EXPECT_TRUE(cloud->GetNode()->GetComponent<engine::MeshRenderer>()->Enabled());
  EXPECT_EQ(At(0), 255);

  ASSERT_TRUE(first->BuildRest());  // area 1 has no region
  engine.Step(0.02f);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x), 255) << x;

  ASSERT_TRUE(second->BuildRest());
  engine.Step(0.02f);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x), 0) << x;
  for (int x = 4; x < 8; ++x) EXPECT_EQ(At(x), 255) << x;
  EXPECT_TRUE(cloud->mapAreaOpen[0]);
  EXPECT_TRUE(cloud->mapAreaOpenPrepare.empty());
  EXPECT_EQ(engine::RenderTexture::TemporariesInUse(), 0);
}

TEST_F(CloudTest, ABranchBuiltBeforeTheLevelStartsIsStampedInTheFirstFrame) {
  AddRest(1, 1);
  AddRest(3, 2);  // region 1
  engine.Step(0.02f);
  EXPECT_EQ(At(0), 255);
  EXPECT_EQ(At(4), 127);  // the half-covered edge keeps half its cloud
  EXPECT_EQ(At(7), 0);
}

TEST_F(CloudTest, ARegionQueuedTwiceInAFrameIsStampedOnce) {
  engine.Step(0.02f);
  EXPECT_TRUE(cloud->SetAreaVisible(1));
  EXPECT_TRUE(cloud->SetAreaVisible(1));
  engine.Step(0.02f);
  EXPECT_EQ(At(4), 127);  // twice would leave a quarter
  EXPECT_EQ(cloud->mapAreaOpen.size(), 1u);
}

TEST_F(CloudTest, BadRegionsAndAnIncompleteSetUpAreRefused) {
  engine.Step(0.02f);
  cloud->areaMasks.push_back(nullptr);  // region 2 without an image
  for (int region : {-1, -100, 2, 3, 12}) EXPECT_FALSE(cloud->SetAreaVisible(region)) << region;
  engine.Step(0.02f);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x), 255) << x;

  cloud->cloudMat.reset();
  EXPECT_FALSE(cloud->CheckParas());
  EXPECT_FALSE(cloud->SetAreaVisible(0));
  cloud->RecoverMask();  // leaves the mask as it is
  engine.Step(0.02f);
  EXPECT_EQ(At(0), 255);
  EXPECT_TRUE(cloud->mapAreaOpen.empty());
}

TEST_F(CloudTest, DeveloperKeysOpenRegionsAndPageDownBringsTheStartBack) {
  engine.Step(0.02f);
  Key("F2");  // region 1, stamped in the next frame
  engine.Step(0.02f);
  EXPECT_EQ(At(7), 0);
  Key("F1");
  engine.Step(0.02f);
  EXPECT_EQ(At(0), 0);
  Key("F12");  // no such region
  engine.Step(0.02f);

  Key("PageDown");
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x), 255) << x;
  EXPECT_TRUE(cloud->mapAreaOpen.empty());
  engine.Step(0.02f);
  EXPECT_EQ(At(0), 255);  // a region opens again only when queued anew
  EXPECT_TRUE(cloud->SetAreaVisible(0));
  engine.Step(0.02f);
  EXPECT_EQ(At(0), 0);
}

TEST_F(CloudTest, AMaskMadeWhenCreatedIsTheFullSizeOneChannelTexture) {
  engine::Node* n = engine::Node::Create("云层2");
  auto* made = n->AddComponent<CloudMask>();
  ASSERT_TRUE(made->maskMap);
  EXPECT_EQ(made->maskMap->Width(), 256);
  EXPECT_EQ(made->maskMap->Height(), 256);
  EXPECT_EQ(made->maskMap->Depth(), 0);
  ASSERT_TRUE(made->maskMat);
  EXPECT_EQ(made->maskMat->GetShader()->Name(), CloudMask::kStampShader);
  EXPECT_FALSE(made->SetAreaVisible(0));  // no material, start mask or area masks
}

struct GridCase {
  int child;
  engine::Vector3 pos;
};

TEST_F(TownTest, ShowBuildingLaysChildrenOnItsGrid) {
  engine::Node* root = engine::Node::Create("Buildings");
  root->SetPosition({5, 1, 5});
  for (int i = 0; i < 14; ++i) engine::Node::Create("b" + std::to_string(i))->SetParent(root);
  root->AddComponent<ShowBuilding>();
  engine::LogCapture log;
  engine.Step(0.02f);
  const GridCase cases[] = {{0, {0, 0, 0}}, {9, {270, 0, 0}}, {10, {0, 0, 30}}, {13, {90, 0, 30}}};
  for (const GridCase& c : cases) {
    const engine::Vector3 p = root->GetChild(c.child)->Position();
    EXPECT_NEAR(p.x, c.pos.x, 1e-4) << c.child;
    EXPECT_NEAR(p.y, c.pos.y, 1e-4) << c.child;
    EXPECT_NEAR(p.z, c.pos.z, 1e-4) << c.child;
  }
  EXPECT_EQ(log.Count("i=13,pos=(90.0, 0.0, 30.0), b13"), 1u);
}

}  // namespace
