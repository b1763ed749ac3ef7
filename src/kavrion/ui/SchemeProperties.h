#pragma once
// Reading and writing the keys of one <property type="..."> element of a widget's
// scheme element. A kind reads the first element of its own type:
//   PropertyReader keys(node, "scrollbar");
//   if (keys) {                                   // present: missing keys take
//     normalFrame = keys.getUInt("normalframe");  // the defaults given here
//     normalColour = keys.getColor("normalcolor", video::kWhite);
//   }                                             // absent: the fields stay
// Values: int and unsigned in decimal or with a leading "0x"; floats as the C
// library's strtod reads them (a value that is not finite reads as the default,
// with a diagnostic); bool true when the first character is 1, t, T, y or Y.
// Written back with "%d", "%u", "%g", "true" and "false".
#include <cstdint>

#include <pugixml.hpp>

#include "kavrion/core/String.h"
#include "kavrion/video/Color.h"

namespace kavrion::video {
class BitmapFont;
class TextureAtlas;
}  // namespace kavrion::video

namespace kavrion::ui {

class PropertyReader {
 public:
  // The first property child of node whose type is type; none when absent.
  PropertyReader(pugi::xml_node node, const char* type);

  explicit operator bool() const { return static_cast<bool>(element_); }
  bool has(const char* key) const;

  int32_t getInt(const char* key, int32_t missing = 0) const;
  uint32_t getUInt(const char* key, uint32_t missing = 0) const;
  float getFloat(const char* key, float missing = 0.0f) const;
  // False when missing.
  bool getBool(const char* key) const;
  video::Color getColor(const char* key, video::Color missing = video::kWhite) const;
  // "" when missing.
  const char* getText(const char* key) const;
  // The atlas the key names, loaded (the caller owns it); null when the key is
  // missing or empty or the atlas does not load.
  video::TextureAtlas* getAtlas(const char* key) const;
  // The cached font the key names; null when missing, empty or not loadable.
  video::BitmapFont* getFont(const char* key) const;

  pugi::xml_node element() const { return element_; }

 private:
  pugi::xml_node element_;
};

class PropertyWriter {
 public:
  // Appends <property type="type"/> to node.
  PropertyWriter(pugi::xml_node node, const char* type);

  void setInt(const char* key, int32_t value);
  void setUInt(const char* key, uint32_t value);
  void setFloat(const char* key, float value);
  void setBool(const char* key, bool value);
  void setColor(const char* key, video::Color value) { setUInt(key, value.value); }
  void setText(const char* key, const char* value);
  void setText(const char* key, const String& value) { setText(key, value.c_str()); }
  // The atlas's or font's name; nothing for null.
  void setAtlas(const char* key, const video::TextureAtlas* atlas);
  void setFont(const char* key, const video::BitmapFont* font);

  pugi::xml_node element() const { return element_; }

 private:
  pugi::xml_node element_;
};

}  // namespace kavrion::ui
