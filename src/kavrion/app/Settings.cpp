// The settings store (a 16-bucket map of name to Entry with one dirty flag) and its
// file: the line reader, the whole-file load and the writer.
#include "kavrion/app/Settings.h"

#include <cstdlib>
#include <cstring>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/HashMap.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Strings.h"
#include "kavrion/filesystem/File.h"

namespace kavrion::app::settings {

namespace {

using Map = HashMap<Entry*, limits::kSettingsBuckets>;

Map* g_store = nullptr;
bool g_dirty = false;

Entry* findEntry(const char* name) {
  if (!g_store || !name) return nullptr;
  Map::Node* node = g_store->find(name);
  return node ? node->value : nullptr;
}

// ---- reading -------------------------------------------------------------------

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '=' || c == ';'; }
bool isBreak(char c) { return c == '\r' || c == '\n'; }

struct Token {
  const char* begin = nullptr;
  uint32_t length = 0;
  bool complete = false;  // ended by a separator or a closing quote
};

// The token that starts at or after pos; pos ends behind it. False at the line's end.
bool nextToken(const char* line, uint32_t length, uint32_t& pos, Token& token) {
  while (pos < length && isSeparator(line[pos])) ++pos;
  if (pos >= length) return false;
  bool quoted = line[pos] == '"';
  if (quoted) ++pos;
  uint32_t start = pos;
  while (pos < length && (quoted ? line[pos] != '"' : !isSeparator(line[pos]))) ++pos;
  token.begin = line + start;
  token.length = pos - start;
  token.complete = pos < length;
  if (token.complete && quoted) ++pos;  // past the closing quote
  return true;
}

void setPair(const Token& name, const Token* value) {
  String key;
  key.assign(name.begin, name.length);
  String text;
  if (value) text.assign(value->begin, value->length);
  set(key.c_str(), text.c_str());
}

// name, value: the rest of the line is ignored once the value has ended.
void readLine(const char* line, uint32_t length) {
  if (line[0] == ';' || line[0] == '[') return;
  uint32_t pos = 0;
  Token name;
  if (!nextToken(line, length, pos, name) || !name.complete) return;
  Token value;
  setPair(name, nextToken(line, length, pos, value) ? &value : nullptr);
}

// ---- writing -------------------------------------------------------------------

bool needsQuotes(const String& value) {
  return std::strpbrk(value.c_str(), "\t\n\r ;=") != nullptr;
}

// Built piece by piece rather than through placeholders, so a "%1" in a name or a
// value is written as it is.
template <typename Line>
bool buildLine(Line& line, const Entry& entry) {
  const char* quote = needsQuotes(entry.value) ? "\"" : "";
  line.clear();
  return line.append(entry.name.c_str()) && line.append("\t= ") && line.append(quote) &&
         line.append(entry.value.c_str()) && line.append(quote) && line.append("\r\n");
}

// Lines that do not fit the fixed buffer go through a heap text instead of being cut.
struct HeapLine {
  String text;
  void clear() { text.clear(); }
  bool append(const char* part) {
    text.append(part);
    return true;
  }
};

bool writeEntry(filesystem::File& file, const Entry& entry) {
  FixedString<limits::kSettingsLineSize> line;
  if (buildLine(line, entry)) return file.write(line.c_str(), line.length());
  HeapLine heap;
  buildLine(heap, entry);
  return file.write(heap.text.c_str(), heap.text.length());
}

bool equalsIgnoringCase(const char* text, const char* lower) {
  for (; *lower; ++text, ++lower) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *lower) return false;
  }
  return *text == 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t skipDigits(const char* text, uint32_t pos) {
  while (isDigit(text[pos])) ++pos;
  return pos;
}

// The length of the decimal number at the start of text, 0 when there is none.
uint32_t leadingNumberLength(const char* text) {
  uint32_t pos = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  uint32_t intEnd = skipDigits(text, pos);
  bool digits = intEnd > pos;
  pos = intEnd;
  if (text[pos] == '.') {
    uint32_t fracEnd = skipDigits(text, pos + 1);
    digits = digits || fracEnd > pos + 1;
    pos = fracEnd;
  }
  if (!digits) return 0;
  if (text[pos] == 'e' || text[pos] == 'E') {
    uint32_t exp = pos + 1;
    if (text[exp] == '+' || text[exp] == '-') ++exp;
    uint32_t expEnd = skipDigits(text, exp);
    if (expEnd > exp) pos = expEnd;
  }
  return pos;
}

// A buffer for size bytes and a terminator; null when that cannot be had.
char* allocateText(uint32_t size) {
  if (uint64_t(size) + 1 > SIZE_MAX) return nullptr;
  return static_cast<char*>(std::malloc(size_t(size) + 1));
}

}  // namespace

void create() {
  if (g_store) clear();
  if (!g_store) g_store = new Map;
  g_dirty = false;
}

void destroy() {
  clear();
  delete g_store;
  g_store = nullptr;
}

void set(const char* name, const char* value) {
  if (!g_store) return;
  if (!name) name = "";
  if (!value) value = "";
  if (Entry* entry = findEntry(name)) {
    if (entry->value.equals(value)) return;
    entry->value.assign(value);
    g_dirty = true;
    return;
  }
  Entry* entry = new Entry{String(name), String(value)};
  g_store->insert(new Map::Node(entry->name.c_str(), entry));
  g_dirty = true;
}

void setBool(const char* name, bool value) { set(name, value ? "true" : "false"); }

void setFloat(const char* name, float value) {
  char number[limits::kFloatTextSize];
  FixedString<16> text("%1");
  text.arg(strings::floatToText(number, value));
  set(name, text.c_str());
}

void setUserProfile(int32_t id) {
  FixedString<16> text("%1");
  text.argInt(id);
  set("user_profile", text.c_str());
}

const String* getValue(const char* name) {
  Entry* entry = findEntry(name);
  return entry ? &entry->value : nullptr;
}

bool getBool(const char* name) {
  const String* value = getValue(name);
  return value && equalsIgnoringCase(value->c_str(), "true");
}

float getFloat(const char* name) {
  const String* value = getValue(name);
  if (!value) return 0.0f;
  uint32_t n = leadingNumberLength(value->c_str());
  if (n == 0) return 0.0f;
  String number;
  number.assign(value->c_str(), n);  // strtod alone would also take hex, "inf" and blanks
  return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

int32_t getUserProfile() {
  const String* value = getValue("user_profile");
  if (!value) return 0;
  const char* text = value->c_str();
  bool negative = text[0] == '-';
  uint32_t pos = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  int64_t magnitude = 0;
  for (; isDigit(text[pos]); ++pos) {
    magnitude = magnitude * 10 + (text[pos] - '0');
    if (magnitude > INT32_MAX) magnitude = int64_t(INT32_MAX) + 1;  // saturates
  }
  int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX) result = INT32_MAX;
  return static_cast<int32_t>(result);
}

bool isDirty() { return g_dirty; }

void clear() {
  g_dirty = false;
  if (!g_store) return;
  // The next node is found through the key, which lives in the entry.
  for (Map::Node* node = g_store->first(); node;) {
    Map::Node* next = g_store->next(node);
    delete node->value;
    node = next;
  }
  g_store->clear();
}

bool parse(const char* text, uint32_t length) {
  clear();
  uint32_t pos = 0;
  while (pos < length) {
    uint32_t start = pos;
    while (pos < length && !isBreak(text[pos])) ++pos;
    if (pos > start) readLine(text + start, pos - start);
    if (pos < length) {
      // CR LF, LF CR (and two of the same) end one line
      ++pos;
      if (pos < length && isBreak(text[pos])) ++pos;
    }
  }
  g_dirty = false;
  return true;
}

bool load(filesystem::File* file) {
  if (!file) return false;
  char fixed[limits::kSettingsReadBuffer];
  uint32_t size = file->getSize();
  char* text = fixed;
  if (size >= sizeof fixed) text = allocateText(size);
  bool ok = text && file->seek(0) && file->read(text, size);
  if (ok) {
    text[size] = 0;
    parse(text, size);
  }
  if (text != fixed) std::free(text);
  log("%s: file '%s' loaded %s", "kavrion::app::settings::load", file->getName().c_str(),
      ok ? "ok" : "failed");
  return ok;
}

bool save(filesystem::File* file) {
  if (!file) return false;
  if (g_store) {
    for (Map::Node* node = g_store->first(); node; node = g_store->next(node)) {
      if (!writeEntry(*file, *node->value)) return false;
    }
  }
  g_dirty = false;
  return true;
}

}  // namespace kavrion::app::settings
