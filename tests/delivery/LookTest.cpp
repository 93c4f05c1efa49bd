// Rider looks: the model each quality wears, the box and trails of the star looks, the hero table,
// and the outfit and trail colours.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "VehicleTestWorld.h"
#include "delivery/Carrier.h"
#include "delivery/DeliveryPageController.h"
#include "delivery/ManBag.h"
#include "delivery/ManColor.h"
#include "delivery/ManTrail.h"
#include "delivery/ResourceHeroConfig.h"
#include "delivery/RiderAppearance.h"
#include "platform/components/Renderers.h"
#include "platform/core/Log.h"

namespace {

// Looks at direct children only. The comparison adds 1 or 0, so the result tells a swapped model
// (1) from one placed beside the old (2), which a lookup by name could not.
std::size_t ChildrenNamed(engine::Node* n, const std::string& name) {
  std::size_t count = 0;
  for (engine::Node* c : n->Children()) count += c->Name() == name;
  return count;
}

// Renderers report a material by its full path under the load manager's root, so expected values
// need the same prefix.
std::string MatPath(const std::string& path) { return std::string(ResLoadManager::kRoot) + path; }

}  // namespace

using Look = VehicleWorld;

TEST_F(Look, ALegendFemaleRiderWearsTheFemaleStarWithBoxAtTheNeckAndTwoTrailEffects) {
  engine::Node* rider = MakeRider(::Quality::Legend);
  DeliveryRider* man = rider->GetComponent<DeliveryRider>();
  LegendFemaleRiderImpl look(man);
  // Opened before the model is made and read on the last line, so an error logged by any step in
  // between, the jet pack's creation included, fails the test.
  engine::LogCapture log;
  engine::Node* model = look.ModelMake();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->Name(), "S_Waimaiyuan");
  EXPECT_EQ(model->Parent(), rider);
  EXPECT_EQ(ChildrenNamed(rider, "S_Waimaiyuan"), 1u) << "the standard model is gone at once";
  // The star model carries the same node name as the standard one, S_Waimaiyuan, so only its mesh
  // child shows which of the two is worn.
  EXPECT_TRUE(model->Find("NvMingXing")) << "the female star's own mesh";
  EXPECT_EQ(model->Find("Waimaiyuan"), nullptr);
  EXPECT_EQ(model->LocalPosition(), engine::Vector3::Zero());

  look.AttachBox(model);
  engine::Node* box = rider->Find(Carrier::kBackBoxPath);
  ASSERT_TRUE(box);
  // The neck is looked up from the rider and not from the model, because the bone path starts at
  // the rider and runs through the model's name. A model under another name would break each such
  // path.
  EXPECT_EQ(box->Parent(), rider->Find(RiderBones::kRiderNeck));
  EXPECT_EQ(box->LocalPosition(), LegendRiderImpl::kBoxPosition);

  auto trails = look.AttachTrail();
  // This has to stop the test on failure, since the lines below index both entries. The order is
  // fixed too: body first, then hat.
  ASSERT_EQ(trails.size(), 2u);
  EXPECT_EQ(trails[0]->GetNode(), rider->Find(RiderBones::kBodyTrail));
  EXPECT_EQ(trails[1]->GetNode(), rider->Find(RiderBones::kHatTrail));
  for (auto& t : trails) {
    EXPECT_FALSE(t->TagAddList.empty());
    EXPECT_FALSE(t->TagAlphaList.empty());
  }
  // Each trail has its own drop below its bone, 0.11 for the body and 0.32 for the hat. The extra
  // parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(trails[0]->GetNode()->LocalPosition(), (engine::Vector3{0, -0.11f, 0}));
  EXPECT_EQ(trails[1]->GetNode()->LocalPosition(), (engine::Vector3{0, -0.32f, 0}));

  // The jet pack and its box rule find the neck on the star model too.
  auto pack = CarrierFactory::Create(rider, ::Vehicle::flymachine);
  // The jet pack hangs on the same bone as the box. Making it shrinks the box to zero scale and
  // leaves the node alive, so the box pointer taken earlier can still be read on the next line.
  EXPECT_EQ(pack->gameObject->Parent(), rider->Find(RiderBones::kRiderNeck));
  EXPECT_EQ(box->LocalScale(), engine::Vector3::Zero());
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(Look, EachLookWearsItsModel) {
  struct Case {
    const char* what;
    // A factory and not a finished look, because each look is bound to a rider and every pass of
    // the loop makes a new one.
    std::function<std::unique_ptr<IRiderAppearanceAble>(DeliveryRider*)> make;
    const char* mesh;  // a child of the model that only this model has
  };
  const Case cases[] = {
      {"normal", [](DeliveryRider* r) { return std::make_unique<NormalRider>(r); }, "Waimaiyuan"},
      {"legend male", [](DeliveryRider* r) { return std::make_unique<LegendRiderImpl>(r); }, "NanMingXing"},
      {"legend female", [](DeliveryRider* r) { return std::make_unique<LegendFemaleRiderImpl>(r); }, "NvMingXing"},
      {"hero", [](DeliveryRider* r) { return std::make_unique<HeroRiderImpl>(r, "星辰"); }, "XingChen"},
      {"hero without a row", [](DeliveryRider* r) { return std::make_unique<HeroRiderImpl>(r, "无名"); }, "Waimaiyuan"},
      {"figure normal", [](DeliveryRider* r) { return std::make_unique<NormalCharacter>(r->GetNode()); }, "Waimaiyuan"},
      {"figure legend male", [](DeliveryRider* r) { return std::make_unique<LegendCharacter>(r->GetNode()); },
       "NanMingXing"},
      {"figure legend female",
       [](DeliveryRider* r) { return std::make_unique<LegendFemaleCharacter>(r->GetNode()); }, "NvMingXing"},
      {"figure hero", [](DeliveryRider* r) { return std::make_unique<HeroCharacter>(r->GetNode(), "苍穹"); },
       "CangQiong"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ModelMake replaces the rider's model, so a rider used by an earlier case would no longer
    // start from the template.
    engine::Node* rider = MakeRider();
    engine::LogCapture log;
    auto look = c.make(rider->GetComponent<DeliveryRider>());
    engine::Node* model = look->ModelMake();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Name(), "S_Waimaiyuan");
    EXPECT_TRUE(model->Find(c.mesh));
    EXPECT_EQ(ChildrenNamed(rider, "S_Waimaiyuan"), 1u);
    // A hero name without a row falls back to the standard model and logs exactly one error. Every
    // other case has to stay silent.
    EXPECT_EQ(log.ErrorCount(), std::string(c.what) == "hero without a row" ? 1u : 0u);
    // With a start position of 0, rfind can match only at index 0, so this asks whether the name
    // begins with "figure".
    if (std::string(c.what).rfind("figure", 0) == 0) {
      // A figure's look is its model only.
      look->AttachBox(model);
      EXPECT_TRUE(look->AttachTrail().empty());
      // Among the figures only the normal one has the body trail bone, which came with its model.
      // A star or hero figure that had gained one through AttachTrail would fail here.
      EXPECT_EQ(rider->Find(RiderBones::kBodyTrail) != nullptr, std::string(c.what) == "figure normal");
    }
    // Destroyed at once and not at the frame's end, as no frame is stepped in this loop and the
    // riders would otherwise pile up.
    engine::DestroyImmediate(rider);
  }
}

TEST_F(Look, NormalLookKeepsTheTemplateBoxAndColoursItsTwoTrails) {
  engine::Node* rider = MakeRider();
  NormalRider look(rider->GetComponent<DeliveryRider>());
  engine::Node* model = look.ModelMake();
  look.AttachBox(model);
  // Counts the children of the neck by going through the box to its parent. A look that hung a box
  // of its own there would make it 4.
  EXPECT_EQ(model->Find(std::string(RiderBones::kNeck) + "/S_Waimaixiang")->Parent()->ChildCount(), 3u)
      << "no box added: head, body trail and the template's box";
  auto trails = look.AttachTrail();
  ASSERT_EQ(trails.size(), 2u);
  EXPECT_EQ(trails[0]->GetNode()->Name(), "Ttail_Body");
  EXPECT_EQ(trails[1]->GetNode()->Name(), "Ttail_Hat");
  trails[1]->Change(::Quality::Rare);
  for (auto& r : trails[1]->TagAddList) EXPECT_EQ(r->Material(), MatPath("Effect/Mat/M_Trail_Purple_Add"));
}

TEST_F(Look, TrailChangeColoursAddAndAlphaRenderersByQualityAndIgnoresOthers) {
  engine::Node* trail = engine.CreateNode("trail");
  // Makes a child whose name decides how ManTrail sorts it. Each starts with the material "own",
  // so one that was left alone can be recognised later.
  auto renderer = [&](const char* name) {
    engine::Node* n = engine.CreateNode(name);
    n->SetParent(trail, false);
    auto* r = n->AddComponent<engine::TrailRenderer>();
    r->SetMaterial("own");
    return r;
  };
  auto* add = renderer("Wheel_Add");
  auto* alpha = renderer("Wheel_Alpha");
  auto* plain = renderer("Smoke");
  // Holds both tags, so it shows which one is tested first.
  auto* both = renderer("Add_Alpha");
  engine::Node* hidden = engine.CreateNode("Hidden_Add");
  hidden->SetParent(trail, false);
  // Switched off before ManTrail is added, because the lists are gathered at that moment.
  hidden->SetActive(false);
  auto* off = hidden->AddComponent<engine::TrailRenderer>();
  // Added after all the renderers are in place. Its lists are filled on creation and a second load
  // does not refill them, so a renderer added later would be missed.
  auto* colours = trail->AddComponent<ManTrail>();
  // The two are Wheel_Add and Add_Alpha. Hidden_Add would be the third if inactive objects
  // counted.
  EXPECT_EQ(colours->TagAddList.size(), 2u) << "loaded when created; an inactive object is left out";

  struct Case {
    ::Quality q;
    const char* add;
    const char* alpha;
  };
  // Two rows break the pattern: Normal puts an Alpha material on the Add renderers as well, and
  // Hero shares the gold pair of Legend.
  const Case cases[] = {{::Quality::Normal, "M_Trail_Waite_Alpha", "M_Trail_Waite_Alpha"},
                        {::Quality::Advanced, "M_Trail_Blue_Add", "M_Trail_Blue_Alpha"},
                        {::Quality::Rare, "M_Trail_Purple_Add", "M_Trail_Purple_Alpha"},
                        {::Quality::Legend, "M_Trail_Gold_Add", "M_Trail_Gold_Alpha"},
                        {::Quality::Hero, "M_Trail_Gold_Add", "M_Trail_Gold_Alpha"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.q));
    colours->Change(c.q);
    EXPECT_EQ(add->Material(), MatPath(std::string("Effect/Mat/") + c.add));
    EXPECT_EQ(both->Material(), add->Material()) << "\"Add\" wins over \"Alpha\"";
    EXPECT_EQ(alpha->Material(), MatPath(std::string("Effect/Mat/") + c.alpha));
    EXPECT_EQ(plain->Material(), "own");
    // This renderer was never given "own" and is in neither list, so no Change may reach it.
    EXPECT_EQ(off->Material(), "");
  }
  // A load that collected again would append the same two renderers and give 4.
  colours->ConstructLoad();
  EXPECT_EQ(colours->TagAddList.size(), 2u) << "a second load does nothing";
}

TEST_F(Look, OutfitTakesTheRiderQualityOneFrameAfterStart) {
  struct Case {
    ::Quality q;
    const char* slot;  // the hat and head material; empty: the template's stays
  };
  // Legend and Hero have no outfit material of their own here, so for them the test expects
  // nothing to change.
  const Case cases[] = {{::Quality::Normal, "waimaiyuan_chuji"},
                        {::Quality::Advanced, "waimaiyuan_gaoji"},
                        {::Quality::Rare, "waimaiyuan_xiyou"},
                        {::Quality::Legend, ""},
                        {::Quality::Hero, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.q));
    engine::Node* rider = MakeRider(c.q);
    engine::Node* model = rider->Find("S_Waimaiyuan");
    // No look is applied in this test, so even a Legend or Hero rider still has the template's
    // model with the Waimaiyuan mesh.
    auto* skin = model->Find("Waimaiyuan")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    // A copy, not a reference, so that it still holds the old list after the outfit has changed.
    const std::vector<std::string> before = skin->Materials();
    ASSERT_EQ(before.size(), 4u);
    auto* colour = model->AddComponent<ManColor>();
    engine.Step(0.02f);  // Start, then the wait of one frame
    EXPECT_EQ(skin->Materials(), before);
    // The second step ends the wait. Only now does the component hold the rider's quality and swap
    // the materials, which is why the check above expects the old list after the first step.
    engine.Step(0.02f);
    EXPECT_EQ(colour->quality, c.q);
    std::vector<std::string> want = before;
    // True when the slot text is not empty. Of the four materials, 2 and 3 both take the new path
    // while 0 and 1 keep the template's.
    if (*c.slot) {
      want[2] = want[3] = MatPath(std::string("Prefabs/Role/Waimaiyuan/Materials/") + c.slot + ".mat");
      EXPECT_EQ(colour->MatTable["Waimaiyuan"], want[2]);
    } else {
      // Without an outfit the table entry under the mesh's name stays at the mesh's first
      // material.
      EXPECT_EQ(colour->MatTable["Waimaiyuan"], before[0]);
    }
    EXPECT_EQ(skin->Materials(), want);
    engine::DestroyImmediate(rider);
  }
}

// Reads the card files of the source tree itself and not bound test sheets, so a hero card added
// to a town without a row in the hero table fails here.
TEST_F(Look, EveryHeroCardOfEveryTownHasAHeroRowWithAModelAndAPortrait) {
  const ResourceHeroConfig& heroes = *ResourceHeroConfig::Instance();
  for (const char* town : {"shipin", "Sanya", "wulumuqi", "Haerbin", "Shanghai"}) {
    SCOPED_TRACE(town);
    std::ifstream in(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets/Package/Excel" / town /
                     "Config_csv/DeliveryManCardPool.csv");
    ASSERT_TRUE(in);
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
      // A plain split at commas that knows no quoting. It works as long as name and quality are
      // the first two columns and the name holds no comma.
      std::stringstream cells(line);
      std::string name, quality;
      std::getline(cells, name, ',');
      std::getline(cells, quality, ',');
      // Drops every line whose second cell is not exactly "Hero", which takes care of header lines
      // as well.
      if (quality != "Hero") continue;
      ++seen;
      SCOPED_TRACE(name);
      // Stops the whole test and not just this card, so later cards and towns go unchecked until
      // the failing row is there.
      ASSERT_FALSE(heroes.Prefab(name).empty());
      EXPECT_TRUE(ResLoadManager::Instance()->GetPrefab(heroes.Prefab(name)));
      EXPECT_EQ(heroes.Icon(name), heroes.Profile(name));
      // The rider page and the recruitment panel show the same portrait.
      EXPECT_EQ(DeliveryPageController::HeroProfileOf(name), heroes.Profile(name));
      EXPECT_EQ(RecruitmentPageController::LookOf(DeliveryManCardPoolRow{.Name = name, .Quality = Quality::Hero}).reveal,
                heroes.Profile(name));
    }
    // Every name counted was found in the table above. Equal counts then mean that each town lists
    // the whole table, provided no town names a hero twice. A new hero row therefore needs a card
    // in all five towns.
    EXPECT_EQ(seen, static_cast<int>(heroes.resourcePath.size()));
  }
}

TEST_F(Look, BagSitsOnItsSocketFromItsFirstFrame) {
  engine::Node* socket = engine.CreateNode("socket");
  socket->SetPosition({1, 2, 3});
  engine::Node* bag = engine.CreateNode("bag");
  // Well away from the socket, so the zero local position below proves that the bag was moved and
  // did not just keep its place when it was parented.
  bag->SetPosition({9, 9, 9});
  auto* holder = bag->AddComponent<ManBag>();
  // Set after the component exists, so the socket is not known at creation. That is why the bag
  // can be parented only from its first frame.
  holder->BagSocket = socket;
  EXPECT_EQ(bag->Parent(), nullptr) << "not before its first frame";
  engine.Step(0.02f);
  EXPECT_EQ(bag->Parent(), socket);
  EXPECT_EQ(bag->LocalPosition(), engine::Vector3::Zero());
  // This bag has no ObjectSwitcher, and the style has to be recorded all the same.
  holder->SetBagStyle(BagStyle::Fly);
  EXPECT_EQ(holder->curBagStyle, BagStyle::Fly);
}

#include "town/ObjectSwitcher.h"

TEST_F(Look, BagShowsTheLookOfItsStyle) {
  engine::Node* bag = engine.CreateNode("bag");
  engine::Node* normal = engine.CreateNode("normal");
  engine::Node* fly = engine.CreateNode("fly");
  normal->SetParent(bag, false);
  fly->SetParent(bag, false);
  // The switcher and its list are ready before ManBag is added, since the first look is checked
  // right after that, with no frame stepped.
  auto* switcher = bag->AddComponent<ObjectSwitcher>();
  // The order carries meaning: the first entry is the look shown at the start, the second the one
  // for Fly.
  switcher->ObjectTransforms = {normal, fly};
  auto* holder = bag->AddComponent<ManBag>();
  EXPECT_TRUE(normal->ActiveSelf());
  EXPECT_FALSE(fly->ActiveSelf());
  holder->SetBagStyle(BagStyle::Fly);
  EXPECT_FALSE(normal->ActiveSelf());
  EXPECT_TRUE(fly->ActiveSelf());
}
