// The scheme classes the factory makes and roots accept, one row each. A class
// not listed (such as "customsprite") is skipped in a scheme and refused as a
// root.
#include <iterator>

#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Text.h"
#include "kavrion/ui/ToolButton.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/ui/Window.h"

namespace kavrion::ui {

namespace {

const SchemeClass kSchemeClasses[] = {
    schemeClass<Widget>("widget"),
    schemeClass<Window>("window"),
    schemeClass<Scrollbar>("scrollbar"),
    schemeClass<Button>("button"),
    schemeClass<ToolButton>("toolbutton"),
    schemeClass<CheckBox>("checkbox"),
    schemeClass<Image>("image"),
    schemeClass<Progress>("progress"),
    schemeClass<Slider>("slider"),
    schemeClass<Text>("text"),
};

}  // namespace

const SchemeClass* schemeClasses(size_t& count) {
  count = std::size(kSchemeClasses);
  return kSchemeClasses;
}

}  // namespace kavrion::ui
