// What earlier folders may call in panels/. A folder earlier in the subsystem order
// includes this header, never the inner headers.
#pragma once

#include "panels/GlyphBrowser.h"
#include "panels/GlyphToolState.h"
#include "panels/MediaBrowser.h"
#include "panels/StyleBrowser.h"
#include "panels/GlyphPresetDrawing.h"
