#pragma once
// Where sounds are heard from; a state holder without a back end.
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {};

}  // namespace engine
