/*
 * Gives a waypoint its default path entry and derives the two ends of its curve.
 */
#include "town/NodeScript.h"

void NodeScript::Awake() {
  if (!ThisNodeClass.Node) ThisNodeClass = {engine::Ref<engine::Node>(GetNode()), Speed};
}

void NodeScript::UpdateCurvePoints() {
  const engine::Vector3 at = GetNode()->Position();
  auto toward = [&](const engine::Ref<engine::Node>& other, float distance) {
    const engine::Node* n = other.Get();
    // Without a neighbour, or at zero distance, the end stays on the waypoint.
    return n ? at + (n->Position() - at).Normalized() * distance : at;
  };
  CurveStartPoint = toward(BefNode, EntryDistance);
  CurveEndPoint = toward(AftNode, ExitDistance);
}
