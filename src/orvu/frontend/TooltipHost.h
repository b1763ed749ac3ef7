#pragma once
// The shared tooltip box of the in-level interface as the front end's windows see
// it: the program supplies it, the windows' tests record it.
#include <cstdint>

#include "kavrion/core/String.h"

namespace orvu {

class TooltipHost {
 public:
  virtual void setTooltipText(const kavrion::String& body) = 0;
  virtual void setTooltipTitleSubtitleAndText(const kavrion::String& heading,
                                              const kavrion::String& subtitle,
                                              const kavrion::String& body) = 0;
  // A title over a text: the same box with no subtitle line.
  virtual void setTooltipTitleAndText(const kavrion::String& heading,
                                      const kavrion::String& body) {
    setTooltipTitleSubtitleAndText(heading, kavrion::String(), body);
  }
  // The size the tooltip's content gives it.
  virtual int32_t tooltipWidth() = 0;
  virtual int32_t tooltipHeight() = 0;
  // The box lays itself out again only when the position changes.
  virtual void placeTooltip(int32_t x, int32_t y) = 0;
  virtual void hideTooltip() = 0;
  virtual void updateTooltip(float dt) = 0;

 protected:
  ~TooltipHost() = default;
};

}  // namespace orvu
