#pragma once
// The component base of a staff figure's animation driver.
#include "headquarters/IAnimInCompany.h"
#include "platform/core/Component.h"

class AnimCtlInCompany : public engine::Component, public IAnimInCompany {};
