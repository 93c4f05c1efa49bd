/*
 * Replaces the base Pull but still fills the fields that the inherited Push reads to put the
 * figure back.
 */
#include "headquarters/SaunaSeatImpl.h"

SaunaSeatImpl::SaunaSeatImpl(CompanyRoomSeat* s) : RoomSeatImpl(s) {
  if (s) arriveTarget = s->GetNode()->Find("ArriveTarget");
}

void SaunaSeatImpl::Pull(engine::Node* t) {
  engine::Node* at = transform.Get();
  if (!t || !at) return;
  pulledTransform = t;
  originPosition = t->Position();
  // The offset is added along the world axes, so it does not turn with the seat.
  t->SetPosition(at->Position() + offset);
  t->SetRotation(at->Rotation());
}
