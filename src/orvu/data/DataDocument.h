#pragma once
// One XML file of the data package, parsed with the XML library's default
// options, with the line numbers its readers' diagnostics name. While a
// DataDocument::Reading is alive, the value readers (orvu::DataValues) report
// problems as "file:line".
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/String.h"

namespace orvu {

class DataDocument {
 public:
  // Makes a document the current one for the lifetime of the object.
  class Reading {
   public:
    explicit Reading(const DataDocument& document);
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading();

   private:
    const DataDocument* previous_;
  };

  DataDocument() = default;
  DataDocument(const DataDocument&) = delete;
  DataDocument& operator=(const DataDocument&) = delete;

  // Opens the file by name through the file system (backslashes turned into
  // slashes) and parses it. False, with one diagnostic naming the function, when
  // it cannot be opened or read. A file that does not parse is reported with its
  // name, line and the parser's message; the document then holds what was parsed
  // before the error, load returns true and parsed() false.
  bool load(const char* name, const char* function);

  bool parsed() const { return parsed_; }
  const pugi::xml_document& xml() const { return document_; }
  const kavrion::String& name() const { return name_; }
  // The line (from 1) where the node starts; 0 when not known.
  uint32_t lineOf(const pugi::xml_node& node) const;
  uint32_t lineAt(ptrdiff_t offset) const;

  // The document being read, or null.
  static const DataDocument* current();

 private:
  std::vector<char> bytes_;
  pugi::xml_document document_;
  kavrion::String name_;
  bool parsed_ = false;
};

}  // namespace orvu
