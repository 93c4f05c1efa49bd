#pragma once
// The hidden developer panel, a level-scoped manager on "SceneObject": the H key shows or hides it,
// and its rows of fields and buttons run cheat and inspection commands on the town. The panel is a
// model: a window back end draws it through PMHelperGui, tests press its rows.
#include <memory>
#include <string>
#include <vector>

#include "features/PMFpsCounter.h"
#include "features/PMHelperGui.h"
#include "features/PMHelperViewItem.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class PMHelper : public engine::Component {
public:
  static constexpr const char* kToggleKey = "H";

  int nLine = 0;
  engine::Vector2 nStartPos{100, 100};
  int nH = 50;
  int nW = 200;
  bool bShow = false;
  engine::Ref<PMFpsCounter> fpsCounter;
  std::vector<std::unique_ptr<ViewItem>> items;

  // Appends a row with captions s1, s2 (first button) and s3 (second button) and the fields' texts.
  ViewItem* AddLine(const std::string& s1, const std::string& label, const std::string& s2, const std::string& label2,
                    const std::string& s3);
  // One GUI pass: every row in order while shown, nothing while hidden.
  void OnGUI(PMHelperGui& gui);

protected:
  void Awake() override;
  void Update() override;

private:
  void AddRows();
  void SetGold(const std::string& amount);
  void UpgradeRiders(const std::string& quality, const std::string& maxLevel);
  void HireRiders(const std::string& quality, const std::string& count);
  void FollowRider(const std::string& quality, const std::string& index);
  void SetCameraDistance(const std::string& distance);
  void SetCameraAngle(const std::string& angle);
  void ToggleClouds();
  void ToggleCompany();
  void ToggleLights();
  void HideRoads();
  void HideAreaOthers();
  void StopAnimators();
  void ShowRiders(bool show);
  void SetTimeScale(const std::string& scale);
  void MaxTown();
  void CoinOnEveryResident();
  void ToggleResidentCoins();

  // The clouds are looked up once: a hidden object is not found by name again.
  engine::Ref<engine::Node> clouds_;
  bool coinsShown_ = true;
};
