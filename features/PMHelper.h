#pragma once
// The developer debug panel; the level load gets or adds it on "SceneObject".
#include "platform/core/Component.h"

class PMHelper : public engine::Component {};
