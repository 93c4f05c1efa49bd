/*
 * Loads packages from descriptions and files, builds objects from them, and checks addresses,
 * lifetimes, widgets and text markup. Tests on Package mostly register a description made in
 * memory, while those on PackageFiles write one to a temporary directory and load it by path, at
 * once or asynchronously. Some tests swap in their own readers to count reads or to decide when
 * one ends. The package registry, the readers and the asset root are shared state, so the order of
 * adding and removing matters within a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "UiFixture.h"

using namespace fgui;

namespace uitest {

class Package : public UiTest {};

TEST_F(Package, BothUrlFormsResolveAndMissingOnesGiveNull) {
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  struct Case {
    std::string url;
    bool found;
  };
  // The id form runs package id and item id together with no separator, fix00001 plus c0001, while
  // the name form needs a slash. A package id with no item, or a name without the scheme, gives
  // null.
  for (const Case& c : {Case{"ui://fix00001c0001", true}, Case{"ui://Fix/Card", true}, Case{"ui://Fix/Nope", false},
                        Case{"ui://zzz00001c0001", false}, Case{"ui://Other/Card", false}, Case{"ui://fix00001", false},
                        Case{"Card", false}, Case{"", false}}) {
    auto obj = UIPackage::CreateObjectFromURL(c.url);
    EXPECT_EQ(obj != nullptr, c.found) << c.url;
    if (obj) {
      // The object reports the id form, whichever form was used to make it.
      EXPECT_EQ(obj->resourceURL(), "ui://fix00001c0001");
      EXPECT_TRUE(obj->asCom()->GetChild("BtnOk"));
    }
  }
  EXPECT_EQ(UIPackage::NormalizeURL("ui://Fix/Pic"), "ui://fix00001i0001");
  EXPECT_EQ(UIPackage::GetItemURL("Fix", "Main"), "ui://fix00001m0001");
  EXPECT_TRUE(UIPackage::CreateObject("Fix", "Card"));
  EXPECT_FALSE(UIPackage::CreateObject("Fix", "Missing"));
  EXPECT_FALSE(UIPackage::CreateObject("Nope", "Card"));
}

TEST_F(Package, ChildKindsAndPropertiesComeFromTheDescription) {
  auto main = MakeMain();
  EXPECT_TRUE(std::dynamic_pointer_cast<GList>(main->GetChild("list")));
  EXPECT_TRUE(std::dynamic_pointer_cast<GRichTextField>(main->GetChild("RichInfo")));
  auto frame = main->GetChild("windowframe");
  EXPECT_EQ(frame->xy(), (Vec2{500, 500}));
  auto btn = frame->asCom()->GetChild("BtnOk");
  EXPECT_TRUE(btn->asButton());
  EXPECT_TRUE(btn->asCom());
  // asList answers null for the wrong kind where Cast throws. Cast lets a null pointer through as
  // null.
  EXPECT_FALSE(btn->asList());
  EXPECT_EQ(Cast<GComponent>(btn), btn->asCom());  // a more specific kind is accepted
  EXPECT_THROW(Cast<GTextField>(btn), engine::InvalidCastError);
  EXPECT_EQ(Cast<GButton>(nullptr), nullptr);
  // Engine object names are package item names; member names stay on the UI objects.
  EXPECT_EQ(frame->Name(), "windowframe");
  EXPECT_EQ(frame->displayObject()->name(), "Card");
}

TEST_F(Package, LoaderShowsItemsByEitherAddress) {
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto btn = UIPackage::CreateObject("Fix", "Btn")->asButton();
  // The button hands its icon to the child named icon and, unlike resourceURL, gives the address
  // back as it was written.
  btn->SetIcon("ui://Fix/Pic");
  auto loader = btn->GetChild("icon")->asLoader();
  ASSERT_TRUE(loader->contentItem());
  EXPECT_EQ(loader->contentItem()->name(), "Pic");
  EXPECT_EQ(btn->icon(), "ui://Fix/Pic");
  loader->SetUrl("ui://fix00001c0001");
  ASSERT_TRUE(loader->component());
  EXPECT_TRUE(loader->component()->GetChild("bg"));
  // An address that leads nowhere empties the loader instead of leaving the previous component in
  // place.
  loader->SetUrl("ui://Fix/Gone");
  EXPECT_FALSE(loader->contentItem());
  EXPECT_FALSE(loader->component());
  btn->SetTitle("升级");
  EXPECT_EQ(btn->GetChild("title")->asTextField()->text(), "升级");
}

TEST_F(Package, RemoveByIdNameOrPath) {
  for (std::string key : {"fix00001", "Fix"}) {
    // Added afresh on each pass, since the pass before removed it.
    UIPackage::AddPackage(FixtureDesc(), "Fix");
    ASSERT_TRUE(UIPackage::GetById("fix00001"));
    UIPackage::RemovePackage(key);
    EXPECT_FALSE(UIPackage::GetById("fix00001")) << key;
    EXPECT_FALSE(UIPackage::GetByName("Fix")) << key;
    EXPECT_FALSE(UIPackage::CreateObjectFromURL("ui://Fix/Card")) << key;
  }
}

// Writes the fixture package as a description file and reads it back by path.
class PackageFiles : public Package {
 protected:
  // The process id keeps test runs in parallel out of each other's files. base_ carries no suffix:
  // _fui.bytes is appended for the description, and an underscore plus the item's file entry for
  // the texture.
  void SetUp() override {
    Package::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("mf_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    base_ = (dir_ / "Fix").string();
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    std::ofstream(base_ + "_fui.bytes") << R"({"id":"fix00001","name":"Fix","items":[
      {"id":"c0001","name":"Card","type":"component","width":200,"height":100,
       "children":[{"name":"bg","kind":"graph","width":200,"height":100}]},
      {"id":"i0001","name":"Pic","type":"image","width":50,"height":50,"file":"atlas0.png"}]})";
    std::ofstream(base_ + "_atlas0.png") << "png";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    Package::TearDown();
  }
  std::filesystem::path dir_;
  std::string base_;
};

TEST_F(PackageFiles, AddByPathRegistersPathIdAndName) {
  auto pkg = UIPackage::AddPackage(base_);
  ASSERT_TRUE(pkg);
  // A second add of the same path returns the package already registered.
  EXPECT_EQ(UIPackage::AddPackage(base_), pkg);
  EXPECT_EQ(UIPackage::GetByName("Fix"), pkg);
  UIPackage::RemovePackage(base_);
  EXPECT_FALSE(UIPackage::GetById("fix00001"));
  // Capturing starts here, so the single error belongs to the missing path.
  engine::LogCapture cap;
  EXPECT_FALSE(UIPackage::AddPackage(base_ + "_missing"));
  EXPECT_EQ(cap.ErrorCount(), 1u);
}

TEST_F(PackageFiles, AsyncAddCallsBackInALaterFrameOrReportsTheError) {
  int calls = 0;
  UIPackage::AddPackageAsync(base_, [&](const std::string& path) {
    EXPECT_EQ(path, base_);
    ++calls;
  });
  // Neither the callback nor the registration may happen inside the call; one short step later
  // both have.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(UIPackage::GetById("fix00001"));
  Step(0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(UIPackage::GetById("fix00001"));
  EXPECT_TRUE(UIPackage::GetByName("Fix"));

  engine::LogCapture cap;
  int missing = 0;
  UIPackage::AddPackageAsync(base_ + "_missing", [&](const std::string&) { ++missing; });
  Step(0.1f);
  // With only a success callback given, the log is the one sign of the failure.
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(cap.Contains("[Vestrane]: Cannot load ui package in '" + base_ + "_missing'"));
}

TEST_F(PackageFiles, AsyncAddOfAPathLoadedByPathAnswersOnceAndLoadsNothing) {
  UIPackage::AddPackage(base_);
  int reads = 0, calls = 0;
  // This reader never answers, so the callback can only come from the package being registered
  // already.
  UIPackage::SetAsyncTextReader([&](const std::string&, UIPackage::TextCallback) { ++reads; });
  UIPackage::AddPackageAsync(base_, [&](const std::string&) { ++calls; });
  Step(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reads, 0);
}

TEST_F(PackageFiles, AsyncAddReadsADescriptionOnceAndARegisteredPackageAnswersAtOnce) {
  std::vector<UIPackage::TextCallback> reads;
  // Keeps each completion callback, so the test decides when a read ends.
  UIPackage::SetAsyncTextReader([&](const std::string&, UIPackage::TextCallback done) { reads.push_back(done); });
  const std::string text = R"({"id":"fix00001","name":"Fix","items":[]})";
  int calls = 0;
  auto count = [&](const std::string& path) {
    EXPECT_EQ(path, base_);
    ++calls;
  };
  UIPackage::AddPackageAsync(base_, count);
  UIPackage::AddPackageAsync(base_, count);  // while the first read is under way
  ASSERT_EQ(reads.size(), 1u);
  // Finishing the one read answers both waiters inside this call.
  reads[0](text);
  EXPECT_EQ(calls, 2);
  auto pkg = UIPackage::GetById("fix00001");
  ASSERT_TRUE(pkg);

  UIPackage::AddPackageAsync(base_, count);
  EXPECT_EQ(calls, 3) << "a registered package answers inside the call";
  EXPECT_EQ(reads.size(), 1u);
  EXPECT_EQ(UIPackage::GetById("fix00001"), pkg) << "and is not replaced";

  UIPackage::RemovePackage("Fix");
  UIPackage::AddPackageAsync(base_, count);
  EXPECT_EQ(reads.size(), 2u) << "a removed package is read again";

  // A description that cannot be read or parsed reports why to every waiter, and calls no callback.
  for (std::optional<std::string> bad : {std::optional<std::string>(), std::optional<std::string>("{not json")}) {
    engine::LogCapture cap;
    std::vector<std::string> why;
    const std::string path = base_ + "_bad";
    UIPackage::AddPackageAsync(path, count, [&](const std::string& w) { why.push_back(w); });
    UIPackage::AddPackageAsync(path, count, [&](const std::string& w) { why.push_back(w); });
    // The read for base_ is still unfinished, so back() is needed to pick the one for this path.
    // The second pass works only if the first failure cleared the pending entry and let a new read
    // start.
    reads.back()(bad);
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(why.size(), 2u);
    EXPECT_NE(why[0].find("Cannot load ui package in '" + path + "'"), std::string::npos) << why[0];
    EXPECT_TRUE(cap.Contains("[Vestrane]: Cannot load ui package in '" + path + "'"));
  }
}

TEST_F(PackageFiles, TexturesRaiseLoadedEventAndReleaseOnceWhenDestroyed) {
  std::vector<std::string> readPaths;
  auto handle = std::make_shared<int>(7);
  // Answers inside the call, with the texture and a separate handle that must reach the event
  // unchanged.
  UIPackage::SetAsyncAssetReader([&](const std::string& path, ResourceType type, UIPackage::AssetCallback done) {
    readPaths.push_back(path);
    EXPECT_EQ(type, ResourceType::Texture);
    done(std::make_shared<std::string>("tex"), handle);
  });
  std::shared_ptr<void> seenTex, seenHandle;
  UIPackage::OnPostLoadTex().Subscribe([&](std::shared_ptr<void> t, std::shared_ptr<void> h) {
    seenTex = t;
    seenHandle = h;
  });
  int released = 0;
  NTexture::CustomDestroyMethod() = [&](const std::shared_ptr<void>& t) {
    EXPECT_EQ(t, seenTex);
    ++released;
  };
  UIPackage::AddPackageAsync(base_, nullptr);
  Step(0.02f);
  auto img = UIPackage::CreateObjectFromURL("ui://Fix/Pic");
  ASSERT_TRUE(img);
  UIPackage::CreateObjectFromURL("ui://fix00001i0001");  // asked once per item
  EXPECT_EQ(readPaths, std::vector<std::string>{base_ + "_atlas0.png"});
  EXPECT_EQ(seenHandle, handle);
  ASSERT_TRUE(img->packageItem()->texture());
  // Removing the package releases the texture although img still holds its item. Dropping img
  // afterwards must not release it a second time.
  UIPackage::RemovePackage("Fix");
  EXPECT_EQ(released, 1);
  img.reset();
  EXPECT_EQ(released, 1);
}

TEST_F(Package, ComponentThatContainsItselfIsCutOff) {
  auto desc = FixtureDesc();
  auto loop = Component("l0001", "Loop", 10, 10);
  // The child names its own parent as its source. Building stops one level down: inner exists but
  // is empty, and one error is logged.
  loop.children.push_back(Child("inner", "component", 0, 0, 10, 10, "Loop"));
  desc.items.push_back(loop);
  UIPackage::AddPackage(desc, "Fix");
  engine::LogCapture cap;
  auto obj = UIPackage::CreateObject("Fix", "Loop")->asCom();
  ASSERT_TRUE(obj);
  ASSERT_TRUE(obj->GetChild("inner"));
  EXPECT_EQ(obj->GetChild("inner")->asCom()->numChildren(), 0);
  EXPECT_EQ(cap.ErrorCount(), 1u);
}

TEST_F(Package, ChildOrderIsClampedAndDisposeIsIdempotent) {
  auto root = GRoot::inst();
  std::vector<std::shared_ptr<GObject>> kids;
  for (int i = 0; i < 3; ++i) {
    kids.push_back(std::make_shared<GImage>());
    kids.back()->SetName("k" + std::to_string(i));
    root->AddChild(kids.back());
  }
  // The order k0 k1 k2 becomes k1 k2 k0, as 99 is cut to 2, and then returns to the start, as -5
  // is raised to 0.
  root->SetChildIndex(kids[0], 99);
  EXPECT_EQ(root->GetChildIndex(kids[0]), 2);
  root->SetChildIndex(kids[0], -5);
  EXPECT_EQ(root->GetChildIndex(kids[0]), 0);
  root->AddChildAt(kids[2], 100);  // already a child: moves, clamped
  EXPECT_EQ(root->GetChildIndex(kids[2]), 2);
  auto extra = std::make_shared<GImage>();
  root->AddChildAt(extra, -3);
  EXPECT_EQ(root->GetChildIndex(extra), 0);
  root->SetChildIndex(std::make_shared<GImage>(), 0);  // not a child: ignored
  // Three kids plus extra: moving k2 made no second entry, and the stranger was not taken in.
  EXPECT_EQ(root->numChildren(), 4);

  kids[1]->Dispose();
  kids[1]->Dispose();
  EXPECT_TRUE(kids[1]->IsDisposed());
  EXPECT_EQ(root->GetChildIndex(kids[1]), -1);
  EXPECT_EQ(root->numChildren(), 3);
  root->AddChild(kids[1]);  // a disposed object is not added again
  EXPECT_EQ(root->numChildren(), 3);
}

TEST(TextMarkup, UbbColourAndInlineImagesParseIntoRuns) {
  GRichTextField rich;
  rich.SetText("[color=#4cf935]3/10[/color] get <img src='ui://Fix/Pic'/> [b]now[/b]");
  auto& runs = rich.runs();
  // The runs are the coloured 3/10, the word get with its spaces, the image, a single space and
  // the bold now. An image adds no text, so parsedText has two spaces in a row after get.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "3/10");
  EXPECT_EQ(runs[0].color, "#4cf935");
  EXPECT_EQ(runs[1].text, " get ");
  EXPECT_EQ(runs[1].color, "");
  EXPECT_EQ(runs[2].imageUrl, "ui://Fix/Pic");
  EXPECT_TRUE(runs[4].bold);
  EXPECT_EQ(rich.parsedText(), "3/10 get  now");
  EXPECT_EQ(rich.text(), "[color=#4cf935]3/10[/color] get <img src='ui://Fix/Pic'/> [b]now[/b]");

  struct Case {
    std::string in, plain;
  };
  // A stray closing tag and an unknown tag stay as text, while a colour that is never closed still
  // loses its opening tag.
  for (const Case& c : {Case{"请前往[color=#F04237]三亚[/color]查看任务目标", "请前往三亚查看任务目标"},
                        Case{"[/color]stray [x]tag", "[/color]stray [x]tag"}, Case{"[img]ui://Fix/Pic[/img]", ""},
                        Case{"a[color=#fff]b", "ab"}}) {
    GRichTextField f;
    f.SetText(c.in);
    EXPECT_EQ(f.parsedText(), c.plain) << c.in;
  }
  // Attribute spellings of html tags: spaces around '=', either quote, none, and a longer name that ends
  // in the wanted one.
  struct ImageCase {
    std::string in, url;
  };
  // An unquoted value stops before the closing slash and bracket, and datasrc must not be taken
  // for src.
  for (const ImageCase& c : {ImageCase{"<img src = 'ui://tqsc8htvveax11'> + 0", "ui://tqsc8htvveax11"},
                             ImageCase{"<img src=\"ui://a/b\"/>", "ui://a/b"}, ImageCase{"<img src=ui://a/b/>", "ui://a/b"},
                             ImageCase{"<img datasrc='ui://x' src='ui://y'>", "ui://y"}}) {
    GRichTextField f;
    f.SetText(c.in);
    ASSERT_FALSE(f.runs().empty()) << c.in;
    EXPECT_EQ(f.runs()[0].imageUrl, c.url) << c.in;
  }
  GTextField plain;
  plain.SetText("[color=#fff]x[/color]");
  EXPECT_EQ(plain.parsedText(), "[color=#fff]x[/color]");
  // Turning the flag on parses the text already held, with no new SetText needed.
  plain.SetUBBEnabled(true);
  EXPECT_EQ(plain.parsedText(), "x");
  // Setting the text it holds keeps the runs of the flags now in force.
  plain.SetText("[color=#fff]x[/color]");
  EXPECT_EQ(plain.parsedText(), "x");
  plain.SetUBBEnabled(false);
  plain.SetText("[color=#fff]x[/color]");
  EXPECT_EQ(plain.parsedText(), "[color=#fff]x[/color]");
  plain.SetText("");
  EXPECT_TRUE(plain.runs().empty());
}

TEST_F(Package, ProgressBarFollowsMinMaxValue) {
  auto bar = std::make_shared<GProgressBar>();
  bar->SetMin(100);
  bar->SetMax(200);
  bar->SetValue(150);
  // (150 - 100) / (200 - 100) = 0.5.
  EXPECT_FLOAT_EQ(bar->percent(), 0.5f);
  bar->SetValue(500);
  // percent is held to 1 while value keeps the 500 it was given.
  EXPECT_FLOAT_EQ(bar->percent(), 1.f);
  EXPECT_FLOAT_EQ(bar->value(), 500);
  bar->SetMax(100);
  // With min and max both 100 the range is zero, and percent gives 0 instead of dividing by it.
  EXPECT_FLOAT_EQ(bar->percent(), 0.f);
}

TEST_F(Package, GraphsTakeTheirShapeAndColourAndAnEmptyOneStillTakesTaps) {
  PackageDesc p;
  p.id = "gra00001";
  p.name = "Gra";
  auto panel = Component("g0001", "Panel", 400, 400);
  struct Case {
    const char* name;
    const char* shape;  // none: the key is left out
    GGraph::Shape expected;
    const char* color;
  };
  const Case cases[] = {{"plain", nullptr, GGraph::Shape::Rect, "#FFFFFF"},
                        {"round", "ellipse", GGraph::Shape::Ellipse, "#FF0000"},
                        {"blocker", "empty", GGraph::Shape::Empty, "#FFFFFF"},
                        {"box", "rect", GGraph::Shape::Rect, "#80000000"}};
  float y = 0;
  for (const Case& c : cases) {
    auto child = Child(c.name, "graph", 0, y, 400, 100);
    if (c.shape) child.extra["shape"] = c.shape;
    // White is left out of the description just as a null shape is, so these rows check the
    // graph's own defaults.
    if (std::string(c.color) != "#FFFFFF") child.extra["color"] = c.color;
    panel.children.push_back(child);
    y += 100;
  }
  p.items.push_back(panel);
  UIPackage::AddPackage(p, "Gra");
  auto com = UIPackage::CreateObject("Gra", "Panel")->asCom();
  ASSERT_TRUE(com);
  y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto graph = com->GetChild(c.name)->asGraph();
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->shape(), c.expected);
    EXPECT_EQ(graph->color(), c.color);
    // Drawn or not, the graph answers taps on its area.
    EXPECT_EQ(com->HitTest({200, y + 50}), graph);
    y += 100;
  }
}

TEST_F(Package, FullScreenCentreAndSizeRelation) {
  auto root = GRoot::inst();
  auto obj = std::make_shared<GGraph>();
  obj->SetSize(100, 50);
  root->AddChild(obj);
  obj->Center();
  // The root is 1080 by 1920 here: (1080 - 100) / 2 = 490 and (1920 - 50) / 2 = 935.
  EXPECT_EQ(obj->xy(), (Vec2{490, 935}));
  obj->MakeFullScreen();
  // Added once the object has the root's size, so when the root grows by 120 and 80 the object
  // follows to 1200 by 2000.
  obj->AddRelation(root, RelationType::Size);
  root->SetSize(1200, 2000);
  EXPECT_FLOAT_EQ(obj->width(), 1200);
  EXPECT_FLOAT_EQ(obj->height(), 2000);
}

}  // namespace uitest

namespace uitest {

TEST_F(PackageFiles, BuiltInPathsAndAsyncLoadsReadThroughTheEngineAssets) {
  auto& assets = engine::Assets::Global();
  std::filesystem::create_directories(dir_ / "Resources/fui");
  std::filesystem::create_directories(dir_ / "Package/Vestrane");
  std::filesystem::copy_file(base_ + "_fui.bytes", dir_ / "Resources/fui/Fix_fui.bytes");
  std::filesystem::copy_file(base_ + "_fui.bytes", dir_ / "Package/Vestrane/Fix_fui.bytes");
  assets.SetRoot(dir_);
  // Runs on every way out of the test, a failed ASSERT included, and before TearDown deletes the
  // directory. Without it the global assets would go on pointing there in later tests.
  struct Restore {
    ~Restore() {
      engine::Assets::Global().Clear();
      engine::Assets::Global().SetRoot("");
    }
  } restore;

  auto pkg = UIPackage::AddPackage("fui/Fix");
  ASSERT_TRUE(pkg);
  // A short path is looked up under Resources, and the asset root stands for the leading Assets
  // folder.
  EXPECT_EQ(pkg->assetNamePrefix(), "Assets/Resources/fui/Fix");
  UIPackage::RemovePackage("fui/Fix");
  EXPECT_FALSE(UIPackage::GetByName("Fix"));

  int calls = 0;
  UIPackage::AddPackageAsync("Assets/Package/Vestrane/Fix", [&](const std::string&) { ++calls; });
  // Advance moves pending loads on. Three turns are the limit, and the loop ends early once the
  // callback has come.
  for (int i = 0; i < 3 && !calls; ++i) assets.Advance();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(UIPackage::GetById("fix00001"));
}

}  // namespace uitest
