#pragma once
// Texts of the table with a number put in: the localised text of a key whose
// token is replaced by the number in decimal, its digits grouped by three with
// the localised "numbers_magnitude_separator".
#include <cstdint>

#include "kavrion/core/String.h"

namespace orvu {

// The key's text unchanged when it lacks the token.
kavrion::String countText(const char* key, const char* token, int32_t value);

}  // namespace orvu
