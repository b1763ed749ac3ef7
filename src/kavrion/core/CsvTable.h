#pragma once
// A table of text cells parsed in place from one buffer of separated values: one
// row per line, the separator ';' unless set otherwise. Double quotes enclose cells
// that hold the separator or line breaks ("" inside is one quote); text before an
// opening quote in the same cell is dropped. The first row fixes the column count:
// later rows' extra cells are ignored and missing cells read as "".
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion {

class CsvTable {
 public:
  // A cell reads its buffer text, else the owned copy when it has a non-empty one,
  // else "".
  struct Cell {
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { delete copy; }

    const char* read() const;

    const char* text = nullptr;  // inside the table's buffer
    String* copy = nullptr;      // owned
  };

  CsvTable() = default;
  CsvTable(const CsvTable&) = delete;
  CsvTable& operator=(const CsvTable&) = delete;
  ~CsvTable() { clear(); }

  // Reads the whole file (from position 0) into a buffer the table keeps, and parses
  // it with its terminating zero byte. False for no file, a failed read or parse; the
  // table is then empty.
  bool loadFromFile(filesystem::File* file);

  // Parses text[0, length) in place; the cells point into text, which must stay
  // alive and unchanged while the table is used. text[length] must be readable and
  // zero unless the last byte parsed (text[length - 1]) is zero. False, with a
  // diagnostic and an empty table, when a closing quote is followed by anything
  // but the separator, a line break or the end of the text, or when the table
  // would be too large.
  bool parse(char* text, uint32_t length);

  // The cell's text; false (text null) outside the table.
  bool getCell(uint32_t column, uint32_t row, const char*& text) const;

  // Frees the cells and the buffer; no rows, no columns.
  void clear();

  uint32_t getRowCount() const { return rows_; }
  uint32_t getColumnCount() const { return columns_; }
  char getSeparator() const { return separator_; }
  void setSeparator(char separator) { separator_ = separator; }

 private:
  bool count(const char* text, uint32_t length);
  void split(char* text, uint32_t length);
  void setCell(uint32_t column, uint32_t row, const char* text);

  Cell* cells_ = nullptr;
  char* buffer_ = nullptr;  // owned after loadFromFile
  uint32_t rows_ = 0;
  uint32_t columns_ = 0;
  char separator_ = ';';
};

}  // namespace kavrion
