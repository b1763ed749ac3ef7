// kavrion::CsvTable: a count pass that validates quotes and sizes the table, then a
// split pass that terminates the cells in place and compacts quoted text with a
// write pointer.
#include "kavrion/core/CsvTable.h"

#include <cstdlib>
#include <new>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"

namespace kavrion {

namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// The length of the line break at text[pos] (CR LF counts as one), 0 when none.
uint32_t breakLength(const char* text, uint32_t length, uint32_t pos) {
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return (pos + 1 < length && text[pos + 1] == '\n') ? 2 : 1;
}

// A closing quote may stand before the separator, a line break or the end. The
// terminating zero byte that loadFromFile passes counts as the end, so a file
// whose last cell is quoted is accepted.
bool mayFollowQuote(const char* text, uint32_t length, uint32_t pos, char separator) {
  if (pos >= length) return true;
  char c = text[pos];
  return c == separator || isBreak(c) || (c == 0 && pos + 1 == length);
}

}  // namespace

const char* CsvTable::Cell::read() const {
  if (text) return text;
  if (copy && !copy->isEmpty()) return copy->c_str();
  return "";
}

bool CsvTable::loadFromFile(filesystem::File* file) {
  clear();
  if (!file) return false;
  uint32_t size = file->getSize();
  if (uint64_t(size) + 1 > SIZE_MAX || uint64_t(size) + 1 > UINT32_MAX) {
    log("%s: file '%s' is too large", "kavrion::CsvTable::loadFromFile",
        file->getName().c_str());
    return false;
  }
  char* buffer = static_cast<char*>(std::malloc(size_t(size) + 1));
  if (!buffer || !file->seek(0) || !file->read(buffer, size)) {
    log("%s: failed to read '%s'", "kavrion::CsvTable::loadFromFile",
        file->getName().c_str());
    std::free(buffer);
    return false;
  }
  buffer[size] = 0;
  if (!parse(buffer, size + 1)) {
    std::free(buffer);
    return false;
  }
  buffer_ = buffer;
  return true;
}

bool CsvTable::parse(char* text, uint32_t length) {
  clear();
  if (!text) return false;
  if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    text += 3;
    length -= 3;
  }
  if (!count(text, length)) return false;
  uint64_t cells = uint64_t(columns_) * rows_;
  if (cells > limits::kMaxCsvCells) {
    log("%s: %u columns by %u rows is too large a table", "kavrion::CsvTable::parse",
        columns_, rows_);
    rows_ = columns_ = 0;
    return false;
  }
  cells_ = new (std::nothrow) Cell[cells];
  if (!cells_ && cells > 0) {
    log("%s: no memory for %u cells", "kavrion::CsvTable::parse", unsigned(cells));
    rows_ = columns_ = 0;
    return false;
  }
  split(text, length);
  return true;
}

// Rows and columns; false when a closing quote stands before something other than
// the separator, a line break or the end.
bool CsvTable::count(const char* text, uint32_t length) {
  uint32_t rows = 0;
  uint32_t columns = 1;
  bool quoted = false;
  bool rowOpen = false;  // a character follows the last break
  for (uint32_t pos = 0; pos < length;) {
    char c = text[pos];
    rowOpen = true;
    if (quoted) {
      if (c == '"' && pos + 1 < length && text[pos + 1] == '"') {
        pos += 2;
      } else if (c == '"') {
        if (!mayFollowQuote(text, length, pos + 1, separator_)) {
          log("%s: a closing quote is followed by byte 0x%02X at offset %u",
              "kavrion::CsvTable::parse", static_cast<unsigned char>(text[pos + 1]),
              pos + 1);
          return false;
        }
        quoted = false;
        ++pos;
      } else {
        pos += isBreak(c) ? breakLength(text, length, pos) : 1;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == separator_ && rows == 0) {
      ++columns;
    } else if (isBreak(c)) {
      ++rows;
      rowOpen = false;
      pos += breakLength(text, length, pos);
      continue;
    }
    ++pos;
  }
  rows_ = rows + (rowOpen ? 1 : 0);
  columns_ = columns;
  return true;
}

void CsvTable::setCell(uint32_t column, uint32_t row, const char* text) {
  if (column >= columns_ || row >= rows_) return;  // cells beyond the first row's
  Cell& cell = cells_[column + columns_ * row];
  cell.text = text;
  delete cell.copy;
  cell.copy = nullptr;
}

// Quotes are dropped by copying every kept byte to the write position w, which
// never passes the read position r; each cell ends with a zero byte at w.
void CsvTable::split(char* text, uint32_t length) {
  uint32_t r = 0, w = 0, start = 0, column = 0, row = 0;
  bool quoted = false;
  while (r < length) {
    char c = text[r];
    if (quoted) {
      if (c == '"') {
        bool doubled = r + 1 < length && text[r + 1] == '"';
        if (doubled) text[w++] = '"';
        quoted = doubled;
        r += doubled ? 2 : 1;
      } else {
        text[w++] = text[r++];
      }
    } else if (c == '"') {
      quoted = true;
      start = w;
      ++r;
    } else if (c == separator_ || isBreak(c)) {
      uint32_t skip = c == separator_ ? 1 : breakLength(text, length, r);
      text[w] = 0;
      setCell(column, row, text + start);
      start = ++w;
      r += skip;
      if (c == separator_) {
        ++column;
      } else {
        column = 0;
        ++row;
      }
    } else {
      text[w++] = text[r++];
    }
  }
  if (start < w) {
    if (w < length) text[w] = 0;  // else text[length] (or the last byte) ends it
    setCell(column, row, text + start);
  }
}

bool CsvTable::getCell(uint32_t column, uint32_t row, const char*& text) const {
  if (column >= columns_ || row >= rows_) {
    text = nullptr;
    return false;
  }
  text = cells_[column + columns_ * row].read();
  return true;
}

void CsvTable::clear() {
  delete[] cells_;
  cells_ = nullptr;
  std::free(buffer_);
  buffer_ = nullptr;
  rows_ = columns_ = 0;
}

}  // namespace kavrion
