// Precompiled into the engine folders' own test programs, which link the engine library
// alone: the framework and standard headers, the reset, and the engine's owners of
// program-wide state that test sources read and set between resets. Nothing above the
// engine: a test source that needs more is a test of the program (tests/CMakeLists.txt).
#pragma once

#include "support/TestPrecompiled.h"

#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include "cocoa/text/DistortionSettings.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/PictureSpooling.h"
#include "foundation/files/CatalogSearch.h"
#include "foundation/files/TemplatesFolder.h"
#include "model/CurrentObject.h"
#include "paths/PathEngineState.h"
#include "render/EnvelopeTransforms.h"
#include "render/cache/CacheRegions.h"
#include "render/cache/LockedWorlds.h"
#include "render/cache/SharedWorlds.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/FillSeriesSettings.h"
#include "styles/FillSeriesStyles.h"
#include "styles/TextHeightRatio.h"
#include "text/FontUtilities.h"
#include "text/LayoutOverrideReset.h"

#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/sound/Sound.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/WindowHost.h"
