// kavrion::ui::PropertyReader and PropertyWriter: the value syntax of scheme keys.
#include "kavrion/ui/SchemeProperties.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::ui {

// Reads and writes the attributes of one property element, chosen by its type. The reader's
// constructor picks the first matching child and each getter then looks its key up in that
// element. With no match element_ stays a null handle, on which pugixml lookups give empty
// attributes, so getters fall back to their defaults instead of failing. The writer appends a new
// element and turns each value into text that goes through setText, so attributes stand in the
// order of the calls.
PropertyReader::PropertyReader(pugi::xml_node node, const char* type) {
  for (pugi::xml_node p = node.child("property"); p; p = p.next_sibling("property")) {
    if (std::strcmp(p.attribute("type").as_string(), type) == 0) {
      element_ = p;
      return;
    }
  }
}

bool PropertyReader::has(const char* key) const {
  return static_cast<bool>(element_.attribute(key));
}

// pugixml reads exactly the scheme syntax: an optional sign, then "0x" and hex
// digits or decimal digits; out of range saturates.
int32_t PropertyReader::getInt(const char* key, int32_t missing) const {
  pugi::xml_attribute a = element_.attribute(key);
  return a ? a.as_int() : missing;
}

uint32_t PropertyReader::getUInt(const char* key, uint32_t missing) const {
  pugi::xml_attribute a = element_.attribute(key);
  return a ? a.as_uint() : missing;
}

float PropertyReader::getFloat(const char* key, float missing) const {
  pugi::xml_attribute a = element_.attribute(key);
  if (!a) return missing;
  // Text that does not start with a number reads as 0, not as missing. The finite check follows
  // the narrowing to float, so 1e39, which is finite as a double, is refused too.
  float value = static_cast<float>(std::strtod(a.value(), nullptr));
  // A NaN or an infinity would reach the float-to-integer conversions of alphas
  // and positions.
  if (!std::isfinite(value)) {
    log("%s: value '%s' of key '%s' is not a finite number",
        "kavrion::ui::PropertyReader::getFloat", a.value(), key);
    return missing;
  }
  return value;
}

bool PropertyReader::getBool(const char* key) const {
  // A missing attribute's value is an empty string and not null, so the first character is then
  // the terminator and the result is false.
  char first = element_.attribute(key).value()[0];
  return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

video::Color PropertyReader::getColor(const char* key, video::Color missing) const {
  return video::Color(getUInt(key, missing.value));
}

const char* PropertyReader::getText(const char* key) const {
  return element_.attribute(key).value();
}

video::TextureAtlas* PropertyReader::getAtlas(const char* key) const {
  const char* name = getText(key);
  // An empty name means no atlas and never reaches the loader.
  return *name ? video::TextureAtlas::load(name) : nullptr;
}

video::BitmapFont* PropertyReader::getFont(const char* key) const {
  const char* name = getText(key);
  return *name ? video::getFont(name) : nullptr;
}

PropertyWriter::PropertyWriter(pugi::xml_node node, const char* type)
    : element_(node.append_child("property")) {
  // The type goes on first; it is what a PropertyReader matches to find this element again.
  element_.append_attribute("type") = type;
}

void PropertyWriter::setInt(const char* key, int32_t value) {
  char text[16];
  // The longest result, -2147483648, needs 12 bytes with its terminator.
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  setText(key, text);
}

void PropertyWriter::setUInt(const char* key, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  setText(key, text);
}

void PropertyWriter::setFloat(const char* key, float value) {
  char text[32];
  // "%g" keeps six significant digits, so 0.12345678 is saved as 0.123457 and does not read back
  // as exactly the same float.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  setText(key, text);
}

void PropertyWriter::setBool(const char* key, bool value) {
  setText(key, value ? "true" : "false");
}

void PropertyWriter::setText(const char* key, const char* value) {
  // This appends without looking for an existing key, so set each key once per writer: a second
  // attribute of the same name would be hidden behind the first when read.
  element_.append_attribute(key) = value ? value : "";
}

void PropertyWriter::setAtlas(const char* key, const video::TextureAtlas* atlas) {
  // With no atlas the key is left out, which getAtlas reads back as null.
  if (atlas) setText(key, atlas->name);
}

void PropertyWriter::setFont(const char* key, const video::BitmapFont* font) {
  if (font) setText(key, font->name.c_str());
}

}  // namespace kavrion::ui
