#pragma once
// The typed attribute readers of the data files. A missing attribute gives the
// caller's value; a text that does not read as its type is reported, naming the
// file and line of the current orvu::DataDocument, and also gives the caller's
// value, so that every reader always has a usable value.
#include <cstdint>

#include <pugixml.hpp>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"

namespace orvu {

class DataValues {
 public:
  DataValues() = delete;

  // Decimal, or hexadecimal after 0x or 0X (after the optional '-' of a signed
  // number), with blanks around; within the type's range.
  static int32_t readInt(const pugi::xml_node& element, const char* name, int32_t missing);
  // The same for an attribute already found (null: missing) of the element.
  static int32_t readInt(const pugi::xml_node& element, const pugi::xml_attribute& attribute,
                         int32_t missing);
  static uint32_t readUInt(const pugi::xml_node& element, const char* name, uint32_t missing);
  // A finite decimal number with optional fraction and exponent.
  static float readFloat(const pugi::xml_node& element, const char* name, float missing);
  // True when the text begins with 1, t, T, y or Y; a text other than true, false,
  // yes, no, 1 or 0 (in any case) is reported but read by that rule.
  static bool readBool(const pugi::xml_node& element, const char* name, bool missing);
  // Two decimal numbers separated by blanks, as "12 -4"; (0, 0) when missing.
  static kavrion::Point readIntPair(const pugi::xml_node& element, const char* name);
  static kavrion::Vector2 readFloatPair(const pugi::xml_node& element, const char* name);
  // A text of at most N - 1 bytes; a longer one is reported and leaves out empty.
  template <uint32_t N>
  static void readName(const pugi::xml_node& element, const char* name,
                       kavrion::FixedString<N>& out) {
    const char* text = element.attribute(name).as_string();
    if (!out.assign(text)) {
      reportTooLong(element, name, text, N);
      out.clear();
    }
  }
  // An atlas path, backslashes turned into slashes; empty when missing.
  static kavrion::String readPath(const pugi::xml_node& element, const char* name);

  // Whole-text parsers without diagnostics; false for a text that does not read.
  static bool parseInt(const char* text, int32_t& value);
  static bool parseUInt(const char* text, uint32_t& value);
  static bool parseFloat(const char* text, float& value);

  // One diagnostic about an element: the function, the file and line when a
  // document is being read, the element's name, then the message.
  static void report(const char* function, const pugi::xml_node& element, const char* format,
                     ...) __attribute__((format(printf, 3, 4)));

 private:
  static void reportTooLong(const pugi::xml_node& element, const char* name, const char* text,
                            uint32_t capacity);
};

}  // namespace orvu
