#pragma once
// The town camera rig and the town touch input; the level load switches them with their camera.
#include "platform/core/Component.h"

class EasyCamera : public engine::Component {};
class EasyInput : public engine::Component {};
