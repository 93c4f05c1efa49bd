/*
 * Builds the tutorial's four canvases as inactive children of its own node and writes the tutorial
 * step to the headquarters. Start makes the canvases, picks up the camera and buttons, then either
 * continues at the stored step or, while the town data is not ready, raises the black cover.
 * Update handles that second case by marking the data ready and starting at step 0.
 * FindGameObjectTrans works apart from this sequence and shares only the objScene cache between
 * its calls.
 */
#include "features/NewUserGuideEx.h"

#include "data/DataManager.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "town/EasyCamera.h"
#include "town/SceneQuery.h"

namespace {
constexpr float kPlaneDistance = 5;
}

NewUserGuideEx* NewUserGuideEx::InScene() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindObjectOfType<NewUserGuideEx>() : nullptr;
}

// Returns the new canvas inactive, or null when the path is empty or the template, the scene
// loader or the instance is missing, so callers test the result. A negative sortingOrder keeps the
// template's own order, as the video canvas does with -1.
engine::Node* NewUserGuideEx::Make(const std::string& templatePath, const char* name, bool townCamera, int sortingOrder) {
  auto tpl = templatePath.empty() ? nullptr : ResLoadManager::Instance()->GetPrefab(templatePath);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) {
    engine::Log::Warning(std::string("NewUserGuideEx: no template for ") + name + " (" + templatePath + ")");
    return nullptr;
  }
  engine::Node* made = loader->Instantiate(*tpl, GetNode(), false);
  if (!made) return nullptr;
  made->SetName(name);
  if (auto* canvas = made->GetComponent<engine::Canvas>()) {
    canvas->SetMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(townCamera ? SceneHelper::MainCamera() : engine::Camera::Main());
    canvas->planeDistance = kPlaneDistance;
    if (sortingOrder >= 0) canvas->sortingOrder = sortingOrder;
  }
  made->SetActive(false);
  return made;
}

void NewUserGuideEx::Start() {
  engine::Engine* e = GetNode()->GetEngine();
  if (engine::Node* cam = e->Find("Main Camera")) {
    _Camera = cam->GetComponent<EasyCamera>();
    // The camera script may sit on a parent of the camera node instead of the node itself.
    if (!_Camera) _Camera = cam->GetComponentInParent<EasyCamera>();
  }

  objEffectParent = Make(btnEffectPrefab, kEffectName, true, 4);
  if (objEffectParent) {
    if (engine::Node* b = objEffectParent->Find("Button")) effectBtn = b->GetComponent<engine::CanvasButton>();
    effectTrans = objEffectParent->Find("P_Dianji");
  }
  blockMask = Make(blockMaskPrefab, kCoverName, true, 3);
  dialog = Make(dialogPrefab, kDialogName, false, 4);
  if (dialog) {
    if (auto* scaler = dialog->GetComponent<engine::CanvasScaler>()) {
      scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
      scaler->referenceResolution = {1080, 1920};
    }
    dilogBtn = dialog->GetComponentInChildren<engine::CanvasButton>(true);
  }
  videoPlayer = Make(videoPrefab, kVideoName, false, -1);

  Company* hq = Company::Instance();
  curGuideIndex = hq ? hq->curGuideIndex() : 0;
  DataManager* town = DataManager::Instance();
  if (town && town->IsDataInit()) StartBT(curGuideIndex);
  else if (blockMask) blockMask->SetActive(true);
}

// Acts only while the data flag is unset; setting the flag here makes later frames return at once.
void NewUserGuideEx::Update() {
  DataManager* town = DataManager::Instance();
  if (!town || town->IsDataInit()) return;
  town->SetIsDataInit(true);
  StartBT(0);
}

void NewUserGuideEx::StartBT(int n) {
  if (Company* hq = Company::Instance()) hq->SetcurGuideIndex(n);
}

// Splits at the first slash: "Town/Shop/Door" gives the root "Town" and the rest "Shop/Door". A
// remembered root that now reads as null is searched for again and its entry replaced.
engine::Node* NewUserGuideEx::FindGameObjectTrans(const std::string& path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos || slash == 0) return nullptr;
  const std::string root = path.substr(0, slash);
  engine::Node* top = nullptr;
  if (auto it = objScene.find(root); it != objScene.end()) top = it->second.Get();
  if (!top) {
    // Only a root (no "/") is looked for, so the name search does not read the path's own slashes.
    top = GetNode()->GetEngine()->Find(root);
    if (!top) {
      engine::Log::Error("找不到位置[" + root + "]");
      return nullptr;
    }
    objScene[root] = top;
  }
  return top->Find(path.substr(slash + 1));
}
