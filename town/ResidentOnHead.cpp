/*
 * Fills a rating bubble with a parcel picture, a random face and star icons, then hides it when
 * its countdown runs out. ShowStar restarts the countdown and replaces the old icons.
 */
#include "town/ResidentOnHead.h"

#include "foundation/ResLoadManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/device/Random.h"
#include "platform/scene/SceneLoader.h"

namespace {
void Show(SimpleUI_Kv::WidgetSwitcher* s, bool shown) {
  if (s) s->GetNode()->SetActive(shown);
}
}  // namespace

void ResidentOnHead::LoadIcons() {
  if (!goodStar) goodStar = ResLoadManager::Instance()->GetPrefab(kGoodStar);
  if (!badStar) badStar = ResLoadManager::Instance()->GetPrefab(kBadStar);
}

void ResidentOnHead::Update() {
  // Tested before subtracting, so the bubble goes one update after the time drops below zero.
  if (life < 0) GetNode()->SetActive(false);
  life -= engine::Time::DeltaTime();
}

void ResidentOnHead::ShowStar(int good, int bad, float duration) {
  GetNode()->SetActive(true);
  life = duration == 0 ? Life : duration;
  engine::Node* row = star.Get();
  if (row)
    for (engine::Node* icon : row->Children()) engine::Destroy(icon);
  Show(PersonlGood.Get(), false);
  Show(PersonlBad.Get(), false);
  engine::Random& random = engine::Random::Global();
  SimpleUI_Kv::WidgetSwitcher* face = nullptr;
  // Only a full five counts as good; four stars already get the bad face and one of the other
  // parcel pictures.
  if (good == 5) {
    if (Pack) Pack->SetActiveIndex(0);
    face = PersonlGood.Get();
  } else {
    if (Pack) Pack->SetActiveIndex(random.Range(1, 3));
    face = PersonlBad.Get();
  }
  if (face) {
    Show(face, true);
    face->SetActiveIndex(random.Range(0, face->Count()));
  }
  // ShowStar may come before Start, so the templates are fetched here if still missing.
  LoadIcons();
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!row || !loader) return;
  auto place = [&](const std::shared_ptr<const engine::SceneDocument>& tpl, int count) {
    for (int i = 0; tpl && i < count; ++i) loader->Instantiate(*tpl, row);
  };
  place(badStar, bad);
  place(goodStar, good);
}
