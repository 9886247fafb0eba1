/*
 * Draws the document into a new offscreen world whose size is the page's at the given percentage.
 * The world passes to the caller on success; on failure the out pointer stays null and an error is
 * returned.
 */
#include "render/DocumentRendering.h"

#include "foundation/QDStateSavers.h"
#include "model/DrawObjects.h"
#include "platform/core/SafeMath.h"
#include "render/ObjectRendering.h"
#include "shell/DeviceWorlds.h"

namespace {
unsigned s_renders = 0;
}

OSErr RenderDocumentToPort(GWorldPtr* world, SInt32 scalePercent, SInt16 depth)
{
    *world = nullptr;
    // The mask worlds' grey tables live as long as the program.
    GetGreyRampTable();
    GetGreyTable4();
    RecomputePageViewRects();
    Rect bounds = gDocPageRect;
    // The division truncates: 333 pixels at 150 percent give 499.
    SInt32 w = SInt32(bounds.right - bounds.left) * scalePercent / 100;
    SInt32 h = SInt32(bounds.bottom - bounds.top) * scalePercent / 100;
    Rect page = { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr made = nullptr;
    QDErr err = NewGWorld(&made, depth, &page, nullptr, nullptr, 0);
    // A null world without an error code is reported as out of memory.
    if (err != noErr || !made)
        return err != noErr ? err : OSErr(memFullErr);
    {
        StSaveGWorld saved(made);
        DrawAllObjects(0, 0, made, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
    }
    ++s_renders;
    *world = made;
    return noErr;
}

unsigned lv::document_render_count() { return s_renders; }
