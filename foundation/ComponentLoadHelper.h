#pragma once
// Attaches the game's components to the named objects of a freshly loaded level.
#include <string>

#include "foundation/Singleton.h"

namespace engine {
class Node;
}

class ComponentLoadHelper : public Singleton<ComponentLoadHelper> {
public:
  void LoadComponent(const std::string& scene);
  void LoadCompanyInside();
  void LoadSmallGame(const std::string& scene);

  void LoadRoad();
  void LoadBuilding();
  engine::Node* GetFirstRoadParent();
  engine::Node* GetFirstRestParent();

  // A scene object the attachment needs is missing: one error line naming it; the load goes on.
  static void MissingObject(const std::string& path);
};
