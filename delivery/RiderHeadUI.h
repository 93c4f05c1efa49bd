#pragma once
// The panel over a rider's head: its name, the number of orders it carries and the box of the
// first order's quality. The texts are kept here too, so the panel reads the same without its
// UI package (headless runs that load no packages).
#include <memory>
#include <string>

#include "data/TableEnums.h"
#include "foundation/ui/Hud.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "views/SceneUI/UI_TakeoutUI.h"

class RiderHeadUI {
public:
  enum class RiderExpressionType { BeFullOfGo = 0, EnergyExplosionTable = 1, Fatigue = 2 };

  static constexpr const char* kPackage = "SceneUI";
  static constexpr const char* kComponent = "TakeoutUI";

  RiderHeadUI(engine::Node* anchor, const std::string& riderName);

  // count <= 0 clears the count and shows the first box.
  void SetOrder(::Quality quality, int count);
  void SetExpression(RiderExpressionType kind);

  const std::string& NameText() const { return nameText_; }
  const std::string& CountText() const { return countText_; }
  const std::string& BoxUrl() const { return boxUrl_; }
  const std::string& ExpressionUrl() const { return expressionUrl_; }
  engine::Node* Anchor() const { return anchor_.Get(); }
  // The panel, or null when the package is not loaded.
  Hud<SceneUI::UI_TakeoutUI>* Panel() const { return hud_.get(); }

private:
  engine::Ref<engine::Node> anchor_;
  std::unique_ptr<Hud<SceneUI::UI_TakeoutUI>> hud_;
  std::shared_ptr<fgui::GTextField> name, count;
  std::shared_ptr<fgui::GLoader> expression, box;
  std::string nameText_, countText_, boxUrl_, expressionUrl_;
};
