#pragma once
// The four boost kinds, whose nested markers (`<Kind>::Buffer`) the readers of a boost test for.
#include "incidents/DoubleRevenueBufferGroup.h"
#include "incidents/DoubleTheTipBufferGroup.h"
#include "incidents/DoubledExperienceBufferGroup.h"
#include "incidents/FullSpeedUpBufferGroup.h"
