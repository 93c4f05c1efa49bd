/*
 * Remembers that registration ran; nothing here resets the flag.
 */
#include "data/RegisterJsonMapper.h"

namespace {
bool registered = false;
}

void RegisterJsonMapper::HelperRegister() { registered = true; }
bool RegisterJsonMapper::IsRegistered() { return registered; }
