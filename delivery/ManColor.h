#pragma once
// Colours the rider outfit by quality: the hat and head slots of the body mesh "Waimaiyuan".
#include <map>
#include <string>

#include "data/TableEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class ManColor : public engine::Component {
public:
  ::Quality quality = ::Quality::Normal;
  // Object name -> material (asset path) of the skinned meshes below the model.
  std::map<std::string, std::string> MatTable;
  std::string strReplaceMatName;
  std::map<::Quality, std::string> ReplaceHeadQualityMat;

  // The material file (under "Assets/Package/") of a quality; empty for Hero.
  static std::string QualityMaterialPath(::Quality quality);
  // The quality's material on the body mesh; Legend and Hero keep theirs.
  void Apply();

protected:
  void Awake() override;
  void Start() override;

private:
  static engine::Routine TakeQualityNextFrame(engine::Ref<ManColor> self);
};
