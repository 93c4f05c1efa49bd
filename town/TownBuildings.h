#pragma once
// The town buildings the level load attaches.
#include "town/Merchant.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/Reward.h"
#include "town/Road.h"
#include "town/ShowByShopLevel.h"
