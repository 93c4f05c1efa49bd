/*
 * Answers an advert request by calling the callback with success, and rejects an empty callback
 * with an error.
 */
#include "foundation/AdManager.h"

#include "platform/core/Errors.h"

void AdManager::ShowAd_Express_H(const std::function<void(bool)>& callback) {
  if (!callback) throw engine::NullReferenceError("ShowAd_Express_H: no callback");
  callback(true);
}
