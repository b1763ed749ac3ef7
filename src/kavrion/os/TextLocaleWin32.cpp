// The user's locale through CompareStringW, GetStringTypeW and the locale's ANSI
// code page.
#include "kavrion/os/TextLocale.h"

#include <windows.h>

namespace kavrion::os {
namespace {

// The ANSI code page of the user's default locale (not the process's, which a
// compatibility setting may change).
UINT userCodePage() {
  UINT codePage = 0;
  if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t))) {
    return CP_ACP;
  }
  return codePage;
}

bool codePageWrites(UINT codePage, wchar_t unit) {
  // UTF-8 writes every character, and its conversion takes no default-character test.
  if (codePage == CP_UTF8) return true;
  char bytes[4];
  BOOL usedDefault = FALSE;
  int written = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                                    nullptr, &usedDefault);
  return written > 0 && !usedDefault;
}

}  // namespace

bool equalIgnoringCase(const char16_t* a, uint32_t aUnits, const char16_t* b, uint32_t bUnits) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<LPCWSTR>(a),
                        static_cast<int>(aUnits), reinterpret_cast<LPCWSTR>(b),
                        static_cast<int>(bUnits)) == CSTR_EQUAL;
}

bool isLocaleLetterOrDigit(char16_t unit) {
  const wchar_t wide = static_cast<wchar_t>(unit);
  WORD type = 0;
  if (!GetStringTypeW(CT_CTYPE1, &wide, 1, &type)) return false;
  if ((type & (C1_UPPER | C1_LOWER | C1_DIGIT | C1_ALPHA)) == 0) return false;
  static const UINT codePage = userCodePage();
  return codePageWrites(codePage, wide);
}

}  // namespace kavrion::os
