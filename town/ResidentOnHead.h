#pragma once
// The older rating bubble of the small canvas UI: a parcel picture, a good or bad face and a row
// of star icons, hidden again after its display time.
#include <memory>

#include "foundation/ui/SimpleUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneFile.h"

class ResidentOnHead : public engine::Component {
public:
  static constexpr const char* kGoodStar = "Prefabs/UI/Resident/GoodStar";
  static constexpr const char* kBadStar = "Prefabs/UI/Resident/BadStar";

  engine::Ref<SimpleUI_Kv::WidgetSwitcher> Pack;
  engine::Ref<SimpleUI_Kv::WidgetSwitcher> PersonlGood;
  engine::Ref<SimpleUI_Kv::WidgetSwitcher> PersonlBad;
  engine::Ref<engine::Node> star;  // holds the star icons in a row
  float Life = 5;
  float life = 0;
  std::shared_ptr<const engine::SceneDocument> goodStar;
  std::shared_ptr<const engine::SceneDocument> badStar;

  // Shows `bad` bad and then `good` good stars for `duration` seconds (0: for Life).
  void ShowStar(int good, int bad, float duration);

protected:
  void Start() override { LoadIcons(); }
  void Update() override;

private:
  void LoadIcons();
};
