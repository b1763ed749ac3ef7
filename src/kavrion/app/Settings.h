#pragma once
// The process-wide settings store: named values kept as text, converted on access,
// and the settings file they are read from and written to. The engine creates the
// store at start-up; the application owns the file, the keys and their defaults.
//
// The file is text lines of a name, a TAB, "= " and the value, quoted when the value
// holds a TAB, CR, LF, blank, ';' or '=':
//   snd_volume<TAB>= 0.75
//   player<TAB>= "Anna Berg"
// Entries are written bucket by bucket (the CRC-32 of the name masked with 15), the
// newest of a bucket first. Main thread only.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::app::settings {

struct Entry {
  String name;   // the key, compared exactly and case-sensitively
  String value;  // the value as text
};

// Makes the empty store; the dirty flag starts clear. Until create (and after
// destroy) every setter does nothing and every getter answers as for a missing name.
void create();
// Clears the store and frees it.
void destroy();

// Stores value under name. The dirty flag is set when the name is new or its text
// changes; setting the text a name already holds leaves the flag alone. Null texts
// count as "".
void set(const char* name, const char* value);
// "true" or "false".
void setBool(const char* name, bool value);
// The engine's float text (strings::floatToText).
void setFloat(const char* name, float value);
// "user_profile" as signed decimal.
void setUserProfile(int32_t id);

// The value of name, or null when the store has no such name. Valid until the
// entry changes or the store is cleared.
const String* getValue(const char* name);
// True when the value equals "true" ignoring letter case.
bool getBool(const char* name);
// The longest leading decimal number of the value (sign, digits, point, exponent),
// read in double precision; 0 when there is none or the name is missing.
float getFloat(const char* name);
// The leading signed decimal digits of "user_profile"; 0 when missing.
int32_t getUserProfile();

// Whether anything changed since the store was last cleared, read or saved.
bool isDirty();
// Removes every entry; the dirty flag is cleared.
void clear();

// Reads a whole file from position 0 and parses it (the file's entries replace
// the store's, defaults included). False for no file or a failed read; the store is
// then unchanged.
bool load(filesystem::File* file);
// Replaces the store with the entries of text[0, length): the text need not be
// terminated. A line that yields no pair is skipped; the dirty flag ends clear.
// Always true.
bool parse(const char* text, uint32_t length);
// Writes every entry as one line with the file's write operation. False for no
// file or a failed write (the store then stays dirty); true clears the flag.
bool save(filesystem::File* file);

}  // namespace kavrion::app::settings
