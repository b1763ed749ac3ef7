#pragma once
// What a text widget's block holds, as UTF-8; empty without a block or text.
#include <string>

#include "kavrion/core/Strings.h"
#include "kavrion/ui/Text.h"

namespace orvu::test {

inline std::string textOf(const kavrion::ui::Text* widget) {
  if (!widget || !widget->getTextBlock() || !widget->getTextBlock()->text) return "";
  char buffer[2048];
  kavrion::strings::utf16ToUtf8(buffer, sizeof buffer, widget->getTextBlock()->text);
  return buffer;
}

}  // namespace orvu::test
