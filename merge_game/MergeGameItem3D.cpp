/*
 * Carries a 3D piece from growing in through drop, landing and merge to its removal. Init names it
 * and starts the growth with the collider off; Fire turns the collider on, lets it fall and marks
 * it active. Collisions deal with landing and merging, triggers with the blast sphere and the dead
 * line. isActive marks a dropped piece still in play, onPlane one that has landed, hasCollision
 * one already used up. The group looks pieces up by node name, so that name must match the
 * template's.
 */
#include "merge_game/MergeGameItem3D.h"

#include <fmt/format.h>

#include "foundation/ResLoadManager.h"
#include "foundation/VibrateHelper.h"
#include "merge_game/BombBase.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"
#include "platform/scene/SceneLoader.h"

namespace {

constexpr const char* kItemTag = "Item";
constexpr const char* kDeadTag = "Dead";

std::string Vec(engine::Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// Holds a Ref because the line may be destroyed during the delay.
engine::Task EnableLater(engine::Ref<engine::BoxCollider> line, float seconds) {
  co_await engine::Delay{seconds};
  if (line) line->SetEnabled(true);
}

engine::Task DestroyLater(engine::Ref<engine::Node> node, float seconds) {
  co_await engine::Delay{seconds};
  if (node) engine::Destroy(node.Get());
}

}  // namespace

// Gives 0 without a mesh, so an offset built on it becomes none.
float MergeGameItem3D::MeshHeight(const engine::Node* node) {
  const engine::MeshRenderer* mesh = node ? node->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
  return mesh ? mesh->MeshSize().y : 0.0f;
}

// Takes the present scale as the full size. A second call during the growth would take a smaller
// size as full.
void MergeGameItem3D::Init(const std::string& myName, std::shared_ptr<MergeGameItemGroup3D> group_, bool isMergedItem) {
  Power = 0.2f;
  GetNode()->SetName(myName);
  group = std::move(group_);
  // Off until Fire, so a waiting piece collides with nothing.
  if (auto* box = GetNode()->GetComponent<engine::Collider>()) box->SetEnabled(false);
  isMerged = isMergedItem;
  const engine::Vector3 full = GetNode()->LocalScale();
  GetNode()->SetLocalScale(full * 0.5f);
  StartCoroutine(GrowIn(full));
}

engine::Routine MergeGameItem3D::GrowIn(engine::Vector3 full) {
  const engine::Vector3 from = full * 0.5f;
  float elapsed = 0;
  while (elapsed < Power) {
    co_yield engine::WaitForEndOfFrame{};
    elapsed += engine::Time::DeltaTime();
    // Power is the growth time. With 0.2 s, after 0.05 s t is 0.25 and the scale is 0.5 + 0.5 *
    // 0.25 = 0.625 of full.
    const float t = Power > 0 ? std::min(elapsed / Power, 1.0f) : 1.0f;
    GetNode()->SetLocalScale(from + (full - from) * t);
  }
  // Also sets the full size when Power is 0 and the loop never runs.
  GetNode()->SetLocalScale(full);
}

void MergeGameItem3D::Fire() {
  if (auto* box = GetNode()->GetComponent<engine::Collider>()) box->SetEnabled(true);
  engine::Rigidbody* body = GetNode()->GetComponent<engine::Rigidbody>();
  if (!body) body = GetNode()->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(true);
  rigBody = body;
  isActive = true;
}

void MergeGameItem3D::Start() {
  GetNode()->SetTag(kItemTag);
  _objBombEffect = ResLoadManager::Instance()->GetPrefab(kBombEffect);
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  // Only a piece already fired when Start runs is tested, so one still waiting to be dropped is
  // not packed. Merge calls Init, which sets the name this lookup needs, and then Fire as soon as
  // it has added the component.
  if (isActive && group && !group->NextItem(GetNode()->Name())) {
    // Made at the cap level: packed at once.
    if (game) game->PlayEffect(this);
    engine::Destroy(GetNode());
    return;
  }
  if (isMerged) PlayMergeEffect();
}

void MergeGameItem3D::PlayMergeEffect() {
  auto tpl = ResLoadManager::Instance()->GetPrefab(kMergeEffect);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) return;
  engine::Node* fx = loader->Instantiate(*tpl, GetNode());
  if (!fx) return;
  // One mesh height below the piece's origin; as a child, the effect follows the piece.
  fx->SetLocalPosition(engine::Vector3::Down() * MeshHeight(GetNode()));
  for (const char* part : {"Fx_Particle", "Fx_Stars"})
    if (engine::Node* p = fx->Find(part)) p->SetLocalScale(engine::Vector3::One());
  if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Play();
  engine::Destroy(fx, 1.5f);
}

void MergeGameItem3D::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.collider ? collision.collider->GetNode() : nullptr;
  if (!other) return;
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  // The first touch of another piece ends the drop, and onPlane makes this happen once per piece.
  if (other->CompareTag(kItemTag) && !onPlane) {
    // The end line comes back half a second after the first landing; a piece gone by then leaves it off.
    if (game && game->tran_endline)
      if (auto* line = game->tran_endline->GetComponent<engine::BoxCollider>())
        GetNode()->GetEngine()->StartTask(EnableLater(line, kEndLineRearm), this);
    if (game) {
      game->isFall = false;
      game->isHit = true;
    }
    onPlane = true;
  }
  auto* piece = other->GetComponent<MergeGameItem3D>();
  // One contact may be reported to both pieces; the flag on either side stops the second report
  // from merging the pair again.
  if (hasCollision || !piece || piece->hasCollision || !group) return;
  const std::string& self = GetNode()->Name();
  const std::string& name = other->Name();
  if (!group->MergeAble(self, name)) return;
  if (MergeTemplate next = group->NextItem(self, name)) Merge(*piece, next);
}

// The new stack takes the place of the piece that was hit. Both flags go up first, so neither
// piece can merge or be counted again before its destruction takes effect.
void MergeGameItem3D::Merge(MergeGameItem3D& other, const MergeTemplate& next) {
  hasCollision = true;
  other.hasCollision = true;
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  engine::Node* at = other.GetNode();
  if (loader) {
    if (engine::Node* made = loader->Instantiate(*next, at->Parent())) {
      made->SetLocalPosition(at->LocalPosition());
      auto* item = made->AddComponent<MergeGameItem3D>();
      // A merged piece counts as landed from the start; otherwise its first touch would end a drop
      // that belongs to another piece.
      item->onPlane = true;
      // Init must come before Fire: it switches the collider off and Fire switches it on again.
      // The other way round the piece would fall without a collider.
      item->Init(MergeGameItemGroup3D::NameOf(next), group, true);
      item->Fire();
      engine::Log::Info("MergeGame: " + GetNode()->Name() + " + " + at->Name() + " -> " + made->Name());
    }
  }
  VibrateHelper::DelayDoOnce(10);
  engine::Destroy(at);
  engine::Destroy(GetNode());
}

void MergeGameItem3D::OnTriggerEnter(engine::Collider* other) {
  engine::Node* node = other ? other->GetNode() : nullptr;
  if (!node) return;
  MergeGameMain3D* game = MergeGameMain3D::Instance();
  // The area bomb's blast sphere.
  if (isActive && dynamic_cast<engine::SphereCollider*>(other) && node->GetComponentInParent<BombBase>(true)) {
    if (game) game->Reward();
    // With isActive down a second overlap report scores nothing, and hasCollision keeps the piece
    // out of merges and colour bombs until it is gone.
    isActive = false;
    hasCollision = true;
    engine::Destroy(GetNode());
    return;
  }
  // Only a dropped piece ends the game: the waiting one hangs at the line's height.
  if (node->CompareTag(kDeadTag) && isActive && game && !game->gameOverKey) {
    engine::Log::Info("外卖游戏结束！当前外卖盒的位置是" + Vec(GetNode()->LocalPosition()) + "大小是" +
                      Vec(GetNode()->LocalScale()) + "\n死亡线的位置是" +
                      Vec(game->tran_endline ? game->tran_endline->Position() : engine::Vector3()) + "\n外面盒名字是" +
                      GetNode()->Name());
    game->GameOver();
    SetAlpha(1);
    // Stops other pieces that touch the line from ending the game again.
    game->gameOverKey = true;
    return;
  }
  if (node->CompareTag(kItemTag) && game) game->isFall = false;
}

void MergeGameItem3D::DestroyByColorBomb() {
  // Already merged away, blown up or being removed: it counted once.
  if (hasCollision) return;
  if (MergeGameMain3D* game = MergeGameMain3D::Instance()) game->Reward();
  // Consumed now: no later merge or blast counts it again.
  hasCollision = true;
  isActive = false;
  if (auto* own = GetNode()->GetComponent<engine::MeshRenderer>()) {
    // Disabling hides the mesh at once, whenever the destruction itself takes effect.
    own->SetEnabled(false);
    engine::Destroy(own);
  }
  // Gathered before the effect is added below, so the effect's meshes cannot be picked. The node's
  // own renderer is left out because it was dealt with above, and of the rest only the first found
  // is destroyed.
  std::vector<engine::MeshRenderer*> left;
  for (auto* r : GetNode()->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->GetNode() != GetNode()) left.push_back(r);
  engine::Log::Info(fmt::format("{0}", left.size()));
  if (!left.empty()) engine::Destroy(left.front());
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (_objBombEffect && loader)
    if (engine::Node* fx = loader->Instantiate(*_objBombEffect, GetNode())) {
      fx->SetLocalPosition({0, 0, -0.1f});
      for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->GetNode()->SetLocalScale(engine::Vector3::One() * 0.13f);
        ps->Play();
      }
    }
  // The effect is a child of this node, so the node has to outlast it; the flags set above keep
  // the piece out of play meanwhile.
  GetNode()->GetEngine()->StartTask(DestroyLater(GetNode(), kColorBombRemoval), this);
}

// The first call gives the renderer a material copy of its own, so fading this piece leaves others
// with the same material alone. Later calls reuse that copy and change only its alpha.
void MergeGameItem3D::SetAlpha(float a) {
  auto* renderer = GetNode()->GetComponentInChildren<engine::MeshRenderer>(true);
  if (!renderer) return;
  if (!material) {
    auto shared = engine::Material::Load(renderer->Material());
    // When the shared material cannot be loaded, a new one is made from the renderer's material
    // value.
    material = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>(renderer->Material());
    // Switches the copy to premultiplied transparency: depth writing goes off and the premultiply
    // keyword replaces the alpha test and alpha blend ones. Without this an alpha below 1 might
    // not show.
    material->SetFloat("_SrcBlend", 1);
    material->SetFloat("_DstBlend", 10);
    material->SetFloat("_ZWrite", 0);
    material->DisableKeyword("_ALPHATEST_ON");
    material->DisableKeyword("_ALPHABLEND_ON");
    material->EnableKeyword("_ALPHAPREMULTIPLY_ON");
    material->SetRenderQueue(3000);
    renderer->SetSharedMaterial(material);
  }
  engine::Color c = material->GetColor();
  c.a = a;
  material->SetColor(c);
}
