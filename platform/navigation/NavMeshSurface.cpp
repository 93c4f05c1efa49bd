/*
 * Turns the solid box colliders under a surface's node into one world-space triangle list and
 * bakes the navigation mesh from it. Enabled surfaces sit in a shared list that ForScene searches
 * by scene; Mesh() then bakes on first use. Later collider changes are not noticed until
 * BuildNavMesh runs again.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>

#include "platform/components/Collider.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace engine {
namespace {

std::vector<NavMeshSurface*>& Registry() {
  static std::vector<NavMeshSurface*> surfaces;
  return surfaces;
}

// Twelve triangles of a box collider, wound outwards, in world space.
void AppendBox(const BoxCollider& box, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  const Node* node = box.GetNode();
  const Vector3 h = box.Size() * 0.5f, c = box.Center();
  // Boxes share one vertex list, so indices are offset by what is already there: the second box's
  // corners start at 8.
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // For example i = 5 (bits 1 and 4) gives the corner +x, -y, +z.
    Vector3 local{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
    vertices.push_back(node->TransformPoint(local));
  }
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Counter-clockwise seen from outside, with y up.
  static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3},   // top
                                   {0, 1, 5}, {0, 5, 4},   // bottom
                                   {1, 3, 7}, {1, 7, 5},   // +x
                                   {0, 4, 6}, {0, 6, 2},   // -x
                                   {4, 5, 7}, {4, 7, 6},   // +z
                                   {0, 2, 3}, {0, 3, 1}};  // -z
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) triangles.push_back(base + f[k]);
}

}  // namespace

NavMeshSurface::~NavMeshSurface() { Unregister(); }

void NavMeshSurface::OnEnable() {
  auto& r = Registry();
  // Listed once at most; list order decides which surface ForScene prefers.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void NavMeshSurface::OnDisable() { Unregister(); }

// Does nothing when the surface is not listed, so the destructor may follow OnDisable.
void NavMeshSurface::Unregister() { std::erase(Registry(), this); }

bool NavMeshSurface::BuildNavMesh() {
  // Set before the outcome is known: after a failed bake Mesh() does not try again on every call.
  built_ = true;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  if (Node* node = GetNode()) {
    for (BoxCollider* box : node->GetComponentsInChildren<BoxCollider>())
      if (box->Enabled() && !box->IsTrigger()) AppendBox(*box, vertices, triangles);
  }
  // Filled by position, so the order must match the fields of NavMeshBuildSettings.
  NavMeshBuildSettings s{agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight, maxEdgeLength};
  if (!mesh_.Build(vertices, triangles, s)) {
    Log::Warning("NavMeshSurface " + Name() + ": no walkable area");
    return false;
  }
  return true;
}

const NavMesh& NavMeshSurface::Mesh() {
  if (!built_) BuildNavMesh();
  return mesh_;
}

NavMeshSurface* NavMeshSurface::ForScene(const Scene* scene) {
  for (NavMeshSurface* s : Registry())
    if (s->GetNode() && s->GetNode()->GetScene() == scene) return s;
  return nullptr;
}

}  // namespace engine
