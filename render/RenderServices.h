// What earlier folders may call in render/. A folder earlier in the subsystem order
// includes this header (or RenderTypes.h for record types), never the inner headers.
#pragma once

#include "render/RenderTypes.h"
#include "render/ActiveShape.h"
#include "render/EnvelopeMirroring.h"
#include "render/EnvelopeTransforms.h"
#include "render/ArcBandOutline.h"
#include "render/ColorTableEntry.h"
#include "render/page/DocumentRendering.h"
#include "render/cache/DrawCacheOutlines.h"
#include "render/cache/GWorldTempFile.h"
#include "render/ImageListLookup.h"
#include "foundation/MessageAlert.h"
#include "render/ObjectPictures.h"
#include "render/ObjectRendering.h"
#include "render/OutlinePathsCG.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"
#include "render/PictureRegions.h"
#include "render/RectInterpolation.h"
#include "render/RenderLevel.h"
#include "render/page/RenderScale.h"
#include "render/RenderedBounds.h"
#include "render/SelectionDuplication.h"
#include "render/SelectionServices.h"
#include "render/ShapeEdgeLines.h"
#include "render/QuartzPrimitives.h"
#include "render/StateBadges.h"
#include "render/ToolPredicates.h"
#include "render/cache/WindowBackBuffer.h"
#include "render/page/WindowPort.h"
#include "render/RectUtilities.h"
#include "render/DrawObjectMaskFields.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"
#include "render/composite/BlendFills.h"
#include "render/cache/PictureWorlds.h"
#include "platform/quickdraw/Quickdraw.h"

// Deletes the object's draw cache (drawCache) and shadow cache (shadowCache) and clears
// its references to them; the next draw renders them again.
void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache);

// A piece of the canvas feedback that the style editors draw with too.
// Frames the four points clockwise (first, third, fourth, second).
void FrameQuadrilateral(const Point quad[4]);
