// The document renderers for output: the whole document, the selection or one object
// drawn outside the page view into new or given offscreen worlds (with an optional 8-bit
// coverage mask) or a Quartz image, at an output scale.
//
// Each render switches the document to the output scale (every object cache is rendered
// again there), draws the page background and the objects, and switches back to the
// screen scale; the port, the scale, the paint kind and the selection come back on every
// way out. Progress runs over 700 steps; a cancel discards the result. The worlds handed
// out have the output rectangle as their bounds (document pixels at the output scale) and
// belong to the caller.
//
// A render that cannot make its world or its mask reports false and hands out nothing.
#pragma once

#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

// `scale` is a percentage the render may lower (so that no styled object exceeds 2303
// pixels) and writes back. Depth 0 is gScreenDepth. `markedOnly` draws only the objects
// marked for output. Two passes: the objects alone (the mask is the complement of their
// alpha), then the background and the objects. False when cancelled or when no world
// could be made; true with null outputs for a document without live objects.
Boolean RenderDocumentForImageExport(GWorldPtr* world, GWorldPtr* mask, const Rect* outRect, SInt32* scale,
    Boolean allObjects, SInt16 depth, Boolean forceRerender, Boolean markedOnly);
// Draws into the caller's worlds (cleared to transparent first), which are never disposed.
Boolean RenderDocumentIntoGivenWorlds(GWorldPtr world, GWorldPtr mask, const Rect* outRect, SInt32* scale,
    Boolean allObjects, Boolean forceRerender);
// A new world of the objects' bounds (or of the page) with the background and the marked
// objects in one pass. False when cancelled or when no world was made.
Boolean RenderDocumentToPort(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, Boolean allObjects, SInt16 depth,
    Boolean forceRerender, Boolean pageSized);
// The same; the 16-bit fallback of very large outputs is decided by the zoom.
Boolean RenderDocumentToWorldAtZoom(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, Boolean allObjects,
    SInt16 depth, Boolean forceRerender, Boolean pageSized);
// As RenderDocumentToPort, plus a Quartz image of the world's pixels as the pass left
// them (the caller releases it).
Boolean RenderDocumentToImage(CGImageRef* image, GWorldPtr* world, GWorldPtr* mask, SInt32* scale,
    Boolean allObjects, SInt16 depth, Boolean forceRerender, Boolean pageSized);
// One object (its main part, its shadow or both) into a new world. The selection is as
// it was afterwards. True with null outputs when neither part is asked for.
Boolean RenderDocumentToCGContext(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, ObjectRecHandle object,
    SInt16 depth, Boolean forceRerender, Boolean mainPart, Boolean shadowPart);
// Renders every object cache again at the current zoom; the rebuild's result.
Boolean DrawDocumentForOutput(Boolean atFullScale, SInt16 progressStart, SInt16 progressEnd, UInt8 option,
    Boolean zoomFlag);
// Draws all objects into a bitmap context and a world sharing one buffer, then releases
// both. No caller.
void RenderDocumentToBitmapContext(Boolean pageSized);

namespace lv {
// The geometry of every object (and of its states) before the document is zoomed to an
// output scale. Mapping the objects to the output scale and back is not exact (page
// sizes truncate at each scale), so an output render puts them back as they were.
class GeometrySnapshot {
public:
    void take();
    // Puts every object back and marks it for rendering again.
    void restore() const;

private:
    struct Entry {
        ObjectRecHandle h;
        Rect rect, actualRect, totalImageRect;
        MyFixedRect displayRect;
        DistortionRec shape;
        DistortionRecF shapeF;
        MyFixedRect panelRect;
    };
    void keep(ObjectRecHandle h);
    std::vector<Entry> m_entries;
};

// Renders that drew the document, for tests.
unsigned document_render_count();
}
