/*
 * Turns glyphs into nodes of the shared working path. The font system walks an outline and calls
 * the four callbacks, which append nodes and keep the current point, the subpath start and the
 * last node kind up to date. Text entry points shape their character and outline its first glyph,
 * while the glyph information route and drawing go straight to a style. The extraction and drawing
 * functions reset the working path first, so a caller must use or copy one outline before asking
 * for the next. The subdivision flags have to be set before the walk, because the callbacks read
 * them.
 */
#include "paths/GlyphOutlines.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "text/ATSUIAttributes.h"
#include "paths/CurveDrawing.h"
#include "paths/CurveSubdivision.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/core/MacRoman.h"
#include "styles/StyleServices.h"
#include "model/CurrentObject.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/quartz/CGPath.h"
#include "render/RenderServices.h"

#include <string>

ATSUStyle gGlyphStyle = nullptr;

namespace {

// Start of the contour being walked, set by the move callback and repeated in the close node.
MyFixedPoint s_closeStart {};
constexpr Fixed kGlyphSize = 1000 << 16;

// MyFixedPoint holds v before h, so y is converted first.
MyFixedPoint to_fixed(const Float32Point* p)
{
    return { X2Fix(p->y), X2Fix(p->x) };
}

bool same(MyFixedPoint a, MyFixedPoint b)
{
    return a.v == b.v && a.h == b.h;
}

// A style for the current text font and face at the outline size. The caller disposes
// of it.
ATSUStyle current_font_style()
{
    ATSUStyle style = nullptr;
    if (ATSUCreateStyle(&style) != noErr)
        return nullptr;
    ATSUFontID font;
    // A family and face without a font of their own fall back to the system font in the same face.
    if (ATSUFONDtoFontID(gCurTextFont, gCurTextFace, &font) != noErr)
        ATSUFONDtoFontID(systemFont, gCurTextFace, &font);
    SetStyleFontAttribute(style, font, kATSUFontTag);
    SetStyleFixedAttribute(style, kGlyphSize, kATSUSizeTag);
    return style;
}

void outline_glyph(ATSUStyle style, GlyphID glyph)
{
    OSStatus callbackStatus;
    ATSUGlyphGetCubicPaths(style, glyph, GlyphOutlineMoveTo, GlyphOutlineLineTo, GlyphOutlineCurveTo,
        GlyphOutlineClosePath, nullptr, &callbackStatus);
}

std::u16string text_of_code(UInt32 code)
{
    if (code <= 0xFF)
        return lv::mac_roman_to_utf16(std::string(1, char(code)));
    return lv::utf8_to_utf16(lv::utf16_to_utf8(std::u16string(1, char16_t(code))));
}

Boolean outline_of_text(std::u16string_view text, Boolean subdivideCurves)
{
    // Flag and path are set before the early returns, so a missing font or empty text leaves an
    // empty path rather than the previous glyph.
    gSubdivideGlyphCurves = subdivideCurves;
    ResetPathNodeList();
    auto font = lv::font_for_number(gCurTextFont, gCurTextFace);
    if (!font || text.empty())
        return true;
    auto glyphs = font->shape(text, Fix2X(kGlyphSize));
    if (glyphs.empty())
        return true;
    // Just the first shaped glyph is outlined, even when the text shapes to several.
    return GetGlyphOutlineOfGlyph(glyphs[0].glyph, subdivideCurves);
}

}

OSStatus GlyphOutlineMoveTo(const Float32Point* point, void*)
{
    MyFixedPoint p = to_fixed(point);
    AppendPathNodeVH(p.v, p.h, kPathMove);
    s_closeStart = p;
    gPathSubpathStart = p;
    gPathCurrentPoint = p;
    gLastAppendedKind = kPathMove;
    return noErr;
}

OSStatus GlyphOutlineLineTo(const Float32Point* point, void*)
{
    MyFixedPoint p = to_fixed(point);
    if (gSubdivideStraightSegments) {
        // AppendSubdividedLine takes h before v, the reverse of AppendPathNodeVH.
        AppendSubdividedLine(p.h, p.v);
    } else {
        AppendPathNodeVH(p.v, p.h, kPathLine);
        gLastAppendedKind = kPathLine;
    }
    gPathCurrentPoint = p;
    return noErr;
}

OSStatus GlyphOutlineCurveTo(const Float32Point* c1p, const Float32Point* c2p, const Float32Point* endp, void*)
{
    MyFixedPoint c1 = to_fixed(c1p), c2 = to_fixed(c2p), end = to_fixed(endp);
    // A cubic whose control points lie exactly on its ends is a straight line. It is cut up as a
    // line, so that it gets the same treatment as a real line segment.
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
    // With subdivision on, the closing edge needs its own intermediate nodes. For an outline that
    // ends at (0, 500) and started at (0, 0), the close node alone would leave that edge in one
    // piece. An outline already back at its start gets no extra line.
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
    ATSUStyle style = current_font_style();
    if (!style)
        return true;
    outline_glyph(style, GlyphID(glyph));
    ATSUDisposeStyle(style);
    return true;
}

Boolean GetGlyphOutlinesOfText(UInt32 charCode, Boolean subdivideCurves)
{
    return outline_of_text(text_of_code(charCode), subdivideCurves);
}

Boolean GetGlyphQDOutline(UInt32 charCode, Boolean subdivideCurves)
{
    Boolean result = GetGlyphOutlinesOfText(charCode, subdivideCurves);
    // The older outline is cleared first, then the working path is copied over, so both lists
    // describe the same glyph afterwards.
    ResetQDOutlineList();
    CopyPathNodesToQDOutline();
    return result;
}

Boolean GetUniCharGlyphOutline(UniChar ch, Boolean subdivideCurves)
{
    return outline_of_text(std::u16string(1, char16_t(ch)), subdivideCurves);
}

namespace {

// The plain instance's ATSUI font of a family name; 0 for an unknown name or the
// system font's number 0.
ATSUFontID font_of_name(ConstStr255Param fontName)
{
    short family = 0;
    GetFNum(fontName, &family);
    ATSUFontID font = kATSUInvalidFontID;
    if (family == 0 || ATSUFONDtoFontID(family, 0, &font) != noErr)
        return kATSUInvalidFontID;
    return font;
}

}

Boolean SetGlyphStyleFont(ATSUStyle style, ConstStr255Param fontName)
{
    ATSUFontID font = font_of_name(fontName);
    if (font == kATSUInvalidFontID || SetStyleFontAttribute(style, font, kATSUFontTag) != noErr)
        return false;
    gGlyphOutlineSource = kGlyphSourceATSUI;
    return true;
}

Boolean SetUpGlyphOutlineFont(ConstStr255Param fontName, UInt8 face)
{
    short family = 0;
    GetFNum(fontName, &family);
    // GetFNum answers 0 both for the system font and for an unknown name, so the font registry
    // decides between them. The Pascal string's length is in byte 0 and its characters start at
    // byte 1.
    if (family == 0 && !lv::font_for_name(std::string(reinterpret_cast<const char*>(fontName + 1), fontName[0])))
        return false;
    gCurTextFont = family;
    gCurTextFace = face;
    // The shared style follows the family and face, so outlines taken through it (glyph
    // information, drawing) match those taken through the current text font.
    if (!gGlyphStyle && ATSUCreateStyle(&gGlyphStyle) != noErr)
        return false;
    SetStyleQDFace(gGlyphStyle, face);
    ATSUFontID font = kATSUInvalidFontID;
    // The font is looked up with plain face 0, since the face bits were already put on the style
    // above.
    if (ATSUFONDtoFontID(family, 0, &font) != noErr || SetStyleFontAttribute(gGlyphStyle, font, kATSUFontTag) != noErr)
        return false;
    gGlyphOutlineSource = kGlyphSourceATSUI;
    if (SetStyleFixedAttribute(gGlyphStyle, kGlyphSize, kATSUSizeTag) != noErr)
        return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The source is set again before each try, because success is judged by the test leaving
        // it unchanged.
        gGlyphOutlineSource = kGlyphSourceATSUI;
        if (TestGlyphSampleOutline() && gGlyphOutlineSource == kGlyphSourceATSUI)
            return true;
        // Starting from "M" the tries are M, A, a; starting from "A" they are A, a, a. The
        // character that worked stays in gGlyphSampleChar.
        gGlyphSampleChar = attempt == 0 && gGlyphSampleChar != 'A' ? 'A' : 'a';
    }
    gGlyphOutlineSource = kGlyphSourceFallback;
    return false;
}

Boolean GetGlyphOutlineFromGlyphInfo(UInt32 charCode)
{
    ResetPathNodeList();
    std::u16string text = text_of_code(charCode);
    if (text.empty())
        return true;
    // The shared style when it was set up, else the current text font.
    ATSUStyle own = gGlyphStyle ? nullptr : current_font_style();
    ATSUStyle style = gGlyphStyle ? gGlyphStyle : own;
    if (!style)
        return true;
    ATSUTextLayout layout = nullptr;
    UniCharCount runLength = UniCharCount(text.size());
    if (ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(text.data()), 0, runLength, runLength, 1,
            &runLength, &style, &layout)
        == noErr) {
        ATSUSetTransientFontMatching(layout, true);
        // Room for a few glyphs, as the glyph information of one character needs.
        alignas(ATSUGlyphInfoArray) UInt8 buffer[128];
        // Passes the room available in the buffer; if the call fails, the working path stays
        // empty.
        ByteCount size = sizeof(buffer);
        auto* info = reinterpret_cast<ATSUGlyphInfoArray*>(buffer);
        if (ATSUGetGlyphInfo(layout, 0, kATSUToTextEnd, &size, info) == noErr && info->numGlyphs > 0)
            outline_glyph(style, info->glyphs[0].glyphID);
        ATSUDisposeTextLayout(layout);
    }
    // Disposes of the temporary style alone; the shared one lives on for later calls.
    if (own)
        ATSUDisposeStyle(own);
    return true;
}

void DrawGlyphOutline(GlyphID glyph, ATSUStyle style, Fixed h, Fixed v, const Fixed* angle, CGContextRef context)
{
    ResetPathNodeList();
    outline_glyph(style, glyph);
    // The turn below reads PathBounds, so the bounds must be fresh for this glyph.
    ComputePathBounds();
    if (angle) {
        // Turned about the bounds' top and right, then the turned outline's top-left
        // corner placed at (h, v).
        Fixed centreV = PathBounds.minV, centreH = PathBounds.maxH;
        for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
            PathNode* n = GetPathNode(i);
            MyFixedPoint p { n->v, n->h };
            RotateFixedPointAboutCenter(&p, centreV, centreH, *angle);
            n->v = p.v;
            n->h = p.h;
        }
        // Turning moves the extremes, so the bounds are taken again before placing. With h = 100
        // and a turned minH of -20 the outline shifts by 120, which puts its left side on 100.
        ComputePathBounds();
        OffsetPathNodeList(h - PathBounds.minH, v - PathBounds.minV);
    } else {
        OffsetPathNodeList(h, v);
    }
    if (context)
        DrawOutlinePathCG(context, false, false, true, false);
    else
        FramePathNodeList();
}
