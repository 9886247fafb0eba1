#include "styles/StyledOutlines.h"

#include "paths/GlyphOutlines.h"
#include "paths/NodeListWalk.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ShapeConversions.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "model/CurrentDocument.h"
#include "foundation/SmallStateRoutines.h"
#include "render/RenderServices.h"
#include "shell/WindowTable.h"
#include "paths/StoredPaths.h"
#include "paths/SampledEdges.h"
#include "postscript/PostScriptServices.h"
#include "styles/RegionPainting.h"

#include <algorithm>
#include <vector>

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

// ---- Object outlines -------------------------------------------------------------------

SInt32 gOutlineMode = 0;
Rect gDrawingRect = {};

namespace {

void sample_curved_edges(const DistortionRecF& recF)
{
    if (recF.IsCircleRec)
        return;
    if (recF.curveTop)
        FlattenDistortionRecFEdge(&recF, true, gTopEdgePoints, gTopEdgeLengths);
    if (recF.curveBottom)
        FlattenDistortionRecFEdge(&recF, false, gBottomEdgePoints, gBottomEdgeLengths);
}

}

void BuildObjectOutlines(void*, SInt32 multiplier)
{
    ResetQDOutlineList();
    gOutlineMode = 2;
    ObjectRecHandle object = gCurObjectHandle;
    const DistortionRecF* stored = object ? lv::shape_f_of(object) : nullptr;
    if (!stored)
        return;
    DistortionRecF recF = *stored;
    SInt32 built = 0;
    if (HasCustomPath(object)) {
        sample_curved_edges(recF);
        ResetPathNodeList();
        built = LoadActiveObjectPath(&recF);
    } else {
        const SInt32 kind = gCurShapeKind;
        if (kind == 8 || kind == 10 || kind > 13)
            return;
        sample_curved_edges(recF);
        ResetPathNodeList();
        built = BuildShapeOutline(&recF, gTenfoldOutputScale ? multiplier * 10 : multiplier, 0);
    }
    if (built) {
        ResetQDOutlineList();
        CopyPathNodesToQDOutline();
    }
}

Boolean AppendMarkedQDOutlinePoint(SInt32 h, SInt32 v, SInt32 kind)
{
    const Point start = gQDSubpathStart;
    if (!AddQDOutlinePoint(SInt16(h), SInt16(v), SInt16(kind)))
        return false;
    gQDSubpathStart = start;
    GetQDOutlineNode(gQDOutlineCount - 1)->flags |= kPathNodeSmooth;
    return true;
}

namespace {

struct SavedQDOutline {
    std::vector<QDOutlineNode> nodes;
    SInt32 count = 0;
    bool saved = false;
};

SavedQDOutline& saved_outline()
{
    static SavedQDOutline s;
    return s;
}

}

void SaveQDOutlineList()
{
    SavedQDOutline& s = saved_outline();
    s.count = gQDOutlineCount;
    s.nodes.assign(size_t(std::max<SInt32>(gQDOutlineCount, 0)), QDOutlineNode {});
    for (SInt32 i = 0; i < gQDOutlineCount; ++i)
        s.nodes[size_t(i)] = *GetQDOutlineNode(i);
    s.saved = true;
}

void RestoreQDOutlineList(Boolean release)
{
    SavedQDOutline& s = saved_outline();
    if (!s.saved || s.count > gNodeArraySize)
        return;
    gQDOutlineCount = s.count;
    for (SInt32 i = 0; i < s.count; ++i)
        *GetQDOutlineNode(i) = s.nodes[size_t(i)];
    if (release)
        ReleaseSavedQDOutlineList();
}

void ReleaseSavedQDOutlineList()
{
    saved_outline() = SavedQDOutline {};
}

void SetDrawRectFromQDOutline(Rect* r)
{
    if (gQDOutlineCount == 0) {
        *r = Rect {};
        return;
    }
    *r = GetQDOutlineBounds();
    ++r->right;
    ++r->bottom;
}

Boolean QDOutlineHasSegments()
{
    bool found = false;
    lv::for_each_node<lv::IntegerNodeList>([&](SInt32, const QDOutlineNode* n) {
        found = found || n->kind == kPathLine || n->kind == kPathCurveEnd;
    });
    return found;
}

Boolean AddQDOutlinePointKeepingFlags(SInt16 h, SInt16 v, SInt16 kind, UInt16 flags)
{
    if (!AddQDOutlinePoint(h, v, kind))
        return false;
    GetQDOutlineNode(gQDOutlineCount - 1)->flags = flags;
    return true;
}

SInt16 LimitStarValue(SInt32 value, SInt32 spikes)
{
    const SInt32 limit = std::clamp<SInt32>(spikes > 0 ? 600 / spikes : 90, 10, 90);
    return SInt16(std::clamp<SInt32>(limit * value / 90, 2, std::max<SInt32>(limit, 2)));
}

SInt32 FlipActiveObject(SInt32 flipHorizontal, SInt32 flipVertical, SInt32 passedOn)
{
    const ObjectRecHandle h = gCurObjectHandle;
    const PanelObjectData* d = lv::styled_prefix(h);
    if (!d || d->shape.IsCircleRec || !IsSingleStyledSelection())
        return 0;
    // The area the object covers now is redrawn together with the flipped one.
    RgnHandle before = NewRgn();
    if (before)
        MakeObjectRegion(before, false, false, 1, 1, false);
    PrepareUndo(kUndoShape, 0, 8, 0);
    if (flipHorizontal)
        MirrorEnvelopeHorizontally(passedOn);
    if (flipVertical)
        MirrorEnvelopeVertically(passedOn);
    const unsigned kind = lv::kind_of(h);
    if (kind >= kCircleTextObject && kind <= kCirclePanelObject)
        MarkObjectChanged(h, true);
    RecalcObjectBounds(h);
    if (before) {
        RgnHandle after = NewRgn();
        if (after) {
            MakeObjectRegion(after, false, false, 1, 1, false);
            UnionRgn(before, after, before);
            DisposeRgn(after);
        }
        if (gFrontDocumentWindow)
            InvalidateDocumentRectRegion(before);
        DisposeRgn(before);
    }
    gFileIsDirty = 1;
    return 1;
}
