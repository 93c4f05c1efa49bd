#pragma once
// The town camera the developer tools move: the component on the level's main camera.
#include "foundation/SceneHelper.h"
#include "platform/components/Camera.h"
#include "platform/core/Node.h"
#include "town/EasyCamera.h"

struct PMCamera {
  static EasyCamera* Town() {
    engine::Camera* camera = SceneHelper::MainCamera();
    engine::Node* node = camera ? camera->GetNode() : nullptr;
    return node ? node->GetComponent<EasyCamera>() : nullptr;
  }
};
