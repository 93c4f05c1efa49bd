/*
 * Provides the single storage behind SceneEvent's static events and its load flag, which starts
 * false.
 */
#include "foundation/SceneEvent.h"

engine::Event<const std::string&> SceneEvent::OnPostStartSceneLoad;
engine::Event<const std::string&> SceneEvent::OnPostFiniSceneLoad;
engine::Event<const std::string&> SceneEvent::OnPostFiniPreload;
bool SceneEvent::IsSceneManagerLoad = false;
