#include "features/RefractionMove.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "platform/input/Screen.h"
#include "platform/ui/UI.h"

void RefractionMove::StartMove(const std::shared_ptr<fgui::GObject>& obj, std::function<void(bool)> action) {
  _obj = obj;
  OnObjectClickAction = std::move(action);
  Reset();
}

void RefractionMove::Reset() {
  life = kLife;
  speed = kSpeed;
  cooldown = kCooldown;
  auto& random = engine::Random::Global();
  const auto [aLo, aHi] = StartRange(engine::Screen::Height());
  const auto [bLo, bHi] = StartRange(engine::Screen::Width());
  const int a = random.Range(aLo, aHi);
  const int b = random.Range(bLo, bHi);
  // A start at the very corner has no way to the top edge: it heads right along it.
  dir = a == 0 && b == 0 ? engine::Vector3{1, 0, 0} : engine::Vector3{static_cast<float>(b), static_cast<float>(-a), 0}.Normalized();
  auto obj = _obj.lock();
  if (!obj) return;
  obj->SetXY(0, static_cast<float>(a));
  obj->SetVisible(true);
  // The box holds only a weak way back: the component may go first.
  engine::Ref<RefractionMove> self = this;
  obj->onClick.Set([self] {
    if (self) self->OnTap();
  });
}

std::pair<int, int> RefractionMove::StartRange(int size) {
  // A screen too small for both margins starts at its middle.
  const int lo = std::min(kStartMargin, size / 2);
  const int hi = std::max(size - kStartMargin, lo + 1);
  return {lo, hi};
}

void RefractionMove::OnTap() {
  engine::Log::Info("Gift box tapped");
  life = 0;
  if (auto obj = _obj.lock()) obj->SetVisible(false);
  if (OnObjectClickAction) OnObjectClickAction(true);
}

void RefractionMove::Update() {
  const float dt = engine::Time::DeltaTime();
  life -= dt;
  cooldown -= dt;
  auto obj = _obj.lock();
  if (!obj || obj->IsDisposed()) return;
  obj->SetVisible(bShow && life > 0);
  if (cooldown < 0) {
    Reset();
    return;
  }
  const float x = obj->x() + dir.x * speed;
  if (x < 0 || x > static_cast<float>(engine::Screen::Width()) - kEdgeMargin) {
    dir.x = -dir.x;
    return;
  }
  const float y = obj->y() + dir.y * speed;
  if (y < 0 || y > static_cast<float>(engine::Screen::Height()) - kEdgeMargin) {
    dir.y = -dir.y;
    return;
  }
  obj->SetXY(x, y);
}
