#include "foundation/ProgramVersion.h"

const char* GetBundleVersion() { return "0.1"; } // as the project's version in CMakeLists.txt
const char* GetBundleIdentifier() { return "org.lettrovane.Lettrovane"; }
