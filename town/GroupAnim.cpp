/*
 * Dresses a set of figures with shadows and their own animation clips once the level has loaded.
 * Awake switches the component off and the scene event switches it on, which lets Start run and
 * pass each figure to Dress. Update then keeps the collected shadows from turning with their
 * figures. Reload and the two Reset methods are not part of that path and work on the figures
 * present when they are called.
 */
#include "town/GroupAnim.h"

#include "delivery/SetupAnimatorOverrideController.h"
#include "foundation/RpcInvoke.h"
#include "foundation/SceneEvent.h"
#include "platform/animation/Animator.h"
#include "platform/components/Canvas.h"
#include "platform/components/Renderers.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

void GroupAnim::Awake() {
  // The figures wait until every scene of the level is in.
  SetEnabled(false);
  engine::Ref<GroupAnim> self(this);
  levelLoaded_ = SceneEvent::OnPostFiniSceneLoad.Subscribe([self](const std::string&) {
    if (GroupAnim* g = self.Get()) g->SetEnabled(true);
  });
}

void GroupAnim::OnDestroy() {
  if (levelLoaded_) SceneEvent::OnPostFiniSceneLoad.Unsubscribe(levelLoaded_);
  levelLoaded_ = 0;
}

std::vector<engine::Node*> GroupAnim::Figures() const {
  std::vector<engine::Node*> out;
  for (engine::Node* child : GetNode()->Children())
    if (child->ChildCount() > 0) out.push_back(child->GetChild(0));
  return out;
}

void GroupAnim::Start() {
  clipName.clear();
  // A controller without clips has nothing to replace.
  if (_RuntimeAnimatorController) {
    const auto clips = _RuntimeAnimatorController->AnimationClips();
    // The last clip's name becomes the key under which each figure's own clip replaces the shared
    // one.
    if (!clips.empty() && clips.back()) clipName = clips.back()->name;
  }
  for (engine::Node* figure : Figures()) Dress(figure);
}

void GroupAnim::Dress(engine::Node* figure) {
  auto tpl = RpcInvoke::GetResLoadManagerPrefab(kShadowPrefab);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (tpl && loader && !tpl->Roots().empty()) {
    engine::Node* made = loader->Instantiate(*tpl, figure->Position(), tpl->Roots().front().rotation, figure);
    if (made) {
      made->SetLayer(engine::Layers::NameToLayer("Default"));
      if (auto* canvas = made->GetComponentInChildren<engine::Canvas>(true))
        canvas->SetWorldCamera(RpcInvoke::GetCityMainCamera());
      shadows.emplace_back(made);
      shadow = made;
      // One rotation is kept for all shadows, taken from the one made last.
      shadowEulerAngles = made->EulerAngles();
    }
  }
  auto it = _AnimClips.find(figure->Name());
  // A figure without a clip of its own keeps the shadow made above, and its animator is left
  // alone.
  if (it == _AnimClips.end() || !it->second || !_RuntimeAnimatorController) return;
  auto* animator = figure->GetComponent<engine::Animator>();
  if (!animator) animator = figure->AddComponent<engine::Animator>();
  // The shared controller goes on first because the override below is built from the animator.
  animator->SetController(_RuntimeAnimatorController);
  auto over = std::make_shared<engine::AnimatorOverrideController>(
      SetupAnimatorOverrideController::GetEffectiveController(animator));
  if (!clipName.empty()) over->Set(clipName, it->second);
  animator->SetController(over);
  // Animation stops entirely while the figure is out of view, which saves work for mere
  // decoration.
  animator->SetCullingMode(engine::AnimatorCullingMode::CullCompletely);
}

void GroupAnim::Update() {
  const engine::Quaternion keep = engine::Quaternion::Euler(shadowEulerAngles);
  // The shadow is a child of its figure and would turn with it, so its world rotation is written
  // again each frame. Shadows already destroyed are skipped.
  for (const auto& s : shadows)
    if (engine::Node* n = s.Get()) n->SetRotation(keep);
}

void GroupAnim::Reload() {
  std::map<std::string, engine::ClipPtr> next;
  for (engine::Node* figure : Figures()) {
    auto it = _AnimClips.find(figure->Name());
    // A figure new to the table gets an empty entry, which Dress treats as no clip. Names that no
    // longer match a figure drop out, and figures with the same name share one entry.
    next[figure->Name()] = it == _AnimClips.end() ? nullptr : it->second;
  }
  _AnimClips = std::move(next);
}

void GroupAnim::ResetShadow() {
  for (engine::Node* figure : Figures())
    for (auto* skin : figure->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
      skin->SetCastShadows(false);
      skin->SetReceiveShadows(false);
    }
}

void GroupAnim::ResetSpecular() {
  for (engine::Node* figure : Figures())
    for (auto* skin : figure->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
      for (const auto& mat : skin->SharedMaterials())
        if (mat) {
          // These are shared materials, so the change reaches every other renderer that uses them.
          mat->SetFloat("_SpecularHighlights", 0);
          mat->SetFloat("_GlossyReflections", 0);
        }
}
