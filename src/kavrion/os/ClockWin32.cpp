// The millisecond clock over the multimedia timer.
#include "kavrion/os/Clock.h"

#include <windows.h>
#include <mmsystem.h>  // timeGetTime

namespace kavrion::os {

uint32_t getTimeMs() { return timeGetTime(); }

}  // namespace kavrion::os
