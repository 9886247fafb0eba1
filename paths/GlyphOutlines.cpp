#include "paths/GlyphOutlines.h"

#include "paths/CurveSubdivision.h"
#include "paths/PathNodeList.h"
#include "paths/NeighbourServices.h"
#include "paths/StoredPaths.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGPath.h"

#include <string>

SInt32 gGlyphOutlineSource = 1;
SInt16 gLastOutlinedCharacter = 0;
Boolean gSubdivideGlyphCurves = false;
SInt16 gGlyphSampleChar = 0;

namespace {

MyFixedPoint s_closeStart {};
constexpr double kGlyphSize = 1000.0;

MyFixedPoint to_fixed(const float* p)
{
    return { X2Fix(p[1]), X2Fix(p[0]) };
}

bool same(MyFixedPoint a, MyFixedPoint b)
{
    return a.v == b.v && a.h == b.h;
}

// Element applier: the face's outline is y up; the callbacks take y down.
void apply_element(void*, const CGPathElement* e)
{
    auto flip = [](CGPoint p) { return std::array<float, 2> { float(p.x), float(-p.y) }; };
    switch (e->type) {
    case kCGPathElementMoveToPoint:
        GlyphOutlineMoveTo(flip(e->points[0]).data(), nullptr);
        break;
    case kCGPathElementAddLineToPoint:
        GlyphOutlineLineTo(flip(e->points[0]).data(), nullptr);
        break;
    case kCGPathElementAddQuadCurveToPoint: {
        // Raised to a cubic: the control points at two thirds toward the quadratic's.
        CGPoint q = e->points[0], end = e->points[1];
        CGPoint from { Fix2X(gPathCurrentPoint.h), -Fix2X(gPathCurrentPoint.v) };
        CGPoint c1 { from.x + 2.0 / 3.0 * (q.x - from.x), from.y + 2.0 / 3.0 * (q.y - from.y) };
        CGPoint c2 { end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y) };
        GlyphOutlineCurveTo(flip(c1).data(), flip(c2).data(), flip(end).data(), nullptr);
        break;
    }
    case kCGPathElementAddCurveToPoint:
        GlyphOutlineCurveTo(flip(e->points[0]).data(), flip(e->points[1]).data(), flip(e->points[2]).data(), nullptr);
        break;
    case kCGPathElementCloseSubpath:
        GlyphOutlineClosePath(nullptr);
        break;
    }
}

std::u16string text_of_code(UInt32 code)
{
    if (code <= 0xFF)
        return lv::mac_roman_to_utf16(std::string(1, char(code)));
    return lv::utf8_to_utf16(lv::utf16_to_utf8(std::u16string(1, char16_t(code))));
}

Boolean outline_of_text(std::u16string_view text, Boolean subdivideCurves)
{
    gSubdivideGlyphCurves = subdivideCurves;
    ResetPathNodeList();
    auto font = lv::font_for_number(gCurTextFont, gCurTextFace);
    if (!font || text.empty())
        return true;
    auto glyphs = font->shape(text, kGlyphSize);
    if (glyphs.empty())
        return true;
    return GetGlyphOutlineOfGlyph(glyphs[0].glyph, subdivideCurves);
}

}

OSStatus GlyphOutlineMoveTo(const float* point, void*)
{
    MyFixedPoint p = to_fixed(point);
    AppendPathNodeVH(p.v, p.h, kPathMove);
    s_closeStart = p;
    gPathSubpathStart = p;
    gPathCurrentPoint = p;
    gLastAppendedKind = kPathMove;
    return noErr;
}

OSStatus GlyphOutlineLineTo(const float* point, void*)
{
    MyFixedPoint p = to_fixed(point);
    if (gSubdivideStraightSegments) {
        AppendSubdividedLine(p.h, p.v);
    } else {
        AppendPathNodeVH(p.v, p.h, kPathLine);
        gLastAppendedKind = kPathLine;
    }
    gPathCurrentPoint = p;
    return noErr;
}

OSStatus GlyphOutlineCurveTo(const float* c1p, const float* c2p, const float* endp, void*)
{
    MyFixedPoint c1 = to_fixed(c1p), c2 = to_fixed(c2p), end = to_fixed(endp);
    if (gSubdivideStraightSegments && same(c1, gPathCurrentPoint) && same(c2, end)) {
        AppendSubdividedLine(end.h, end.v);
    } else if (!gSubdivideGlyphCurves) {
        AppendPathNodeVH(c1.v, c1.h, kPathControl1);
        AppendPathNodeVH(c2.v, c2.h, kPathControl2);
        AppendPathNodeVH(end.v, end.h, kPathCurveEnd);
        gLastAppendedKind = kPathCurveEnd;
    } else {
        AppendSubdividedCubic(end.v, end.h, c1.v, c1.h, c2.v, c2.h);
    }
    gPathCurrentPoint = end;
    return noErr;
}

OSStatus GlyphOutlineClosePath(void*)
{
    if (gSubdivideStraightSegments && !same(gPathCurrentPoint, gPathSubpathStart))
        AppendSubdividedLine(gPathSubpathStart.h, gPathSubpathStart.v);
    AppendPathNodeVH(s_closeStart.v, s_closeStart.h, kPathClose);
    gLastAppendedKind = kPathClose;
    gPathCurrentPoint = s_closeStart;
    return noErr;
}

Boolean GetGlyphOutlineOfGlyph(UInt32 glyph, Boolean subdivideCurves)
{
    gSubdivideGlyphCurves = subdivideCurves;
    ResetPathNodeList();
    auto font = lv::font_for_number(gCurTextFont, gCurTextFace);
    if (!font)
        return true;
    CGMutablePathRef path = CGPathCreateMutable();
    if (!path)
        return true;
    font->append_outline(glyph, kGlyphSize, 0, 0, path);
    CGPathApply(path, nullptr, apply_element);
    CGPathRelease(path);
    return true;
}

Boolean GetGlyphOutlinesOfText(UInt32 charCode, Boolean subdivideCurves)
{
    return outline_of_text(text_of_code(charCode), subdivideCurves);
}

Boolean GetGlyphQDOutline(UInt32 charCode, Boolean subdivideCurves)
{
    Boolean result = GetGlyphOutlinesOfText(charCode, subdivideCurves);
    ResetQDOutlineList();
    CopyPathNodesToQDOutline();
    return result;
}

Boolean GetUniCharGlyphOutline(UniChar ch, Boolean subdivideCurves)
{
    return outline_of_text(std::u16string(1, char16_t(ch)), subdivideCurves);
}

Boolean SetUpGlyphOutlineFont(ConstStr255Param fontName, UInt8 face)
{
    short family = 0;
    GetFNum(fontName, &family);
    if (family == 0 && !lv::font_for_name(std::string(reinterpret_cast<const char*>(fontName + 1), fontName[0])))
        return false;
    gCurTextFont = family;
    gCurTextFace = face;
    gGlyphOutlineSource = kGlyphSourceATSUI;
    for (int attempt = 0; attempt < 3; ++attempt) {
        GetGlyphOutlinesOfText(UInt32(UInt16(gGlyphSampleChar)), false);
        if (PathHasSegments())
            return true;
        gGlyphSampleChar = attempt == 0 && gGlyphSampleChar != 'A' ? 'A' : 'a';
    }
    gGlyphOutlineSource = kGlyphSourceFallback;
    return false;
}
