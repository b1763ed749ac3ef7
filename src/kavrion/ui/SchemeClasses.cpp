// The scheme classes the factory makes and roots accept, one row each. A class
// not listed (such as "customsprite") is skipped in a scheme and refused as a
// root.
#include <iterator>

#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/ui/Window.h"

namespace kavrion::ui {

namespace {

const SchemeClass kSchemeClasses[] = {
    schemeClass<Widget>("widget"),
    schemeClass<Window>("window"),
    schemeClass<Scrollbar>("scrollbar"),
};

}  // namespace

const SchemeClass* schemeClasses(size_t& count) {
  count = std::size(kSchemeClasses);
  return kSchemeClasses;
}

}  // namespace kavrion::ui
