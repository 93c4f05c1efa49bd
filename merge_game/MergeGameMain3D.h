#pragma once
// The merge mini-game controller on "MergeGame3D"; the level load makes it the instance. One game
// runs from each enabling until the game over: a pending box waits at the top of the tray, the
// player drags it sideways and lets it fall, and the settlement pays the points.
#include <memory>
#include <vector>

#include "merge_game/MergeGameItemGroup3D.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class BoxCollider;
class Node;
}
namespace fgui {
class UIPanel;
}
class BombBase;
class MergeGameItem3D;
class Rest;
class SettlementPop;
struct SynthesisFoodNumberRow;

class MergeGameMain3D : public engine::Component {
public:
  static constexpr const char* kFxMod = "Effect/Particle/Fx_Mod";
  static constexpr const char* kPackEffect = "Effect/Particle/Fx_Pack";
  static constexpr const char* kAreaBomb = "MergeGame/3D/AreaBomb";
  static constexpr const char* kColorBomb = "MergeGame/3D/ColorBomb";
  // The pending piece's place in the controller's space, and the press delay after a drop.
  static constexpr float kPendingHeight = 0.9f;
  static constexpr float kDropDelay = 0.5f;
  static constexpr float kPressDelay = 0.2f;
  static constexpr float kDragDepth = 7.0f;

  static engine::Ref<MergeGameMain3D> _instance;
  static MergeGameMain3D* Instance() { return _instance.Get(); }
  // The mini-game component exists and its object is active itself.
  static bool IsActive();
  // The mini-game is being played; the town ignores taps and hides its bubbles meanwhile.
  static inline bool isGame = false;

  float Extent = 0.65f;
  float Time_StopCheck = 0.5f;
  float timer = 0;
  bool isHit = false;
  bool isFall = false;
  engine::Ref<engine::Node> rearItem;
  engine::Ref<engine::Node> nextItem;
  int nextBomb = 0;  // 0 none, 1 area bomb, -1 colour bomb
  float nextGenItemTime = 0;
  bool gameEnd = false;
  int winGameCount = 0;
  MergeTemplate boxPrefab, firePrefab, objAreaBomb, objColorBomb;
  engine::Ref<BombBase> _bomb;
  engine::Ref<engine::Node> itemContainer;
  engine::Ref<fgui::UIPanel> bgItem;
  engine::Ref<engine::Node> wall_left, wall_right, wall_bottom, wall_fire, tran_endline;
  engine::Vector2 lastSceneHeight;
  std::vector<std::shared_ptr<MergeGameItemGroup3D>> Cfgs;
  bool gameOverKey = false;
  bool Drag = false;
  float meshHigh = 0;
  // Raised at every game over: 1 when at least one point was made, else 0.
  engine::Event<int> RewardCount;
  // The open settlement, from the game over until it pays.
  std::shared_ptr<SettlementPop> settlement;

  int WinGameCount() const { return winGameCount; }
  void SetParam(Rest* _rest, int count, bool guide);
  void Reward() { ++winGameCount; }
  void GameOver();
  void PlayEffect(MergeGameItem3D* box);
  void DestroyItemGroup(const MergeGameItemGroup3D* type);

  void GenNewItem();
  void GenBomb(bool isAreaBomb);
  void DragItem(engine::Vector2 pointer);
  void DropItem();
  // Walls, floor, fire strip and end line from the screen's corners.
  void PlaceWalls(int width, int height);

  // The end line can end the game now.
  bool EndLineOn() const;

  // The management level's row; null (logged) when the table has none.
  static const SynthesisFoodNumberRow* FoodNumberRow();
  // The backdrop the wall placement casts its rays against.
  static constexpr const char* kScreenPlane = "ScreenPlane";

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  engine::Routine FlyToTarget(engine::Ref<engine::Node> copy);
  void HandlePress();
  engine::BoxCollider* EndLine() const;
};
