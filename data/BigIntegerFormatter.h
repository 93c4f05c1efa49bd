#pragma once
// Big integers in editor-made assets: stored as decimal text; a null text reads as 0.
#include <optional>
#include <string>

#include "data/Money.h"

namespace BigIntegerFormatter {
inline std::string Serialize(const Money& value) { return value.ToString(); }
// Malformed text throws std::invalid_argument, naming it.
inline Money Deserialize(const std::optional<std::string>& text) { return text ? Money::FromString(*text) : Money(0); }
}  // namespace BigIntegerFormatter
