/*
 * On waking, asks for the level named after the scene its node is in; without a scene it does
 * nothing.
 */
#include "foundation/SceneAdapter.h"

#include "foundation/RpcInvoke.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

void SceneAdapter::Awake() {
  engine::Log::Info("[加载] SceneAdapter::Awake begin (判断是否需要挂载MainEntry)-------------------");
  engine::Scene* scene = GetNode()->GetScene();
  if (scene) RpcInvoke::StartLoadLevel(scene->Name());
}
