#include "features/RefractionMove.h"

#include "platform/core/Engine.h"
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
  const int a = random.Range(kStartMargin, engine::Screen::Height() - kStartMargin);
  const int b = random.Range(kStartMargin, engine::Screen::Width() - kStartMargin);
  dir = engine::Vector3{static_cast<float>(b), static_cast<float>(-a), 0}.Normalized();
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

void RefractionMove::OnTap() {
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
