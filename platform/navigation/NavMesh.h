#pragma once
// A navigation mesh baked with Recast from world-space triangles, queried with Detour.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;  // degrees
  float cellSize = 0.1667f;
  float cellHeight = 0.1f;
  // Contour edges longer than this are split; 0 never splits. Long splits make long streets'
  // contours carry many vertices, and Recast's polygon merge grows with their cube.
  float maxEdgeLength = 12.0f;
};

class NavMesh {
public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Bakes from a triangle soup (vertices, three indices per triangle). False when nothing
  // walkable came out; the mesh is then empty.
  bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
             const NavMeshBuildSettings& settings);
  bool Empty() const { return query_ == nullptr; }

  // Bakes are kept by their input (the last few): building from the same triangles and settings
  // again, in this mesh or another, reuses the result. BakeCount counts the bakes that ran.
  static int BakeCount();
  static void ForgetBakes();

  // The nearest point on the mesh within a box around `position`.
  bool SamplePosition(Vector3 position, Vector3& onMesh) const;
  // Corners from start to end (both snapped onto the mesh, end included). False when either end
  // is off the mesh or no path joins them.
  bool FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& corners) const;

private:
  struct Deleter {
    void operator()(dtNavMesh* m) const;
    void operator()(dtNavMeshQuery* q) const;
  };
  void Clear();
  static bool Bake(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                   const NavMeshBuildSettings& settings, std::vector<unsigned char>& tile);
  bool Load(const std::vector<unsigned char>& tile, const NavMeshBuildSettings& settings);
  std::unique_ptr<dtNavMesh, Deleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, Deleter> query_;
  Vector3 searchExtents_{2, 4, 2};
};

}  // namespace engine
