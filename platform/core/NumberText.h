#pragma once
// Numbers in the text form the game's runtime gives them by default ("G": 7 significant digits
// for float, 15 for double; exponent form "1.5E+07" / "1E-05" outside 1e-5 .. 10^digits).
#include <string>

namespace engine {

std::string FloatText(float value);
std::string DoubleText(double value);

}  // namespace engine
