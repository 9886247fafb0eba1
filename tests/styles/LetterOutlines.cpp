/*
 * Turns one character of a font into a finished part of an outline list. The glyph goes through
 * the shared path node list, which is emptied first, and its points are appended, measured and
 * then rescaled in place. A failed assertion returns early and can leave the new part unfinished.
 */
#include "styles/LetterOutlines.h"

#include "model/ObjectOutlines.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "paths/PathServices.h"
#include "platform/core/PascalStrings.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lv::test {

void add_glyph(Handle list, const char* font, UInt32 code, double size, double left, double top)
{
    Str255 name;
    CopyCStringToPascal(font, name);
    ASSERT_TRUE(SetUpGlyphOutlineFont(name, 0)) << font;
    ResetPathNodeList();
    GetGlyphOutlinesOfText(code, true);
    const SInt32 first = OutlineLastIndex(list) + 1;
    ASSERT_TRUE(NodeListToPointList(list)) << font << " " << char(code);
    double minH = 1e9, minV = 1e9, maxV = -1e9;
    for (SInt32 i = first; i <= OutlineLastIndex(list); ++i) {
        const MyFixedPoint p = OutlineRecord(list, i)->point;
        minH = std::min(minH, Fix2X(p.h));
        minV = std::min(minV, Fix2X(p.v));
        maxV = std::max(maxV, Fix2X(p.v));
    }
    ASSERT_GT(maxV, minV) << font << " " << char(code);
    // The list is in quarter pixels: a glyph 30 units high at size 60 gets scale 4 * 60 / 30 = 8
    // and ends up 240 high.
    const double scale = 4 * size / (maxV - minV);
    for (SInt32 i = first; i <= OutlineLastIndex(list); ++i) {
        OutlinePointRecord* r = OutlineRecord(list, i);
        const MyFixedPoint p = r->point;
        r->point = MyFixedPoint { X2Fix(4 * top + (Fix2X(p.v) - minV) * scale), X2Fix(4 * left + (Fix2X(p.h) - minH) * scale) };
    }
    FinishOutlinePart(OutlinePartCount(list) - 1);
    RecomputeOutlineListBounds(list);
}

}
