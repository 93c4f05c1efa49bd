/*
 * Passes a town name to subscribers when a level starts loading, when its components are in place
 * and when the preload ends.
 */
#pragma once
// The three level-load events between start-up code and the rest of the game.
#include <functional>
#include <string>

#include "platform/core/Event.h"

class SceneEvent {
public:
  using PostSceneLoadEvent = std::function<void(const std::string& sc)>;

  static engine::Event<const std::string&> OnPostStartSceneLoad;
  static engine::Event<const std::string&> OnPostFiniSceneLoad;
  static engine::Event<const std::string&> OnPostFiniPreload;
  // Read by LoadLevel: when true and no town is current, the level loads directly without a detour
  // through the boot scene.
  static bool IsSceneManagerLoad;

  static void PostStartSceneLoadEvent(const std::string& sc) { OnPostStartSceneLoad.Raise(sc); }
  static void PostFiniSceneLoadEvent(const std::string& sc) { OnPostFiniSceneLoad.Raise(sc); }
  static void PostFiniPreloadEvent(const std::string& sc) { OnPostFiniPreload.Raise(sc); }
};
