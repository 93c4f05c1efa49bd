#pragma once
// The scene tutorial's host in the town: it makes the click-effect canvas, the black cover, the
// dialogue and the video canvas from its templates, keeps the tutorial step in the town's save, and
// finds the scene objects that tutorial actions address by path.
#include <map>
#include <string>

#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class EasyCamera;

class NewUserGuideEx : public engine::Component {
public:
  static constexpr const char* kEffectName = "点击特效";
  static constexpr const char* kCoverName = "黑幕";
  static constexpr const char* kDialogName = "对话框";
  static constexpr const char* kVideoName = "视频";

  engine::Ref<EasyCamera> _Camera;
  engine::Ref<engine::Node> dialog;
  engine::Ref<engine::CanvasButton> dilogBtn;
  engine::Ref<engine::CanvasButton> effectBtn;
  engine::Ref<engine::Node> effectTrans;
  engine::Ref<engine::Node> videoPlayer;
  engine::Ref<engine::Node> objEffectParent;
  engine::Ref<engine::Node> blockMask;
  float CameraH = 30;
  float CameraRotX = 30;
  // Template paths below "Assets/Package/", set where the host is placed.
  std::string btnEffectPrefab, dialogPrefab, videoPrefab, blockMaskPrefab;
  int curGuideIndex = 0;
  std::map<std::string, engine::Ref<engine::Node>> objScene;

  // Shared by the dialogue and click-effect actions: the player tapped, and (for the dialogue) the real
  // time after which a closing clip has been shown long enough.
  bool tapped = false;
  double tapDeadline = 0;

  // The town's saved tutorial step becomes n.
  void StartBT(int n);
  // The object at "root/rest": the root an active scene object found by name (and remembered), the rest
  // a path below it. None for a path without a "/" after its first character, or an unknown root
  // (logged).
  engine::Node* FindGameObjectTrans(const std::string& path);

  // The host placed in the loaded scenes, or none.
  static NewUserGuideEx* InScene();

protected:
  void Start() override;
  void Update() override;

private:
  engine::Node* Make(const std::string& templatePath, const char* name, bool townCamera, int sortingOrder);
};
