// kavrion::ReportedNames: the set of names already reported.
#include "kavrion/core/ReportedNames.h"

namespace kavrion {

bool ReportedNames::firstReport(const char* name) { return names_.insert(name ? name : "").second; }

}  // namespace kavrion
