#pragma once
// The start-up and crash messages: a system message box, always top-most and
// task-modal, owned by the active window. The box's title and text also go to the
// log, so that a run without anyone to read the screen still tells what it said.
#include <cstdint>

namespace kavrion::os {

enum MessageBoxIcon : int32_t {
  kIconNone = 0,
  kIconError = 1,
  kIconQuestion = 2,
  kIconWarning = 3,
  kIconInformation = 4,
};

enum MessageBoxButtons : int32_t {
  kButtonsOk = 0,
  kButtonsOkCancel = 1,
  kButtonsAbortRetryIgnore = 2,
  kButtonsYesNoCancel = 3,
  kButtonsYesNo = 4,
  kButtonsRetryCancel = 5,
  kButtonsCancelTryContinue = 6,
  kButtonsOkHelp = 7,
};

enum MessageBoxResult : int32_t {
  kResultOk = 0,  // also every answer not listed
  kResultCancel = 1,
  kResultAbort = 2,
  kResultRetry = 3,
  kResultIgnore = 4,
  kResultYes = 5,
  kResultNo = 6,
  kResultClose = 7,
  kResultHelp = 8,
  kResultTryAgain = 9,
  kResultContinue = 10,
};

// Shows the UTF-8 text under the UTF-8 title and waits for the answer. An icon or
// button set outside the lists gives no icon or OK alone.
int32_t messageBox(const char* text, const char* title, int32_t icon, int32_t buttons);

}  // namespace kavrion::os
