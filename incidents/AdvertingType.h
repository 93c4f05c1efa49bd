#pragma once
// The stages of the advertising scenery, in the order a rising advertising level adds them.
#include <cstdint>

enum class AdvertingType : std::int32_t { Null = 0, Leaflets = 1, Truck = 2, Aircraft = 3, Airship = 4 };
