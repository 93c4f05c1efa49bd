/*
 * Looks up the pose for the seat's kind once, at construction, then moves a figure onto the seat
 * in Pull and back in Push. Push relies on the node and position that Pull stored, and does
 * nothing before a successful Pull.
 */
#include "headquarters/RoomSeatImpl.h"

#include "headquarters/RoomSeatAnimationConfigLoader.h"

// A null seat is read as Stand and leaves the transform empty, which makes Pull return early.
RoomSeatImpl::RoomSeatImpl(CompanyRoomSeat* s) : seat(s), transform(s ? s->GetNode() : nullptr) {
  const E_RoomSeat kind = s ? s->Kind : E_RoomSeat::Stand;
  pose = RoomSeatAnimationConfigLoader::Clip(kind);
  if (s) s->pose = pose;
  offset = RoomSeatAnimationConfigLoader::Offset(kind);
  eulerAngles = RoomSeatAnimationConfigLoader::Rotation(kind);
}

void RoomSeatImpl::Pull(engine::Node* t) {
  engine::Node* at = transform.Get();
  if (!t || !at) return;
  pulledTransform = t;
  // Taken before the reparenting and the move, since Push must return to the spot where the figure
  // stood.
  originPosition = t->Position();
  t->SetParent(at, true);
  t->SetLocalPosition(offset);
  t->SetLocalRotation(engine::Quaternion::Euler(eulerAngles));
}

void RoomSeatImpl::Push() {
  engine::Node* t = pulledTransform.Get();
  if (!t) return;
  t->SetParent(nullptr, true);
  t->SetPosition(originPosition);
}
