#include "styles/StyledOutlines.h"

#include "paths/GlyphOutlines.h"
#include "paths/NodeListWalk.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "styles/RegionPainting.h"

namespace {

struct IntPoint {
    SInt32 h, v;
};

IntPoint midpoint(IntPoint a, IntPoint b) { return { (a.h + b.h) >> 1, (a.v + b.v) >> 1 }; }

SInt32 third_toward(SInt32 from, SInt32 to) { return from + (to - from) * 3333 / 10000; }

}

Boolean AppendLineAsCubics(SInt32 h, SInt32 v)
{
    if (gQDOutlineCount + 12 > gNodeArraySize)
        return false;
    IntPoint p { gQDCurrentPoint.h, gQDCurrentPoint.v };
    IntPoint t { h, v };
    IntPoint m = midpoint(p, t);
    IntPoint q1 = midpoint(p, m);
    IntPoint q2 = midpoint(m, t);
    const IntPoint ends[5] = { p, q1, m, q2, t };
    for (int i = 0; i < 4; ++i) {
        IntPoint a = ends[i], b = ends[i + 1];
        const IntPoint nodes[3] = {
            { third_toward(a.h, b.h), third_toward(a.v, b.v) },
            { third_toward(b.h, a.h), third_toward(b.v, a.v) },
            b,
        };
        const SInt16 kinds[3] = { kPathControl1, kPathControl2, kPathCurveEnd };
        for (int k = 0; k < 3; ++k) {
            AddQDOutlinePoint(SInt16(nodes[k].h), SInt16(nodes[k].v), kinds[k]);
            bool smooth = !(i == 0 && k == 0) && !(i == 3 && k == 2);
            if (smooth)
                GetQDOutlineNode(gQDOutlineCount - 1)->flags |= kPathNodeSmooth;
        }
    }
    return true;
}

// ---- Glyph sample outlines ---------------------------------------------------------------

SInt16 gGlyphSampleRemembered = 0;
SInt16 gGlyphSampleSize[2] = { 100, 100 };

namespace {

// Whether a node after the first draws a line or a curve; the walk stops at a link to no
// node.
Boolean qd_outline_has_segments()
{
    const SInt32 first = FirstQDOutlineNode();
    bool found = false;
    lv::for_each_node<lv::IntegerNodeList>([&](SInt32 i, const QDOutlineNode* n) {
        found = found || (i != first && (n->kind == kPathLine || n->kind == kPathCurveEnd));
    });
    return found;
}

}

Boolean BuildGlyphSampleQDOutline(UInt32 charCode, Boolean subdivideCurves)
{
    if (!gGlyphSampleFallback && gGlyphOutlineSource == kGlyphSourceATSUI) {
        if (!GetGlyphQDOutline(charCode, subdivideCurves))
            return false;
        gLastOutlinedCharacter = SInt16(charCode);
        return qd_outline_has_segments();
    }
    // No font outline is asked for: the working list gets the fallback shape, copied over.
    BuildGlyphSampleOutline(charCode, subdivideCurves);
    ResetQDOutlineList();
    CopyPathNodesToQDOutline();
    return true;
}

Boolean TestGlyphSampleOutline()
{
    if (gGlyphSampleChar != 0 && BuildGlyphSampleQDOutline(UInt32(UInt16(gGlyphSampleChar)), false)) {
        gGlyphSampleRemembered = gGlyphSampleChar;
        gGlyphSampleSize[0] = GetQDOutlineBounds().top;
        return true;
    }
    if (gGlyphSampleChar == 0)
        gGlyphSampleRemembered = 0;
    gGlyphSampleSize[0] = gGlyphSampleSize[1] = 100;
    return false;
}
