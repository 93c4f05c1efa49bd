#pragma once
// Base of plain (non-component) managers: one shared instance, made on first use, never cleared.
// Main thread only.
#include <type_traits>

#include "foundation/CoreInitable.h"

template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (!m_Instance) {
      // Stored before CoreInit, so a re-entrant Instance() inside it sees this same object.
      m_Instance = new T();
      if constexpr (std::is_base_of_v<CoreInitable, T>) static_cast<CoreInitable*>(m_Instance)->CoreInit();
    }
    return m_Instance;
  }

 private:
  static inline T* m_Instance = nullptr;
};
