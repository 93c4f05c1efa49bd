#pragma once
// The older flat variant of the mini-game: pieces are canvas images with 2-D bodies inside a panel.
// Nothing in the game starts it; reading Instance() makes it from its built-in template when no
// controller exists. Scoring and failing are left empty.
#include <memory>
#include <string>
#include <vector>

#include "merge_game/MergeGameItemGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class MergeGameMain : public engine::Component {
public:
  static constexpr const char* kTemplate = "Assets/Resources/MergeGame/MergeGame";

  // The template's groups as asset paths of their pieces; made into Cfgs when the controller wakes.
  struct GroupPaths {
    std::vector<std::string> ItemElements;
    std::string Level2, Level3;
  };
  std::vector<GroupPaths> CfgPaths;

  std::vector<std::shared_ptr<MergeGameItemGroup>> Cfgs;
  engine::Ref<engine::Node> panel;
  engine::Ref<engine::Node> nextItem;
  float nextGenItemTime = 0;
  float Thickness = 5;
  bool Drag = false;
  static engine::Ref<MergeGameMain> _instance;

  // The stored controller, else the first in the loaded scenes, else a new one from the template.
  static MergeGameMain* Instance();
  void Reward() {}

  void GenNewItem();
  void DragItem(engine::Vector2 pointer);
  void DropItem();

protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
};
