// kavrion::os::messageBox over MessageBoxW.
#include "kavrion/os/MessageBox.h"

#include <windows.h>  // MessageBoxW, GetActiveWindow

#include "kavrion/core/Log.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {

namespace {

// messageBox logs the message, makes UTF-16 copies, shows them and waits, then translates the
// answer. The switches keep this module's numbers apart from the system's constants in both
// directions, and each has a default, so an unknown number still gives a defined outcome.
UINT iconFlags(int32_t icon) {
  switch (icon) {
    case kIconError: return MB_ICONERROR;
    case kIconQuestion: return MB_ICONQUESTION;
    case kIconWarning: return MB_ICONWARNING;
    case kIconInformation: return MB_ICONINFORMATION;
    default: return 0;
  }
}

UINT buttonFlags(int32_t buttons) {
  switch (buttons) {
    case kButtonsOkCancel: return MB_OKCANCEL;
    case kButtonsAbortRetryIgnore: return MB_ABORTRETRYIGNORE;
    case kButtonsYesNoCancel: return MB_YESNOCANCEL;
    case kButtonsYesNo: return MB_YESNO;
    case kButtonsRetryCancel: return MB_RETRYCANCEL;
    case kButtonsCancelTryContinue: return MB_CANCELTRYCONTINUE;
    case kButtonsOkHelp: return MB_OK | MB_HELP;
    default: return MB_OK;
  }
}

// IDOK takes the default, and so does the 0 that MessageBoxW returns when it cannot show the box.
int32_t resultOf(int answer) {
  switch (answer) {
    case IDCANCEL: return kResultCancel;
    case IDABORT: return kResultAbort;
    case IDRETRY: return kResultRetry;
    case IDIGNORE: return kResultIgnore;
    case IDYES: return kResultYes;
    case IDNO: return kResultNo;
    case IDCLOSE: return kResultClose;
    case IDHELP: return kResultHelp;
    case IDTRYAGAIN: return kResultTryAgain;
    case IDCONTINUE: return kResultContinue;
    default: return kResultOk;
  }
}

// A heap copy in UTF-16: crash reports are longer than any stack buffer we keep.
wchar_t* wideCopy(const char* text) {
  // Null becomes an empty text, so the caller always gets an array to release with delete[].
  if (!text) text = "";
  uint32_t units = wideLength(text) + 1;
  wchar_t* wide = new wchar_t[units];
  // A failed conversion leaves an empty string, so the box still appears.
  if (!toWide(text, wide, units)) wide[0] = 0;
  return wide;
}

}  // namespace

int32_t messageBox(const char* text, const char* title, int32_t icon, int32_t buttons) {
  // Logging comes first because MessageBoxW does not return until the box is answered.
  kavrion::log("%s: %s: %s", "kavrion::os::messageBox", title ? title : "", text ? text : "");
  wchar_t* wideText = wideCopy(text);
  wchar_t* wideTitle = wideCopy(title);
  // Icon, buttons and modality occupy separate bits of the flags, so they combine without
  // disturbing one another.
  UINT flags = iconFlags(icon) | buttonFlags(buttons) | MB_TOPMOST | MB_TASKMODAL;
  int answer = MessageBoxW(GetActiveWindow(), wideText, wideTitle, flags);
  delete[] wideText;
  delete[] wideTitle;
  return resultOf(answer);
}

}  // namespace kavrion::os
