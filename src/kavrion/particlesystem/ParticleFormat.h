#pragma once
// What the emitter and its controllers share of the ".emt" forms: little-endian
// fields of the binary form and typed attributes of the XML form.
#include <cstdint>

#include <pugixml.hpp>

namespace kavrion::filesystem {
class File;
}

namespace kavrion::particlesystem::format {

// Each reads one field; false (the value unchanged) when the file ends first.
bool readU8(filesystem::File* file, uint8_t& value);
bool readU32(filesystem::File* file, uint32_t& value);
bool readFloat(filesystem::File* file, float& value);

// Decimal, or hexadecimal after "0x"; digits stop at the first other character,
// no digits give 0 and a value past 32 bits gives 0xFFFFFFFF.
uint32_t parseUnsigned(const char* text);
// The attribute's value, or fallback when the element lacks it.
uint32_t unsignedAttribute(const pugi::xml_node& element, const char* name, uint32_t fallback);
float floatAttribute(const pugi::xml_node& element, const char* name, float fallback);
// True when the text starts with '1', 'T', 't', 'Y' or 'y'.
bool boolAttribute(const pugi::xml_node& element, const char* name, bool fallback);

}  // namespace kavrion::particlesystem::format
