#pragma once
// Boost markers: their presence on an object means the boost applies there. Their timing and
// placement come with the boosts themselves.
#include "platform/core/Component.h"

class DoubleRevenueBufferGroup {
public:
  class Buffer : public engine::Component {};
};

class DoubleTheTipBufferGroup {
public:
  class Buffer : public engine::Component {};
};

class DoubledExperienceBufferGroup {
public:
  class Buffer : public engine::Component {};
};

class FullSpeedUpBufferGroup {
public:
  class Buffer : public engine::Component {};
};
