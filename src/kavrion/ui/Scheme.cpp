// kavrion::ui::loadInTo, createWidget and matchesSchemeClass: a scheme file is
// read whole, parsed and checked whole before the destination is touched.
#include "kavrion/ui/Scheme.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/ui/Widget.h"

namespace kavrion::ui {

namespace {

// Loads an XML scheme file into an existing widget and looks widget classes up by name. loadInTo
// runs the file through a chain of checks (reading and parsing, the root element, the nesting
// depth, the root's class) and calls the widget's load only after the last one passes. The class
// check and createWidget share one table lookup, so a class that can be made can also be named by
// a root.
constexpr const char* kLoadInTo = "kavrion::ui::loadInTo";

// Gives the file back to its provider on every path.
struct FileCloser {
  void operator()(filesystem::File* file) const { filesystem::close(file); }
};

bool readDocument(const char* path, pugi::xml_document& document) {
  std::unique_ptr<filesystem::File, FileCloser> file(filesystem::open(path));
  if (!file) {
    log("%s: scheme file '%s' is not found", kLoadInTo, path);
    return false;
  }
  std::vector<char> buffer(file->getSize());
  bool read = file->read(buffer.data(), static_cast<uint32_t>(buffer.size()));
  // load_buffer works on its own copy of the bytes, so the document stays valid after buffer is
  // freed on return.
  if (!read || !document.load_buffer(buffer.data(), buffer.size())) {
    log("%s: failed to parse xml scheme file '%s'", kLoadInTo, path);
    return false;
  }
  return true;
}

// Widget levels below root through "childs" elements, walked without recursion:
// false as soon as one passes kMaxSchemeDepth.
bool withinDepth(pugi::xml_node root) {
  // Each entry pairs a node with its level, so the limit holds per branch: a chain of 64 nested
  // widgets passes, and the 65th is refused when popped.
  std::vector<std::pair<pugi::xml_node, uint32_t>> pending{{root, 1}};
  while (!pending.empty()) {
    auto [node, level] = pending.back();
    pending.pop_back();
    if (level > kMaxSchemeDepth) return false;
    for (pugi::xml_node childs = node.child("childs"); childs;
         childs = childs.next_sibling("childs")) {
      for (pugi::xml_node w = childs.child("widget"); w; w = w.next_sibling("widget")) {
        pending.emplace_back(w, level + 1);
      }
    }
  }
  return true;
}

}  // namespace

bool loadInTo(Widget* widget, const char* path) {
  if (!widget || !path) return false;
  pugi::xml_document document;
  if (!readDocument(path, document)) return false;
  pugi::xml_node root = document.child("widget");
  if (!root || !withinDepth(root)) {
    log("%s: invalid xml scheme file '%s'", kLoadInTo, path);
    return false;
  }
  if (!matchesSchemeClass(root, widget)) {
    log("%s: invalid dest for scheme file '%s'", kLoadInTo, path);
    return false;
  }
  widget->load(root);
  return true;
}

Widget* createWidget(const char* className) {
  const SchemeClass* row = findSchemeClass(className);
  return row ? row->make() : nullptr;
}

bool matchesSchemeClass(pugi::xml_node root, const Widget* widget) {
  const SchemeClass* row = findSchemeClass(root.attribute("class").as_string());
  // A null widget and a class without a row both give false, so accepts runs only with a row and a
  // widget to test.
  return widget && row && row->accepts(widget);
}

const SchemeClass* findSchemeClass(const char* name) {
  if (!name) return nullptr;
  size_t count = 0;
  const SchemeClass* rows = schemeClasses(count);
  for (size_t i = 0; i < count; ++i) {
    // The match is exact and case-sensitive: "Button" does not find the "button" row.
    if (std::strcmp(rows[i].name, name) == 0) return &rows[i];
  }
  return nullptr;
}

}  // namespace kavrion::ui
