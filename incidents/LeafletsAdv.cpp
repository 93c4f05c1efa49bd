/*
 * Start places one bear at each branch that does not have one yet, and Update then sets the "pass"
 * trigger on all of them together each time the shared timer passes kWaveSeconds.
 */
#include "incidents/LeafletsAdv.h"

#include "incidents/AdvertScenery.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

void LeafletsAdv::InstantiateSomeObjects() {
  AdvertScenery::ForEachBranchWithout("熊", [this](engine::Node* branch, const std::string& name, int n) {
    engine::Node* made = AdvertScenery::Copy(prePath, AdvertScenery::Area(n), name);
    // False tells the branch walk that no bear was made here.
    if (!made) return false;
    engine::Node* spot = AdvertScenery::DirectChild(branch, "bear");
    if (!spot) {
      engine::Log::Warning("Advertising scenery: " + branch->Name() + " has no child bear; its bear stands at the branch");
      spot = branch;
    }
    made->SetParent(spot, false);
    // The pose is reset after parenting, so the bear takes the exact place, turn and scale of its
    // spot.
    made->SetLocalPosition({});
    made->SetLocalEulerAngles({});
    made->SetLocalScale(engine::Vector3::One());
    bear = made;
    bears.push_back(bear);
    return true;
  });
  engine::Log::Info("Advertising scenery: " + std::to_string(bears.size()) + " bears at the branches");
}

void LeafletsAdv::Update() {
  sec += engine::Time::DeltaTime();
  if (sec <= kWaveSeconds) return;
  // The references are tested each time, as a bear may have been destroyed since it was made.
  for (const auto& b : bears)
    if (engine::Node* node = b.Get())
      if (auto* anim = node->GetComponentInChildren<engine::Animator>(true)) anim->SetTrigger("pass");
  // Subtracting keeps the overshoot, so the rhythm does not drift: at 2.03 s the next wave starts
  // counting from 0.03.
  sec -= kWaveSeconds;
}
