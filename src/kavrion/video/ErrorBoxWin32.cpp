// The video start's error box.
#include "kavrion/os/MessageBox.h"

namespace kavrion::video {

void showErrorBox(const char* text, const char* title) {
  os::messageBox(text, title, os::kIconError, os::kButtonsOk);
}

}  // namespace kavrion::video
