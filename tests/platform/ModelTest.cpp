// Model files: what a malformed one is told, the built-in shapes, and every mesh our content names
// has a model that reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/graphics/Model.h"

using engine::Model;

namespace {

// An environment variable that is set but empty counts as unset; the fallback is the source folder
// fixed at compile time.
std::string AssetsRoot() {
  if (const char* env = std::getenv("MORVENFOLD_ASSETS"); env && *env) return env;
  return MORVENFOLD_SOURCE_DIR "/Assets";
}

}  // namespace

// Normals follow from the corner order. The first face runs (0,0,0), (0,0,1), (1,0,1), (1,0,0),
// and crossing its edges from the first corner gives +y. The second face lies in the xy plane and
// gives +z in the same way.
TEST(Model, ReadsPartsWithTheirFlagsAndOutwardNormals) {
  std::string error;
  auto m = Model::Parse(R"({"format":"morvenfold-model","version":1,"draw":"top","parts":[
      {"color":[1,0.5,0],"material":true,"vertices":[[0,0,0],[1,0,0],[1,0,1],[0,0,1]],"faces":[[0,3,2,1]]},
      {"overlay":true,"twoSided":true,"vertices":[[0,0,0],[1,0,0],[0,1,0]],"faces":[[0,1,2]]}]})",
                        &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->DrawOrder(), Model::Draw::Top);
  ASSERT_EQ(m->Parts().size(), 2u);
  EXPECT_TRUE(m->Parts()[0].material);
  EXPECT_FLOAT_EQ(m->Parts()[0].color.g, 0.5f);
  EXPECT_FLOAT_EQ(m->Parts()[0].faces[0].normal.y, 1.f);  // counter-clockwise from above
  EXPECT_TRUE(m->Parts()[1].overlay && m->Parts()[1].twoSided);
  EXPECT_FLOAT_EQ(m->Parts()[1].faces[0].normal.z, 1.f);
}

// Each case pairs a text with a fragment its error must contain, so the rest of the wording is
// free to change. Where a fragment holds a path such as parts[0].faces[0], the message must also
// say where the fault is. Valid vertex indices run from 0 to the count less one: with three
// vertices 3 is refused, and so is -1.
TEST(Model, MalformedFilesSayWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not a JSON object"},
      {R"({"format":"x","version":1,"parts":[]})", "format"},
      {R"({"format":"morvenfold-model","version":2,"parts":[]})", "version"},
      {R"({"format":"morvenfold-model","version":1,"draw":"under","parts":[]})", "draw"},
      {R"({"format":"morvenfold-model","version":1,"parts":[{"vertices":[[0,0]],"faces":[]}]})", "parts[0].vertices"},
      {R"({"format":"morvenfold-model","version":1,"parts":[{"vertices":[[0,0,0],[1,0,0],[0,1,0]],"faces":[[0,1,3]]}]})",
       "parts[0].faces[0]: vertex 3 is out of range"},
      {R"({"format":"morvenfold-model","version":1,"parts":[{"vertices":[[0,0,0],[1,0,0]],"faces":[[0,1]]}]})",
       "at least three corners"},
      {R"({"format":"morvenfold-model","version":1,"parts":[{"vertices":[],"faces":[[-1,0,0]]}]})", "out of range"},
      {R"({"format":"morvenfold-model","version":1,"parts":[{"color":"red","vertices":[],"faces":[]}]})", "color"},
  };
  for (const auto& [text, why] : cases) {
    std::string error;
    EXPECT_FALSE(Model::Parse(text, &error)) << text;
    EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
  }
}

TEST(Model, BuiltInShapesAreUnitSized) {
  auto cube = Model::BuiltIn("Cube"), plane = Model::BuiltIn("Plane");
  ASSERT_TRUE(cube && plane && Model::BuiltIn("Quad"));
  // An unknown name gives null, which the content test below relies on to tell built-in shapes
  // from those that need a file.
  EXPECT_FALSE(Model::BuiltIn("Shop_1_1"));
  EXPECT_EQ(cube->Parts()[0].faces.size(), 6u);
  for (const auto& v : cube->Parts()[0].vertices) EXPECT_FLOAT_EQ(std::fabs(v.x), 0.5f);
  EXPECT_EQ(plane->DrawOrder(), Model::Draw::Ground);
  for (const auto& f : cube->Parts()[0].faces) {
    // Outwards: the normal points the way of the face's corners from the middle.
    engine::Vector3 c = cube->Parts()[0].vertices[f.corners[0]];
    // The cube is centred on the origin, so a corner's position is also its direction from the
    // middle. For an upward face, (0.5, 0.5, 0.5) dot (0, 1, 0) is 0.5; an inward normal would
    // make it negative.
    EXPECT_GT(engine::Vector3::Dot(c, f.normal), 0.f);
  }
}

TEST(Model, EveryMeshOurContentNamesHasAModelThatReads) {
  namespace fs = std::filesystem;
  const fs::path root = AssetsRoot();
  // A set, so a mesh named by many scenes is checked once.
  std::set<std::string> names;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || (e.path().extension() != ".scene" && e.path().extension() != ".prefab")) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // "mesh": "NAME" or "mesh":"NAME"
    for (std::size_t at = s.find("\"mesh\":"); at != std::string::npos; at = s.find("\"mesh\":", at + 1)) {
      // The key with its quotes and colon is 7 characters, so the search for the opening quote
      // starts just past it and an optional space does no harm. If either quote is missing, close
      // ends up as npos and the match is dropped.
      std::size_t open = s.find('"', at + 7), close = open == std::string::npos ? open : s.find('"', open + 1);
      if (close != std::string::npos) names.insert(s.substr(open + 1, close - open - 1));
    }
  }
  // Guards against an empty pass: with a wrong root or a broken scan the loop below would have
  // little or nothing to check.
  ASSERT_GT(names.size(), 50u);
  for (const std::string& name : names) {
    // Built-in shapes are made in code and have no model file to look for.
    if (Model::BuiltIn(name)) continue;
    std::ifstream in(root / "Package" / "Models" / (name + ".model"));
    ASSERT_TRUE(in) << name << ": no model file";
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto m = Model::Parse(text.str(), &error);
    ASSERT_TRUE(m) << name << ": " << error;
    EXPECT_FALSE(m->Parts().empty()) << name;
  }
}
