// Native builds have no system cursors: the table stays empty.
#include "kavrion/windowsystem/Cursors.h"

namespace kavrion::windowsystem {

bool loadCursors() { return false; }
bool setCursor(void*, uint32_t) { return false; }
void destroyCursors() {}
uint32_t getCursorCount() { return 0; }
void* createBlankCursor() { return nullptr; }
void showSystemCursor() {}
const wchar_t* systemCursorResource(uint32_t) { return nullptr; }

}  // namespace kavrion::windowsystem
