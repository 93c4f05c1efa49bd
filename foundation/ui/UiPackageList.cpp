/*
 * Holds the ordered package list, derives a package's name from its entry, and registers the
 * packages with the UI toolkit by path.
 */
#include "foundation/ui/UiPackageList.h"

#include "platform/ui/UI.h"

const std::vector<std::string>& UiPackageEntries() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> entries = {
      "Vestrane/Animation",      "Vestrane/BUFF",           "Vestrane/BuiltInTheCompany", "Vestrane/CloudLoading",
      "Vestrane/CommonResource", "Vestrane/DailyTask",      "Vestrane/MainLineTask",      "Vestrane/MainPage",
      "Vestrane/OnlineReward",   "Vestrane/OnlineDuration", "Vestrane/Popup",             "Vestrane/Revenue",
      "Vestrane/SceneUI",        "Vestrane/SetUp",          "Vestrane/SignIn",            "Vestrane/SyntheticTakeout",
      "Vestrane/Top",            "Vestrane/Town",           "Vestrane/TownEvent",         "Vestrane/Turntable",
      "Vestrane/UpgradeBenefits", "Vestrane/NewGuide"};
  return entries;
}

std::string UiPackageName(const std::string& entry) {
  // Cuts at the last slash: "A/B/C" gives "C", and an entry without a slash comes back whole.
  auto slash = entry.rfind('/');
  return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

bool RegisterUiPackages(const std::string& assetsRoot, bool withBuiltIn) {
  bool ok = true;
  // AddPackage stands left of the && so that it still runs after an earlier failure; one
  // unreadable package does not stop the rest from registering.
  for (const auto& e : UiPackageEntries()) ok = fgui::UIPackage::AddPackage(assetsRoot + "/Package/" + e) && ok;
  if (withBuiltIn) ok = fgui::UIPackage::AddPackage(assetsRoot + "/Resources/fui/VersionUpdate") && ok;
  return ok;
}
