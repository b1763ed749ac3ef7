#pragma once
// Colours in the game's data files: hexadecimal ARGB text, always made opaque.
#include <cstdint>

#include <pugixml.hpp>

namespace kavrion::game::strategy {

// 0 for a missing attribute; otherwise the text as an unsigned base-16 number by
// the C library's rule (blanks, a sign and 0x accepted; stops at the first other
// character; 0 for no digits; 0xFFFFFFFF when too large) with the top byte 0xFF.
uint32_t readColorAttribute(const pugi::xml_attribute& attribute);

}  // namespace kavrion::game::strategy
