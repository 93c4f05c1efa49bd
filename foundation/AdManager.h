#pragma once
// Rewarded-advert facade. No advert is shown: every request succeeds at once.
#include <functional>

#include "foundation/Singleton.h"

class AdManager : public Singleton<AdManager> {
 public:
  // Calls callback(true) inside the call, before returning.
  static void ShowAd_Express_H(const std::function<void(bool)>& callback);
  void ShowAd() {}
};
