// orvu::countText: a number put into a localised text.
#include "orvu/frontend/CountText.h"

#include <cstring>

#include "kavrion/core/Localization.h"

namespace orvu {

// Swaps the one stretch where the token is found for the value, formatted through a "%1" pattern
// with the localised separator; a token standing twice is replaced once.
kavrion::String countText(const char* key, const char* token, int32_t value) {
  kavrion::String text(kavrion::localization::getString(key));
  const int32_t at = text.find(token);
  if (at < 0) return text;
  kavrion::String number("%1");
  number.argInt(value, 0, ' ', kavrion::localization::getMagnitudeSeparator().c_str());
  text.replaceString(static_cast<uint32_t>(at), static_cast<uint32_t>(std::strlen(token)), number);
  return text;
}

}  // namespace orvu
