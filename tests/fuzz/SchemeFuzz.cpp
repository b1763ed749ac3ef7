// Fuzz target for UI schemes: the bytes are a scheme file loaded into a window.
// A refusal must leave the window as it was and say why; an accepted tree must
// keep the tree's invariants, and saving it, loading that again and saving once
// more must give the same text.
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "VideoFuzz.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/Window.h"

namespace kavrion::fuzz {
namespace {

constexpr const char* kScheme = "interface/schemes/fuzz.xml";

// Every child points back at the widget whose list holds it; the depth stays
// within what the loader accepts.
void checkTree(const ui::Widget& widget, uint32_t level) {
  check(level <= ui::kMaxSchemeDepth, "a tree deeper than the loader allows");
  for (const ui::Widget* child : widget.getChildren()) {
    check(child->getParent() == &widget, "a child whose parent pointer is another widget");
    check(child->refCount() == 1, "a loaded child with references besides its list's");
    checkTree(*child, level + 1);
  }
}

std::string savedText(const ui::Widget& root) {
  pugi::xml_document document;
  root.save(document);
  std::ostringstream text;
  document.save(text, "  ");
  return text.str();
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  fuzz::VideoWorld& world = fuzz::VideoWorld::get();
  // The atlas a scroll bar of the seeds names, so that its sprites exist.
  static bool atlas = world.files.put("interface/scroll.tga", fuzz::smallImage(64, 32));
  (void)atlas;
  fuzz::quietLog();
  world.files.replace(fuzz::kScheme, fuzz::bytesOf(data, size));

  ui::Window window;
  window.name = "untouched";
  fuzz::LogMark mark;
  if (!ui::loadInTo(&window, fuzz::kScheme)) {
    fuzz::check(mark.logged(), "a refused scheme without a diagnostic");
    fuzz::check(window.name.equals("untouched") && window.getChildren().empty() &&
                    window.dockFlags == 0 && window.enable,
                "a refused scheme that changed the window");
    return 0;
  }
  fuzz::checkTree(window, 1);
  fuzz::check(window.opacity >= 0.0f && window.opacity <= 1.0f, "an opacity outside 0..1");

  std::string first = fuzz::savedText(window);
  world.files.replace(fuzz::kScheme, first);
  ui::Window again;
  fuzz::check(ui::loadInTo(&again, fuzz::kScheme), "a saved tree that does not load again");
  fuzz::check(fuzz::savedText(again) == first, "a saved tree that saves differently once reloaded");
  return 0;
}
