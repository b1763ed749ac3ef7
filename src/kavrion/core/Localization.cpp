// The localised text table: a 1024-bucket map of key to Entry filled from a CsvTable,
// with the not-found text, the localised folder, the digit-group separator and the
// chosen language.
#include "kavrion/core/Localization.h"

#include <initializer_list>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/HashMap.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Strings.h"

namespace kavrion::localization {

namespace {

using Map = HashMap<Entry*, limits::kLocalizationBuckets>;

Map g_table;
String* g_notFound = nullptr;
String* g_folder = nullptr;
String* g_separator = nullptr;
String* g_language = nullptr;
FileTest g_fileTest = nullptr;

// The texts exist from the first use on, so every lookup has something to give,
// loaded or not.
String& text(String*& slot, const char* initial) {
  if (!slot) slot = new String(initial);
  return *slot;
}

String& notFound() { return text(g_notFound, "not found"); }

String& folder() { return text(g_folder, "localized/"); }

Entry* findEntry(const char* key) {
  if (!key) return nullptr;
  Map::Node* node = g_table.find(key);
  return node ? node->value : nullptr;
}

const char* cellText(const CsvTable& table, uint32_t column, uint32_t row) {
  const char* cell = nullptr;
  return table.getCell(column, row, cell) ? cell : "";
}

// The column whose "LANG_ID" cell is the code; 0 when there is none. Only the
// first "LANG_ID" row counts; a table of keys and one language has no choice.
uint32_t languageColumn(const CsvTable& table, const char* code) {
  if (table.getColumnCount() == 2) return 0;
  for (uint32_t row = 0; row < table.getRowCount(); ++row) {
    if (!strEqual(cellText(table, 0, row), "LANG_ID")) continue;
    for (uint32_t column = 1; column < table.getColumnCount(); ++column) {
      const char* cell = cellText(table, column, row);
      if (cell[0] != 0 && strEqual(cell, code)) return column;
    }
    return 0;
  }
  return 0;
}

uint32_t chooseColumn(const CsvTable& table, const char* language) {
  uint32_t column = language ? languageColumn(table, language) : 0;
  if (column == 0) column = languageColumn(table, "EN");
  return column == 0 ? 1 : column;
}

void addRow(const CsvTable& table, uint32_t column, uint32_t row) {
  const char* key = cellText(table, 0, row);
  if (key[0] == 0 || findEntry(key)) return;
  Entry* entry = new Entry{String(key), String(cellText(table, column, row))};
  if (!entry->text.isEmpty()) {
    uint32_t n = unescape(entry->text.data(), entry->text.length());
    entry->text.assign(entry->text.data(), n);
  }
  g_table.insert(new Map::Node(entry->key.c_str(), entry));
}

const char* entryText(const char* key) {
  Entry* entry = findEntry(key);
  return entry ? entry->text.c_str() : "";
}

char unescaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '\\': return '\\';
    default: return 0;
  }
}

}  // namespace

bool load(const CsvTable& table, const char* language) {
  notFound();
  folder();
  if (table.getColumnCount() < 2) return false;
  uint32_t column = chooseColumn(table, language);
  for (uint32_t row = 0; row < table.getRowCount(); ++row) addRow(table, column, row);
  text(g_separator, "").assign(entryText("numbers_magnitude_separator"));
  text(g_language, "").assign(entryText("LANG_ID"));
  return true;
}

bool hasString(const char* key) { return findEntry(key) != nullptr; }

const String& getString(const char* key) {
  Entry* entry = findEntry(key);
  return entry ? entry->text : notFound();
}

const String& getLanguage() { return text(g_language, ""); }

const String& getMagnitudeSeparator() { return text(g_separator, ""); }

String getLocalizedPath(const char* name) {
  if (!name) name = "";
  const String& language = getLanguage();
  if (!language.isEmpty() && g_fileTest) {
    String path(folder() + language);
    path.appendChar('/');
    path.append(name);
    if (g_fileTest(path.c_str())) return path;
  }
  return folder() + name;
}

void setFileTest(FileTest test) { g_fileTest = test; }

void unload() {
  // The next node is found through the key, which lives in the entry.
  for (Map::Node* node = g_table.first(); node;) {
    Map::Node* next = g_table.next(node);
    delete node->value;
    node = next;
  }
  g_table.clear();
  for (String** slot : {&g_notFound, &g_folder, &g_separator, &g_language}) {
    delete *slot;
    *slot = nullptr;
  }
}

uint32_t unescape(char* text, uint32_t length) {
  if (!text) return 0;
  uint32_t w = 0;
  for (uint32_t r = 0; r < length;) {
    char mapped = (text[r] == '\\' && r + 1 < length) ? unescaped(text[r + 1]) : 0;
    if (mapped) {
      text[w++] = mapped;
      r += 2;
    } else {
      text[w++] = text[r++];
    }
  }
  if (w < length) text[w] = 0;
  return w;
}

}  // namespace kavrion::localization
