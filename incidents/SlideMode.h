#pragma once
// Marks an object that counts a finger swiping over it; the town input calls SlideIn and SlideOut.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SlideMode : public engine::Component {
public:
  engine::Event<int> OnSlideInEvent, OnSlideOutEvent;
  int iInTimes = 0;
  int iOutTimes = 0;
  bool bIsOut = true;  // no swipe is over the object

  void SlideIn();
  void SlideOut();
};
