#pragma once
// The cloud cover over the town's unbuilt areas. A one-channel mask (255 cloud, 0 clear) is bound
// to the cloud surface's material as "_Maskmap"; each area region has a mask image of its own
// (255 where the region lies), and building the area's branch stamps that image into the live
// mask, clearing the clouds there.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/components/Material.h"
#include "platform/graphics/Texture.h"

class CloudMask : public engine::Component {
public:
  // Region n is area n + 2: area 1 lies open from the start.
  std::vector<std::shared_ptr<engine::Texture>> areaMasks;
  std::map<int, bool> mapAreaOpen;
  std::map<int, bool> mapAreaOpenPrepare;
  std::shared_ptr<engine::Material> cloudMat;
  std::shared_ptr<engine::Material> maskMat;
  std::shared_ptr<engine::Texture> orgMaskmap;
  std::shared_ptr<engine::RenderTexture> maskMap;
  std::shared_ptr<engine::RenderTexture> tempRT;
  std::shared_ptr<const engine::Shader> cloudMask;

  static constexpr const char* kStampShader = "Morvenfold/CloudMask";
  static constexpr int kMaskSize = 256;

  // The stamping shader: the live mask keeps cloud only where the area mask ("_MaskTex") is clear.
  static std::shared_ptr<const engine::Shader> StampShader();

  // Queues a region for this frame's stamping; false when the set-up is incomplete or the region
  // has no mask image.
  bool SetAreaVisible(int areaIndex);
  // Forgets the opened regions and puts the starting clouds back.
  void RecoverMask();
  void RenderMaskmap(const std::shared_ptr<engine::Texture>& target);
  bool CheckParas() const;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
