#pragma once
// One vibration now or after a delay, when the player's vibration switch allows it.
#include <cstdint>
#include <functional>

class VibrateHelper {
public:
  static bool bEnableVibrate;

  static void DoOnce();
  // Returns at once; the vibration follows after ms milliseconds on the main thread. The switch is
  // read when the call is made, not again after the wait.
  static void DelayDoOnce(int ms);

  // The platform's one-shot vibration; there is no motor here, so it only counts (tests watch it).
  static std::function<void()> Vibrate;
  static std::int64_t VibrationCount;
};

class VibrateConfig {
public:
  static constexpr int kBuildRestDelayVibrate = 3000;
  static constexpr int kUpRestDelayVibrate = 3000;
  static constexpr int kBuildMerchantDelayVibrate = 3000;
  static constexpr int kUpMerchantDelayVibrate = 3000;
  static constexpr int kGameMergeDelayVibrate = 3000;
};
