// The morvenfold executable. The full command line arrives with the engine's settings.
#include "platform/core/Log.h"

int main() {
  engine::Log::Info("morvenfold");
  return 0;
}
