#pragma once
// UI schemes: XML files that describe a widget subtree. The root element is
// <widget class="...">; a widget element holds <property type="..."> elements
// (the keys of one class as attributes) and at most one <childs> element of
// child widgets, created in document order (later ones drawn on top):
//   <widget class="window">
//     <property type="window" dockArea="3"/>
//     <property type="widget" name="menu" x="0" y="20" enable="1" opacity="1"/>
//     <childs>
//       <widget class="scrollbar"> ... </widget>
//     </childs>
//   </widget>
// The game builds each window in code and loads its scheme into it; its code then
// finds the parts by name (Widget::findChild).
#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

namespace kavrion::ui {

class Widget;

// Widget levels a scheme may nest (the root is level 1); deeper documents are
// refused before anything is built.
constexpr uint32_t kMaxSchemeDepth = 64;

// Reads the file through the provider registry and loads it into widget. The
// document is checked whole first (it parses, the root is a widget element whose
// class the widget accepts, at most kMaxSchemeDepth levels); on any refusal the
// widget is left as it was, one diagnostic names the file, and the result is false.
bool loadInTo(Widget* widget, const char* path);

// A new widget (one reference) of a scheme class; null for a class the factory
// does not make (the scheme's element and its subtree are then skipped).
Widget* createWidget(const char* className);

// Whether a scheme whose root has this class may be loaded into widget: "widget"
// fits any widget, another known class a widget of that class or derived from it.
bool matchesSchemeClass(pugi::xml_node root, const Widget* widget);

// One row of the class table: the factory's maker and the root test. Widget
// kinds join both by adding a row to the table in SchemeClasses.cpp:
//   schemeClass<Button>("button"),
struct SchemeClass {
  const char* name;
  Widget* (*make)();
  bool (*accepts)(const Widget* widget);  // of the class or derived from it
};

template <typename Kind>
Widget* makeSchemeWidget() {
  return new Kind();
}

template <typename Kind>
bool isSchemeWidget(const Widget* widget) {
  return dynamic_cast<const Kind*>(widget) != nullptr;
}

template <typename Kind>
constexpr SchemeClass schemeClass(const char* name) {
  return SchemeClass{name, &makeSchemeWidget<Kind>, &isSchemeWidget<Kind>};
}

// The table's rows; null for a name that has none.
const SchemeClass* findSchemeClass(const char* name);
const SchemeClass* schemeClasses(size_t& count);

}  // namespace kavrion::ui
