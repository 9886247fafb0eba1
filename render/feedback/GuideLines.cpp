#include "render/feedback/GuideLines.h"

#include "platform/quickdraw/Quickdraw.h"
#include "render/ShapeEdgeLines.h"
#include "render/feedback/ShapeEdgeFeedback.h"
#include "render/feedback/HandleFeedback.h"

UInt8 gDrawGuidesPatterned = 1;

void DrawPatternedGuideLines(const DistortionRec* rec, Boolean inverting, Boolean top, Boolean bottom)
{
    if (!rec)
        return;
    if (!gDrawGuidesPatterned) {
        DrawSolidShapeEdges(rec, inverting, top, bottom);
        return;
    }
    const DistortionRec d = *rec;
    PenState saved;
    GetPenState(&saved);
    PenNormal();
    PenMode(inverting ? patXor : patCopy);
    // XOR feedback must undo itself when drawn again: no white rim and no handles,
    // whose squares are painted rather than inverted.
    const UInt8 rim = gHandleWhiteRim, handles = gShowEnvelopeHandles;
    if (inverting)
        gHandleWhiteRim = gShowEnvelopeHandles = 0;
    DrawEnvelopeQD(&d, false, top, bottom);
    gHandleWhiteRim = rim;
    gShowEnvelopeHandles = handles;
    SetPenState(&saved);
}
