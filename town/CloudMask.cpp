/*
 * Clears the town's clouds region by region by painting into one live mask texture that the cloud
 * material reads. Awake builds the stamping material and the live mask, and Start fills that mask
 * from the starting image and binds it. SetAreaVisible only queues a region; Update drains the
 * queue and has RenderMaskmap do the painting.
 */
#include "town/CloudMask.h"

#include <string>

#include "platform/components/Renderers.h"
#include "platform/graphics/Graphics.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"

std::shared_ptr<const engine::Shader> CloudMask::StampShader() {
  static const auto shader = engine::Shader::Register(kStampShader, [](const engine::ShaderPixel& p) {
    const auto area = p.material ? p.material->GetTextureImage("_MaskTex") : nullptr;
    if (!area) return p.source;
    // Stamping multiplies, so cleared texels stay clear whatever is stamped later. A full mask of
    // 255 under an area value of 255 gives 0, 0 leaves 255, and 51 gives 204.
    return p.source * (255.0f - area->Sample(p.u, p.v)) / 255.0f;
  });
  return shader;
}

void CloudMask::Awake() {
  if (!cloudMask) cloudMask = StampShader();
  maskMat = std::make_shared<engine::Material>("cloudMask", cloudMask);
  if (!maskMap) maskMap = std::make_shared<engine::RenderTexture>(kMaskSize, kMaskSize, 0);
  if (maskMap->Name().empty()) maskMap->SetName("CloudMaskmap");
}

void CloudMask::Start() {
  if (!CheckParas()) return;
  engine::Graphics::Blit(*orgMaskmap, *maskMap);
  cloudMat->SetTexture("_Maskmap", maskMap);
  if (auto* renderer = GetNode()->GetComponent<engine::MeshRenderer>()) {
    // The surface draws the material that holds the live mask.
    renderer->SetSharedMaterial(cloudMat);
    renderer->SetEnabled(true);
  }
}

bool CloudMask::CheckParas() const { return cloudMat && orgMaskmap && maskMat && maskMap; }

bool CloudMask::SetAreaVisible(int areaIndex) {
  if (!CheckParas()) return false;
  // A negative region would read before the list.
  if (areaIndex < 0 || areaIndex >= static_cast<int>(areaMasks.size())) return false;
  if (!areaMasks[areaIndex]) return false;
  mapAreaOpenPrepare[areaIndex] = true;
  return true;
}

// The queue is dropped along with the opened regions, or a waiting region would be stamped into
// the restored clouds on the next Update.
void CloudMask::RecoverMask() {
  mapAreaOpen.clear();
  mapAreaOpenPrepare.clear();
  if (CheckParas()) engine::Graphics::Blit(*orgMaskmap, *maskMap);
}

void CloudMask::RenderMaskmap(const std::shared_ptr<engine::Texture>& target) {
  if (!maskMap || !target || !maskMat) return;
  // The result goes through a temporary texture because one texture cannot be both source and
  // destination of a blit.
  tempRT = engine::RenderTexture::GetTemporary(maskMap->Width(), maskMap->Height(), maskMap->Depth());
  maskMat->SetTexture("_MaskTex", target);
  engine::Graphics::Blit(*maskMap, *tempRT, *maskMat);
  engine::Graphics::Blit(*tempRT, *maskMap);
  engine::RenderTexture::ReleaseTemporary(tempRT);
  tempRT.reset();
}

void CloudMask::Update() {
  if (!mapAreaOpenPrepare.empty()) {
    const auto queued = std::move(mapAreaOpenPrepare);
    // A moved-from map has no guaranteed content, so it is emptied explicitly before new regions
    // are queued.
    mapAreaOpenPrepare.clear();
    for (const auto& [region, open] : queued) {
      if (!open || region >= static_cast<int>(areaMasks.size())) continue;
      mapAreaOpen[region] = true;
      RenderMaskmap(areaMasks[region]);
    }
  }
  // Developer keys: F1..F12 open regions 0..11, Page Down brings the clouds back. Most frames have
  // no key down at all, and naming thirteen keys each frame is not free.
  if (!engine::Input::AnyKeyDown()) return;
  static const std::string kRegionKeys[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // These keys are read after the queue was drained, so a region opened here is stamped on the
  // next frame.
  for (int k = 1; k <= 12; ++k)
    if (engine::Input::GetKeyDown(kRegionKeys[k - 1])) SetAreaVisible(k - 1);
  if (engine::Input::GetKeyDown("PageDown")) RecoverMask();
}
