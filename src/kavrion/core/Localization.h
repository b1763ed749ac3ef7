#pragma once
// The process-wide table of localised texts, filled once from "localized/strings.csv":
// column 0 holds the keys, the row "LANG_ID" names each column's language, and the
// column of the user's language is loaded (else "EN", else column 1). The table also
// gives the digit-group separator ("numbers_magnitude_separator") and the chosen
// language code, which selects the per-language folder of localised files.
//
// Until a table is loaded (and when "strings.csv" could not be read) every lookup
// gives the not-found text "not found", the language and separator are empty and
// every localised path is "localized/" followed by the name. Main thread only.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion {

class CsvTable;

namespace localization {

struct Entry {
  String key;
  String text;
};

// Adds the rows of table under the column of language (may be null). Rows with an
// empty key, and keys already present (the first row of a key wins, also over an
// earlier load), are skipped; texts are unescaped. False for a table of fewer than
// 2 columns, which loads nothing.
bool load(const CsvTable& table, const char* language);

bool hasString(const char* key);
// The key's text; the shared not-found text for a missing key. The reference is
// valid until unload.
const String& getString(const char* key);
const String& getLanguage();
const String& getMagnitudeSeparator();

// "localized/<language>/<name>" when the file system has that file, else
// "localized/<name>". name is relative and uses "/".
String getLocalizedPath(const char* name);

// How getLocalizedPath asks whether a file exists. The file system sets its own
// when a provider is added (before that no file exists), so that core needs
// nothing of the file system but its file interface.
using FileTest = bool (*)(const char* name);
void setFileTest(FileTest test);

// Frees every entry and the table's texts.
void unload();

// In place: "\n", "\r" and "\t" (a backslash and a letter) become LF, CR and TAB and
// two backslashes one; any other backslash stays with the byte after it. Returns
// the new length.
uint32_t unescape(char* text, uint32_t length);

}  // namespace localization
}  // namespace kavrion
