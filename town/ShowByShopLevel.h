#pragma once
// Shows the restaurant's variant child of its shop level.
#include "platform/core/Component.h"

class ShowByShopLevel : public engine::Component {};
