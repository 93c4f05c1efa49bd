#pragma once
// The three places of a level and the record naming one scene of it.
#include <string>

enum class ScenePlace { SP_City = 0, SP_Comany = 1, SP_SmallGame = 2 };

struct SceneInfo {
  std::string fullname;  // asset path of the scene, with the scene extension
  std::string name;
  ScenePlace place = ScenePlace::SP_City;
};
