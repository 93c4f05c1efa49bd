#pragma once
// Bakes a navigation mesh for its scene from the solid box colliders below its object (itself
// included): box tops within the slope limit are walkable, everything else blocks. The bake runs
// on first use or on BuildNavMesh(); call it again after the geometry changed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/NavMesh.h"

namespace engine {

class Scene;

class NavMeshSurface : public Component {
public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  float cellSize = 0.1667f;
  float cellHeight = 0.1f;
  float maxEdgeLength = 12.0f;  // see NavMeshBuildSettings

  ~NavMeshSurface() override;

  // Rebakes now; false (with a warning) when nothing walkable was found.
  bool BuildNavMesh();
  // The baked mesh, baking it first when needed.
  const NavMesh& Mesh();
  bool Built() const { return built_; }

  // The first enabled surface of an active object in the scene, or null. Valid this frame only.
  static NavMeshSurface* ForScene(const Scene* scene);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void Unregister();
  NavMesh mesh_;
  bool built_ = false;
};

}  // namespace engine
