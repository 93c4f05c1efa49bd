// The scripted-input example of Assets/README.md, run as written on a fresh data folder.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BootWorld.h"
#include "data/DataManager.h"
#include "data/SaveData.h"
#include "foundation/MainPageController.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"

namespace {

// The first fenced block after the example's heading line.
std::string ReadmeExample() {
  // A README that cannot be opened leaves the text empty, so the search for the heading fails and
  // the function returns an empty string.
  std::ifstream in(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/README.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  auto heading = text.find("Example (from a fresh data folder");
  if (heading == std::string::npos) return {};
  // Matches a fence directly followed by a line feed, so an opening fence with a language tag is
  // passed over.
  auto open = text.find("```\n", heading);
  if (open == std::string::npos) return {};
  // Steps over the three backticks and the line feed, so that the script starts with its first own
  // character.
  open += 4;
  auto close = text.find("```", open);
  return close == std::string::npos ? std::string() : text.substr(open, close - open);
}

}  // namespace

TEST(ReadmeInput, ExampleRunsAsWrittenFromAFreshStart) {
  const std::string script = ReadmeExample();
  // Any failed search above ends here, before an empty script could be played.
  ASSERT_FALSE(script.empty());
  BootWorld world("readme");
  engine::InputScriptPlayer player(world.engine, world.services->Input(), engine::InputScript::Parse(script, "README.md"));
  // Created after the world and the player, so the counts below cover the boot scene and the
  // scripted input.
  engine::LogCapture log;
  world.OpenBootScene();
  world.Run(20);
  // Collects the offending log lines so that a failure shows their text and not just a count.
  std::string errors;
  for (const auto& l : log.Lines())
    if (l.level == engine::LogLevel::Error || l.text.find("lands on the UI object") != std::string::npos)
      errors += l.text + "\n";
  EXPECT_EQ(log.ErrorCount(), 0u) << errors;
  EXPECT_FALSE(log.Contains("lands on the UI object")) << errors;
  EXPECT_TRUE(player.Finished());
  EXPECT_TRUE(GlobalDataManager::GlobalData().IsNewGuide_1) << "the guide was read";
  EXPECT_EQ(log.Count("Main screen: page 1 opened"), 1u);
  EXPECT_EQ(log.Count("Main screen: page 1 closed"), 1u);
  EXPECT_GE(DataManager::Instance()->GetRestData("区域1")->Level(), 1) << "the first branch was built";
  EXPECT_EQ(MainPageController::GetMainPage()->selectedIndex(), 0);
}

#endif
