#pragma once
// Cool-downs of the three incident schedulers in whole seconds, by scheduler name. The loops read
// them anew each cycle.
#include <map>
#include <string>

namespace TownEventCD {

class EventCDConfig {
public:
  static inline std::map<std::string, int> CDTime = {{"AdEvent", 80}, {"ClickEvent", 60}, {"SlideEvent", 100}};

  // The cool-down of a scheduler; 0 for an unknown name.
  static float Of(const std::string& key) {
    auto it = CDTime.find(key);
    return it == CDTime.end() ? 0.f : static_cast<float>(it->second);
  }
};

}  // namespace TownEventCD
