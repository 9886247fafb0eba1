// The document renderers for output: the whole document, the selection or one object
// drawn outside the page view into new or given offscreen worlds (with an optional 8-bit
// coverage mask) or a Quartz image, at an output scale.
//
// Each render switches the document to the output scale (every object cache is rendered
// again there, into caches of the render's own), draws the page background and the
// objects, and switches back to the screen scale, where the screen's caches are put back
// as they were; the port, the scale, the paint kind and the selection come back on every
// way out. Inside an OutputScaleSession a one-object render renders its object alone. Progress runs over 700 steps; a cancel discards the result. The worlds handed
// out have the output rectangle as their bounds (document pixels at the output scale) and
// belong to the caller.
//
// A render that cannot make its world or its mask reports false and hands out nothing.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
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

// The render caches of every object (and of its states) as the screen has them. take()
// sets them aside, so that renders at another scale make caches of their own; restore()
// lets those go and gives every object its screen caches and its cache flags back, so
// nothing that was ready for the screen is rendered again (and what was not stays marked
// for rendering).
class ScreenCacheStash {
public:
    void take();
    void restore();
    bool taken() const { return m_taken; }

private:
    struct Entry {
        ObjectRecHandle h;
        UInt32 draw, shadow;
        Handle picture;
        UInt16 word0, word4, word26, word62;
    };
    std::vector<Entry> m_entries;
    bool m_taken = false;
};

// A run of one-object renders at one output scale (the layers of an image export): the
// document is switched to the scale once, each RenderDocumentToCGContext inside the
// session renders its own object only, into caches of the session's, and when the
// session ends the screen's geometry and caches come back without any rendering. The
// work of an export is then one render per object, whatever the object count. A session
// opened inside another does nothing.
class OutputScaleSession {
public:
    explicit OutputScaleSession(SInt32 scale);
    ~OutputScaleSession();
    SInt32 scale() const { return m_scale; }
    // The session in force, or null.
    static const OutputScaleSession* current();
    OutputScaleSession(const OutputScaleSession&) = delete;
    OutputScaleSession& operator=(const OutputScaleSession&) = delete;

private:
    bool m_owner = false;
    ObjectRecHandle m_active = nullptr;
    SInt16 m_linePercent = 100, m_shadowPercent = 100;
    std::vector<ObjectRecHandle> m_selected;
    SInt32 m_scale = 100;
    SInt16 m_renderScale = 100;
    UInt8 m_forOutput = 0;
    SInt16 m_mode = 1;
    SInt32 m_zoom = 100;
    UInt8 m_zoomActive = 0;
    GeometrySnapshot m_geometry;
    ScreenCacheStash m_caches;
};

// Renders that drew the document, for tests.
unsigned document_render_count();
}
