/*
 * Turns repeated in and out calls into one counted event per change of state: bIsOut drops
 * repeats, so SlideIn, SlideIn, SlideOut raises 1 once on both events.
 */
#include "incidents/SlideMode.h"

#include <string>

#include "platform/core/Log.h"

void SlideMode::SlideIn() {
  if (!bIsOut) return;
  bIsOut = false;
  ++iInTimes;
  if (OnSlideInEvent.Empty()) return;
  OnSlideInEvent.Raise(iInTimes);
  engine::Log::Info("滑入次数" + std::to_string(iInTimes) + " ");
}

void SlideMode::SlideOut() {
  if (bIsOut) return;
  bIsOut = true;
  ++iOutTimes;
  if (OnSlideOutEvent.Empty()) return;
  OnSlideOutEvent.Raise(iOutTimes);
  engine::Log::Info("滑出次数" + std::to_string(iOutTimes) + " ");
}
