/*
 * Turns a Task row into a goal: the constructor copies the row's id, reward and text, then looks
 * its guide up in a static table of click paths. Progress is left to the subclass, and its text
 * form is built from it at call time.
 */
#include "headquarters/ITask.h"

#include "data/TableRows.h"
#include "platform/core/Log.h"

const std::map<TaskGuide, std::vector<std::string>> ITask::dic = {
    {TaskGuide::None, {}},
    {TaskGuide::RoomUpgrade,
     {"MainTabWidget/BtnSwitchCompanyMangement", "MainTabWidget/CompanyRoomManage/CompanyWindowframe/BtnInternalOperationSelect"}},
    {TaskGuide::CallDeliveryMan, {"MainTabWidget/BtnSwitchHRManagement"}},
    {TaskGuide::TownManagementSign,
     {"MainTabWidget/BtnSwitchTownMangement", "MainTabWidget/TownBuildManage/TownWindowframe/BtnHeaderBuildSelect"}},
    {TaskGuide::TownManagementUpgrade,
     {"MainTabWidget/BtnSwitchTownMangement", "MainTabWidget/TownBuildManage/TownWindowframe/BtnHeaderUpgradeDefault"}},
    {TaskGuide::MergeGame, {"MainTabWidget/BtnEntrance"}},
    {TaskGuide::ScenesPage, {"MainTabWidget/LongDisplayButton/BtnLandmark"}},
    {TaskGuide::ADPage,
     {"MainTabWidget/BtnSwitchCompanyMangement", "MainTabWidget/CompanyRoomManage/CompanyWindowframe/BtnSocialInfluenceSelect"}},
};

ITask::ITask(const TaskRow& row)
    : TaskId(row.TaskID), reward(row.TaskReward), TaskDescription(row.TaskText ? *row.TaskText : std::string()),
      Guide(row.Guide) {
  // None is in the table with an empty list, so a goal without a guide gives no warning; a guide
  // the table lacks leaves GuidePaths empty and the goal is still made.
  auto it = dic.find(Guide);
  if (it != dic.end()) GuidePaths = it->second;
  else engine::Log::Warning("Task " + std::to_string(TaskId) + ": unknown guide " + std::to_string(static_cast<int>(Guide)) + ", no guide");
}

// A goal at 3 of 5 gives the single entry "(3/5)".
std::vector<std::string> ITask::ProgressDescription() const {
  auto [current, target] = Progress();
  return {"(" + std::to_string(current) + "/" + std::to_string(target) + ")"};
}
