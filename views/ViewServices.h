// What earlier folders may call in views/. A folder earlier in the subsystem order
// includes this header (or ViewTypes.h for record types), never the inner headers.
#pragma once

#include "foundation/geometry/GeometryHelpers.h"
#include "views/GridMenuViews.h"
#include "views/GridPopups.h"
#include "views/PackageBackground.h"
#include "views/ScrollerExtraView.h"
#include "views/SliderPopups.h"
#include "views/toolbar/ToolbarWindow.h"
#include "views/toolbar/Toolbars.h"
#include "views/VolumeMenuView.h"
