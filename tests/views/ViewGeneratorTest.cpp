// The view generator's naming rule and the text it emits, on small package fixtures.
#include <gtest/gtest.h>

#include "tools/viewgen/Emit.h"
#include "tools/viewgen/ViewModel.h"

namespace {

// This returns a value, so it can use EXPECT but not ASSERT: a fixture that does not parse is
// recorded as a failure, with the parser's message, and the test goes on with an empty package.
fgui::PackageDesc Package(const std::string& text) {
  auto r = fgui::ParsePackage(text, "fixture");
  EXPECT_TRUE(r.package) << r.error;
  return r.package.value_or(fgui::PackageDesc{});
}

// The result points into the model's own list, so the model must outlive it. The match is
// case-sensitive, which is what tells A's UI_x from B's UI_X.
const viewgen::ViewClass* Find(const viewgen::ViewModel& m, const std::string& pkg, const std::string& cls) {
  for (const auto& c : m.classes)
    if (c.package == pkg && c.className == cls) return &c;
  return nullptr;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Letters, digits and underscores stay; each other character becomes one underscore, with no
// merging, so "Text _1" gives "Text__1". The count goes by character and not by byte: the two
// characters of "升级" give two underscores although each takes three bytes in UTF-8. A leading
// digit may stay because the names are used behind a "UI_" or "m_" prefix.
TEST(ViewNaming, ClassAndFieldNamesFollowTheCharacterRule) {
  struct Case { std::string name, identifier; };
  const Case cases[] = {{"T8-1", "T8_1"},           {"Get AReward", "Get_AReward"}, {"Take-outFood", "Take_outFood"},
                        {"tips", "tips"},           {"LOGO", "LOGO"},               {"Text _1", "Text__1"},
                        {"Experience+", "Experience_"}, {" TextBottom", "_TextBottom"}, {"Electric vehicle", "Electric_vehicle"},
                        {"img1-1", "img1_1"},       {"1", "1"},                     {"Left1_2", "Left1_2"},
                        {"升级", "__"},             {"a升b", "a_b"}};
  for (const auto& c : cases) EXPECT_EQ(viewgen::Identifier(c.name), c.identifier) << c.name;
}

// A field name already taken gets "_2" appended, and again if that is taken too. For three times
// "x", the third finds m_x and m_x_2 in use and becomes m_x_2_2, not m_x_3. A name that merely
// ends in "_2" is left alone when nothing clashes with it.
TEST(ViewNaming, ARepeatedNameGetsTwoAndOwnSuffixesStay) {
  struct Case { std::vector<std::string> names, fields; };
  const Case cases[] = {
      {{"coins", "coins"}, {"m_coins", "m_coins_2"}},
      {{"Left13", "Left13_2", "Left13_3"}, {"m_Left13", "m_Left13_2", "m_Left13_3"}},
      {{"title_2", "title"}, {"m_title_2", "m_title"}},
      {{"a-b", "a_b"}, {"m_a_b", "m_a_b_2"}},  // equal after the character rule
      {{"x", "x", "x"}, {"m_x", "m_x_2", "m_x_2_2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(viewgen::FieldNames(c.names), c.fields);
}

namespace {

// Two packages: A nests its own components and places one of B's; both have a class "x".
const char* kPackageA = R"({"id":"aaaaaaaa","name":"A","items":[
  {"id":"root1","name":"Get AReward","type":"component","exported":true,
   "controllers":[{"name":"c1","pages":["0","1"]}],
   "children":[{"name":"coins","kind":"image"},{"name":"closeButton","kind":"button","src":"x"},
               {"name":"Other","kind":"component","src":"ui://bbbbbbbbroot2"},
               {"name":"Notify","kind":"image","bound":false},
               {"name":"Text _1","kind":"text"}],
   "transitions":[{"name":"coins","duration":0.3}]},
  {"id":"xbtn1","name":"x","type":"component","extension":"Button","exported":true,
   "controllers":[{"name":"button","pages":["up","disabled"]}],"children":[{"name":"n0","kind":"image"}]},
  {"id":"pic01","name":"Pic","type":"image"}]})";
// The item id root2 behind the package id bbbbbbbb is what A's child "Other" refers to. Component
// "X" differs from A's "x" only in case, yet that is enough for both classes to be named with
// their namespace, while UI_Panel, found once, stays bare.
const char* kPackageB = R"({"id":"bbbbbbbb","name":"B","items":[
  {"id":"root2","name":"Panel","type":"component","exported":true,"children":[{"name":"X","kind":"image"}]},
  {"id":"xbtn2","name":"X","type":"component","extension":"Button","exported":true,"children":[{"name":"n0","kind":"image"}]}]})";

}  // namespace

TEST(ViewGenerator, MembersInOrderWithKindsAndCrossPackageChildrenPlain) {
  auto m = viewgen::BuildViewModel({Package(kPackageA), Package(kPackageB)});
  ASSERT_TRUE(m.errors.empty());
  // Get AReward and x from A, Panel and X from B; the image item Pic makes no class.
  ASSERT_EQ(m.classes.size(), 4u);
  const auto* c = Find(m, "A", "UI_Get_AReward");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->component, "Get AReward");
  EXPECT_EQ(c->url, "ui://aaaaaaaaroot1");
  std::vector<std::string> fields;
  for (const auto& mem : c->members) fields.push_back(mem.field);
  // Controllers come first, then children, then transitions, which is why the transition "coins"
  // is the one to get the suffix. "Notify" is marked as not bound and has no field.
  EXPECT_EQ(fields, (std::vector<std::string>{"m_c1", "m_coins", "m_closeButton", "m_Other", "m_Text__1", "m_coins_2"}));
  // The source "x" names a component of the same package that has a class of its own, so the
  // member is a nested view even though its declared kind is "button".
  EXPECT_EQ(c->members[2].kind, viewgen::MemberKind::NestedView);
  EXPECT_EQ(c->members[2].nested, "A::UI_x");  // "x" and "X" occur in both packages
  // "Other" comes from package B, so it stays a plain component although B has a class for it.
  EXPECT_EQ(c->members[3].kind, viewgen::MemberKind::Child);
  EXPECT_EQ(c->members[3].childKind, "component");
  EXPECT_EQ(Find(m, "B", "UI_Panel")->qualified, "UI_Panel");
  EXPECT_EQ(Find(m, "B", "UI_X")->qualified, "B::UI_X");
}

// These checks compare exact text, spaces and line breaks included, so a change to the emitter's
// layout fails them even if the code it emits means the same.
TEST(ViewGenerator, EmittedClassBindsByNameWithTheFailureKinds) {
  auto m = viewgen::BuildViewModel({Package(kPackageA), Package(kPackageB)});
  const auto& c = *Find(m, "A", "UI_Get_AReward");
  const auto h = viewgen::HeaderText(c);
  EXPECT_TRUE(Contains(h, "namespace A {"));
  EXPECT_TRUE(Contains(h, "class UI_Get_AReward : public UiView {"));
  EXPECT_TRUE(Contains(h, "static constexpr const char* URL = \"ui://aaaaaaaaroot1\";"));
  EXPECT_TRUE(Contains(h, "static constexpr const char* Package = \"A\";"));
  EXPECT_TRUE(Contains(h, "static constexpr const char* Component = \"Get AReward\";"));
  // One string across several lines also proves the order of the fields and that nothing stands
  // between them.
  EXPECT_TRUE(Contains(h, "std::shared_ptr<fgui::Controller> m_c1;\n  std::shared_ptr<fgui::GImage> m_coins;\n"
                          "  std::shared_ptr<A::UI_x> m_closeButton;\n  std::shared_ptr<fgui::GComponent> m_Other;\n"
                          "  std::shared_ptr<fgui::GTextField> m_Text__1;\n  std::shared_ptr<fgui::Transition> m_coins_2;"));
  EXPECT_TRUE(Contains(h, "#include \"views/A/UI_x.h\""));
  EXPECT_FALSE(Contains(h, "Notify"));

  const auto b = viewgen::ClassBodies(c);
  // Root stored before the null check; children looked up by their package names.
  EXPECT_LT(b.find("view = component;"), b.find("if (!component) throw engine::NullReferenceError"));
  EXPECT_TRUE(Contains(b, "m_c1 = component->GetController(\"c1\");"));
  EXPECT_TRUE(Contains(b, "m_coins = fgui::Cast<fgui::GImage>(component->GetChild(\"coins\"));"));
  EXPECT_TRUE(Contains(b, "m_Text__1 = fgui::Cast<fgui::GTextField>(component->GetChild(\"Text _1\"));"));
  EXPECT_TRUE(Contains(b, "m_coins_2 = component->GetTransition(\"coins\");"));
  // The check must come before child->asCom(), which would otherwise be called on a null pointer
  // when the child is missing.
  EXPECT_TRUE(Contains(b, "auto child = component->GetChild(\"closeButton\");\n    if (!child) throw "
                          "engine::NullReferenceError("));
  EXPECT_TRUE(Contains(b, "m_closeButton = std::make_shared<A::UI_x>(child->asCom());"));
  EXPECT_TRUE(Contains(b, "if (!object) throw engine::NullReferenceError"));
  // Binding order: controllers, children, transitions.
  EXPECT_LT(b.find("m_c1 ="), b.find("m_coins ="));
  // find returns the greatest size_t for a text that is absent, which would satisfy the right side
  // of this comparison; the Contains checks above show that both assignments are there.
  EXPECT_LT(b.find("m_Text__1 ="), b.find("m_coins_2 ="));
}

// The fixture holds two faults, a child whose source "Nope" does not exist and a component with
// nothing to bind. Both are counted, so building the model collects its errors and does not stop
// at the first.
TEST(ViewGenerator, BrokenReferencesAreRefused) {
  auto bad = Package(R"({"id":"cccccccc","name":"C","items":[
    {"id":"r0001","name":"R","type":"component","exported":true,"children":[{"name":"a","kind":"component","src":"Nope"}]},
    {"id":"r0002","name":"Empty","type":"component","exported":true}]})");
  auto m = viewgen::BuildViewModel({bad});
  EXPECT_EQ(m.errors.size(), 2u);
}

TEST(ViewGenerator, RegistryListsEveryClassAndEveryPackageGetsASource) {
  auto m = viewgen::BuildViewModel({Package(kPackageA), Package(kPackageB)});
  // The package names are passed beside the model because "Empty" has no class in it; it still
  // gets a source file of its own.
  auto files = viewgen::GenerateAll(m, {"A", "B", "Empty"});
  std::vector<std::string> paths;
  for (const auto& f : files) paths.push_back(f.path);
  for (const char* p : {"views/A/UI_Get_AReward.h", "views/A/UI_x.h", "views/B/UI_X.h", "views/A/AViews.cpp",
                        "views/Empty/EmptyViews.cpp", "views/ViewRegistry.h", "views/ViewRegistry.cpp"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
  // This relies on the registry's source being the last file generated; a file added after it
  // would break the checks below.
  const auto& reg = files.back().text;
  // The 6 is the class's member count, the same six fields listed in the member test above.
  EXPECT_TRUE(Contains(reg, "{\"A\", \"Get AReward\", \"UI_Get_AReward\", \"ui://aaaaaaaaroot1\", 6,"));
  EXPECT_TRUE(Contains(reg, "if (v.m_closeButton) out.push_back(v.m_closeButton);"));
}
