#pragma once
// UTF-8 sequences as the readers and writers of text formats check them.
#include <cstddef>
#include <string_view>

namespace engine::utf8 {

// The length of the well-formed sequence that starts at s[i] (its code point in *cp), or 0 when
// there is none: a stray or truncated byte, an overlong form or a surrogate.
std::size_t SequenceAt(std::string_view s, std::size_t i, char32_t* cp = nullptr);

// Writes the code point as UTF-8 into out (room for 4 bytes); returns the byte count.
std::size_t Encode(char32_t cp, char* out);

bool IsValid(std::string_view s);

}  // namespace engine::utf8
