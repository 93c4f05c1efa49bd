#pragma once
// The clips of a controller by name, and the first clip whose name holds a text.
#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"

class AnimatorStateMotion {
public:
  explicit AnimatorStateMotion(const engine::ControllerPtr& controller);

  // Clip name -> clip; the first clip of each name.
  std::map<std::string, engine::ClipPtr> Clips;

  // The first clip, in the controller's order, whose name contains the text; null when none does.
  engine::ClipPtr Like(const std::string& text) const;

private:
  std::vector<engine::ClipPtr> ordered_;
};
