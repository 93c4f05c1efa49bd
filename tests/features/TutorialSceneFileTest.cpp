// The developer harness and the scene tutorial placed by template files: the registered types, their
// fields and the developer action lists, read the way a scene file gives them.
#include <gtest/gtest.h>

#include <string>

#include "features/PM.h"
#include "features/PMActionKinds.h"
#include "features/PMHelper.h"
#include "features/NewUserGuideEx.h"
#include "features/TextType.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "tests/features/PMTownFixture.h"

namespace {

// Wraps the components in a template with a single root node. The argument is the inside of a JSON
// array, so several components are joined by commas and come without brackets of their own.
std::string Template(const std::string& components) {
  return R"({ "format": "morvenfold-template", "version": 1, "root": { "name": "Harness", "components": [)" +
         components + "] } }";
}

// Gives null and fills error when the text is refused. The name "Harness" passed here is the one
// the refusal test expects to find in the message.
std::shared_ptr<const engine::SceneDocument> Parse(const std::string& text, std::string& error) {
  return engine::SceneDocument::Parse(text, "Harness", engine::SceneDocument::Kind::Template,
                                      engine::ComponentRegistry::Global(), error);
}

// The town fixture supplies the running world and the company whose gold the harness actions
// change.
class TutorialSceneFile : public PMTownFixture {};

}  // namespace

TEST_F(TutorialSceneFile, AHarnessFromAFileRunsItsActionListAndAddsItsPanel) {
  std::string error;
  // Amounts of money are written as text and checked as whole numbers. The run parameters are
  // listed with day 2 before day 1 on purpose, so that the sorting can be seen.
  auto doc = Parse(Template(R"({ "type": "PM", "TimeScale": 2, "levaddmoney": "5000",
      "InvokeActionList": [ { "type": "SetMoneyAction", "money": "777" }, { "type": "ShowMoneyAction", "param": "看看" } ],
      "_PMActionParam": [
        { "MaxRunTimeDay": 2, "_PMActionScript": { "Actions": [ { "type": "BuildRest", "buildCount": 1 } ] } },
        { "MaxRunTimeDay": 1, "MaxRunTimeSecs": 30 } ] })"),
                   error);
  ASSERT_TRUE(doc) << error;
  engine::Node* n = engine::SceneLoader::Current()->Instantiate(*doc);
  ASSERT_TRUE(n);
  auto* pm = n->GetComponent<PM>();
  ASSERT_TRUE(pm);
  EXPECT_FLOAT_EQ(pm->TimeScale, 2);
  EXPECT_EQ(pm->levaddmoney, Money(5000));
  ASSERT_EQ(pm->InvokeActionList.size(), 2u);
  // The cast shows that the "type" in the file chose the class, and not only that an entry was
  // made.
  auto* set = dynamic_cast<SetMoneyAction*>(pm->InvokeActionList[0].get());
  ASSERT_TRUE(set);
  EXPECT_EQ(set->money, Money(777));
  // The fields above are checked as loaded. The sorting and the added panel are checked only after
  // this step.
  world->engine.Step(1.0f / 30.0f);
  ASSERT_EQ(pm->_PMActionParam.size(), 2u);
  EXPECT_EQ(pm->_PMActionParam[0].MaxRunTimeDay, 1) << "sorted before the first frame";
  // The entry with the script came first in the file and is now at index 1, so its script must
  // have moved along with it.
  ASSERT_TRUE(pm->_PMActionParam[1]._PMActionScript);
  ASSERT_EQ(pm->_PMActionParam[1]._PMActionScript->Actions.size(), 1u);
  EXPECT_TRUE(dynamic_cast<BuildRest*>(pm->_PMActionParam[1]._PMActionScript->Actions[0].get()));
  EXPECT_TRUE(n->GetComponent<PMHelper>()) << "the harness adds a panel of its own";

  // Opened just before the call, so that the counts below concern this run of the list.
  engine::LogCapture log;
  // The list runs in file order: the gold is set first, so the show action that follows reports
  // 777.
  pm->_InvokeAction();
  EXPECT_EQ(company->Gold(), Money(777));
  EXPECT_EQ(log.Count("手动 执行 SetMoneyAction 现有钱 777"), 1u);
  EXPECT_EQ(log.Count("[PM] 看看---Gold = 777"), 1u);
}

TEST_F(TutorialSceneFile, BadActionListsAreRefusedWithTheFileAndTheReason) {
  // The reason is a fragment to look for in the message, not its whole text.
  struct Case {
    const char* components;
    const char* reason;
  };
  // The cases cover an unknown action, an entry without a type, an object in place of a list, an
  // amount that is no number, a script of the wrong shape and a text in a number field.
  const Case cases[] = {
      {R"({ "type": "PM", "InvokeActionList": [ { "type": "MakeRich" } ] })", "unknown developer action 'MakeRich'"},
      {R"({ "type": "PM", "InvokeActionList": [ { "money": "1" } ] })", "expected {\"type\": ACTION, ...}"},
      {R"({ "type": "PM", "InvokeActionList": { "type": "SetMoneyAction" } })", "expected a list of developer actions"},
      {R"({ "type": "PM", "levaddmoney": "lots" })", "expected a whole number as text"},
      {R"({ "type": "PM", "_PMActionParam": [ { "_PMActionScript": [] } ] })", "expected {\"Actions\": [...]}"},
      {R"({ "type": "TextType", "charsPerSeconds": "fast" })", "a number"},
  };
  for (const Case& c : cases) {
    // New for each case, so a message left by an earlier one cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(Parse(Template(c.components), error)) << c.components;
    EXPECT_NE(error.find("Harness"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(TutorialSceneFile, TheTutorialComponentsTakeTheirFields) {
  std::string error;
  // Both components sit on the same node, so each must take its own fields.
  auto doc = Parse(Template(R"({ "type": "NewUserGuideEx", "CameraH": 12, "CameraRotX": 40, "dialogPrefab": "Prefabs/Guide/Dialog" },
                               { "type": "TextType", "charsPerSeconds": 0.05 })"),
                   error);
  ASSERT_TRUE(doc) << error;
  engine::Node* n = engine::SceneLoader::Current()->Instantiate(*doc);
  auto* host = n->GetComponent<NewUserGuideEx>();
  ASSERT_TRUE(host);
  // Read straight after loading with no frame in between, so these are the values from the file.
  EXPECT_FLOAT_EQ(host->CameraH, 12);
  EXPECT_FLOAT_EQ(host->CameraRotX, 40);
  EXPECT_EQ(host->dialogPrefab, "Prefabs/Guide/Dialog");
  EXPECT_FLOAT_EQ(n->GetComponent<TextType>()->charsPerSeconds, 0.05f);
  // Checks only that the names are registered for use in scene files. None of these components is
  // built here.
  for (const char* type : {"SimpleSequence", "GuideSeq1", "VideoController", "VideoManage", "PMHelper", "VideoPlayer", "Image",
                           "RectTransform", "CanvasScaler"})
    EXPECT_TRUE(engine::ComponentRegistry::Global().Contains(type)) << type;
}
