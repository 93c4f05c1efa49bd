#include "incidents/EventTriggerBase.h"

#include "platform/core/Node.h"

engine::Vector3 EventTriggerBase::FocusOnPosition() const { return GetNode()->Position(); }
