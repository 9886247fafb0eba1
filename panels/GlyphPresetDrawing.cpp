#include "panels/GlyphPresetDrawing.h"

#include "foundation/geometry/FixedPoint.h"
#include "model/FixedGeometry.h"
#include "panels/GlyphToolState.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/OutlinePathsCG.h"
#include "render/RectInterpolation.h"

void DrawGlyphPresetIntoCGContext(const HIRect* rect, UInt32 glyph, UInt32, CGContextRef context, SInt16 inset,
    Boolean setFont, Boolean fromPreset)
{
    if (!rect || !context)
        return;
    CGContextSaveGState(context);
    if (setFont)
        SelectGlyphPathFont(fromPreset, UInt16(glyph));
    // The list is emptied first: a glyph that makes no outline must not fill whatever
    // path the list held before.
    ResetPathNodeList();
    (void)MakeGlyphPathWithSharedFont(); // always 0; an empty list is told by its count
    if (gPathNodeCount > 0) {
        Rect target = lv::rect_from_hirect(*rect);
        InsetRect(&target, inset, inset);
        ComputePathBounds();
        const MyFixedRect from { PathBounds.minV, PathBounds.minH, PathBounds.maxV, PathBounds.maxH };
        Rect fitted {};
        FixedRectToRect(&from, &fitted);
        FitRectProportionallyInRect(&fitted, &target);
        MyFixedRect to {};
        RectToFixedRect(&fitted, &to);
        MapPathNodeListToQuad(from, { to.top, to.left }, { to.bottom, to.left }, { to.top, to.right },
            { to.bottom, to.right });
        DrawOutlinePathCG(context, false, false, true, true);
    }
    ForeColor(blackColor);
    CGContextRestoreGState(context);
}
