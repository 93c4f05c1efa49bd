#pragma once
// The main-line task runner; its tasks come with the main-line task line.
#include "platform/core/Component.h"

class TaskSystem : public engine::Component {};
