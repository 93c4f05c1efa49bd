/*
 * Start puts the seat on offer and looks up its arrival point; pose, pull and push go to the
 * shared behaviour object, and Pose gives null without one.
 */
#include "headquarters/CompanyRoomSeat.h"

void CompanyRoomSeat::Start() {
  Available = true;
  ArriveTarget = GetNode()->Find("ArriveTarget");
}

engine::ClipPtr CompanyRoomSeat::Pose() const {
  return pullPushPoseImplementation ? pullPushPoseImplementation->Pose() : nullptr;
}

void CompanyRoomSeat::Pull(engine::Node* transform) {
  if (pullPushPoseImplementation) pullPushPoseImplementation->Pull(transform);
}

void CompanyRoomSeat::Push() {
  if (pullPushPoseImplementation) pullPushPoseImplementation->Push();
}
