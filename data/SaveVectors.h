#pragma once
// The saved forms of a position and a rotation: plain floats, keys x, y, z (and w).
#include <tuple>

#include "data/SaveJson.h"

struct SavedVector3 {
  float x = 0, y = 0, z = 0;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SavedVector3, x), SAVE_FIELD(SavedVector3, y), SAVE_FIELD(SavedVector3, z)};
  }
  friend bool operator==(const SavedVector3&, const SavedVector3&) = default;
};

// A new record holds all four components 0, not the identity rotation.
struct SavedQuaternion {
  float x = 0, y = 0, z = 0, w = 0;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SavedQuaternion, x), SAVE_FIELD(SavedQuaternion, y), SAVE_FIELD(SavedQuaternion, z),
                      SAVE_FIELD(SavedQuaternion, w)};
  }
  friend bool operator==(const SavedQuaternion&, const SavedQuaternion&) = default;
};
