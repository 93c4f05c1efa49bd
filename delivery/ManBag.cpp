#include "delivery/ManBag.h"

// The object switcher comes with the town's small components; until it is in, a bag shows no style.
#if __has_include("town/ObjectSwitcher.h")
#include "town/ObjectSwitcher.h"
#define MF_HAS_OBJECT_SWITCHER 1
#else
#define MF_HAS_OBJECT_SWITCHER 0
#endif

void ManBag::Awake() {
#if MF_HAS_OBJECT_SWITCHER
  objectSwitcher = GetComponent<ObjectSwitcher>();
#endif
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
#if MF_HAS_OBJECT_SWITCHER
  if (ObjectSwitcher* s = objectSwitcher.Get()) s->SetActiveIndex(static_cast<int>(style));
#endif
}
