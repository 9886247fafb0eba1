// Precompiled into the test programs of the program's folders: the framework and standard
// headers, and the fixtures' headers that bring in most of the program's own, which
// nearly every such test source includes.
#pragma once

#include "support/TestPrecompiled.h"

#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
