// The message box: each button set shows its buttons and maps the pressed one to
// the engine's answer. A helper thread presses the button.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "kavrion/os/MessageBox.h"

namespace kavrion::os {
namespace {

// Waits for the box by its title and presses a button of it; false when no box came.
bool pressWhenShown(const wchar_t* title, int button) {
  for (int i = 0; i < 200; ++i) {
    HWND box = FindWindowW(L"#32770", title);
    if (box && IsWindowVisible(box)) {
      return PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0) != 0;
    }
    Sleep(25);
  }
  return false;
}

TEST(OsMessageBox, MapsEachButtonToItsAnswer) {
  struct Case {
    int32_t buttons;
    int press;
    int32_t expected;
  };
  const Case cases[] = {
      {kButtonsOk, IDOK, kResultOk},
      {kButtonsOkCancel, IDCANCEL, kResultCancel},
      {kButtonsAbortRetryIgnore, IDABORT, kResultAbort},
      {kButtonsAbortRetryIgnore, IDIGNORE, kResultIgnore},
      {kButtonsYesNoCancel, IDYES, kResultYes},
      {kButtonsYesNo, IDNO, kResultNo},
      {kButtonsRetryCancel, IDRETRY, kResultRetry},
      {kButtonsCancelTryContinue, IDTRYAGAIN, kResultTryAgain},
      {kButtonsCancelTryContinue, IDCONTINUE, kResultContinue},
      {99, IDOK, kResultOk},
  };
  for (const Case& c : cases) {
    bool pressed = false;
    std::thread presser([&] { pressed = pressWhenShown(L"kavrion box test", c.press); });
    int32_t answer = messageBox("Pick one", "kavrion box test", kIconQuestion, c.buttons);
    presser.join();
    ASSERT_TRUE(pressed) << c.buttons;
    EXPECT_EQ(c.expected, answer) << "buttons " << c.buttons << " pressed " << c.press;
  }
}

}  // namespace
}  // namespace kavrion::os
