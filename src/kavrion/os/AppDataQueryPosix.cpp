// Native-build stand-in: there is no application-data query to choose.
#include "kavrion/os/Os.h"

namespace kavrion::os {

namespace {
bool g_chosen = false;
}

void chooseAppDataQuery() { g_chosen = true; }
void clearAppDataQuery() { g_chosen = false; }
bool isAppDataQueryChosen() { return g_chosen; }

}  // namespace kavrion::os
