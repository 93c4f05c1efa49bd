#pragma once
// The floating gift box of the main screen: it drifts across the screen for 20 s of every 120,
// bouncing off the edges, and reports a tap.
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fgui {
class GObject;
}

class RefractionMove : public engine::Component {
public:
  static constexpr float kLife = 20, kCooldown = 120, kSpeed = 1;
  static constexpr int kStartMargin = 300;  // the start height and the aim stay this far from the edges
  static constexpr float kEdgeMargin = 130;  // the box turns this far short of the right and bottom edges

  engine::Vector3 dir;  // UI space: x right, y down
  std::weak_ptr<fgui::GObject> _obj;
  float speed = kSpeed;  // per frame
  float cooldown = kCooldown;
  float life = kLife;
  bool bShow = true;
  std::function<void(bool)> OnObjectClickAction;

  // Keeps the box and the tap callback, then starts an appearance.
  void StartMove(const std::shared_ptr<fgui::GObject>& obj, std::function<void(bool)> action);
  // A new appearance: on the left edge at a random height, heading for a random point of the top edge.
  void Reset();
  void Show(bool show) { bShow = show; }
  // The start heights or aims along a screen side: [lo, hi), never empty.
  static std::pair<int, int> StartRange(int size);

protected:
  void Update() override;

private:
  void OnTap();
};
