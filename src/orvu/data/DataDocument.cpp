// orvu::DataDocument: reading a data file whole and parsing it, and the lines
// that diagnostics name.
#include "orvu/data/DataDocument.h"

#include <algorithm>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"

namespace orvu {
namespace {

// Reads a data file into memory, parses it and turns parser offsets back into line numbers. The
// raw bytes are kept beside the parsed tree because lineAt counts the newlines in them. g_current
// is the state shared with the value readers: a Reading sets it and puts the previous document
// back when destroyed, so nested Readings must end in reverse order.
const DataDocument* g_current = nullptr;

}  // namespace

DataDocument::Reading::Reading(const DataDocument& document) : previous_(g_current) {
  g_current = &document;
}

DataDocument::Reading::~Reading() { g_current = previous_; }

const DataDocument* DataDocument::current() { return g_current; }

bool DataDocument::load(const char* name, const char* function) {
  name_ = name;
  kavrion::filesystem::fixSlashes(name_);
  parsed_ = false;
  document_.reset();
  kavrion::filesystem::File* file = kavrion::filesystem::open(name_);
  if (!file) {
    kavrion::log("%s: can't open '%s'", function, name_.c_str());
    return false;
  }
  bytes_.assign(file->getSize(), 0);
  bool read = file->seek(0) && file->read(bytes_.data(), file->getSize());
  kavrion::filesystem::close(file);
  if (!read) {
    kavrion::log("%s: can't read '%s'", function, name_.c_str());
    bytes_.clear();
    return false;
  }
  // load_buffer parses a copy of its own, so bytes_ keeps the newlines that lineAt counts.
  pugi::xml_parse_result result = document_.load_buffer(bytes_.data(), bytes_.size());
  parsed_ = static_cast<bool>(result);
  if (!parsed_) {
    kavrion::log("%s: %s:%u: XML error: %s", function, name_.c_str(), lineAt(result.offset),
                 result.description());
  }
  return true;
}

uint32_t DataDocument::lineOf(const pugi::xml_node& node) const {
  return lineAt(node.offset_debug());
}

uint32_t DataDocument::lineAt(ptrdiff_t offset) const {
  if (offset < 0 || static_cast<size_t>(offset) > bytes_.size()) return 0;
  return 1 + static_cast<uint32_t>(std::count(bytes_.begin(), bytes_.begin() + offset, '\n'));
}

}  // namespace orvu
