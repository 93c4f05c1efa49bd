/*
 * Awake shows the bag look of the preset style; Start then hangs the bag's own object on the
 * socket, or leaves it in place without one.
 */
#include "delivery/ManBag.h"

#include "town/ObjectSwitcher.h"

void ManBag::Awake() {
  objectSwitcher = GetComponent<ObjectSwitcher>();
  SetBagStyle(curBagStyle);
}

void ManBag::Start() {
  engine::Node* socket = BagSocket.Get();
  if (!socket) return;
  GetNode()->SetParent(socket, false);
  GetNode()->SetLocalPosition(engine::Vector3::Zero());
}

void ManBag::SetBagStyle(BagStyle style) {
  curBagStyle = style;
  if (ObjectSwitcher* s = objectSwitcher.Get()) s->SetActiveIndex(static_cast<int>(style));
}
