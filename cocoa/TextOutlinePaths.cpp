/*
 * Turns the characters of a text object into outline paths in a custom path record. The text is
 * split into lines and shaped in one font into a list of placed glyphs; each glyph's outline is
 * then loaded into the shared path node list, scaled and moved to its place, mapped into the
 * object's shape and stored or appended. The node list holds one glyph at a time, so a glyph has
 * to be stored before the next outline is loaded. Counting runs the same layout, so its number
 * matches the indexes that the single-glyph mode compares.
 */
#include "cocoa/TextOutlinePaths.h"

#include "cocoa/ObjectTextBridge.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectOutlines.h"
#include "model/PathShapes.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/core/FixMath.h"
#include "platform/core/TextEdit.h"
#include "platform/fonts/FontRegistry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr SInt32 kMaxLaidOutGlyphs = 1024;
constexpr double kOutlineFontSize = 1000.0; // the size glyph outlines are taken at

struct LaidOutGlyph {
    UInt32 glyph;
    double x;       // pen position on the line
    double advance;
    double lineTop; // top of the glyph's line
};

struct TextLayout {
    SInt16 font = 0;
    Style face = 0;
    double size = 12;
    double ascent = 0;
    double lineHeight = 0;
    double width = 0;
    int lines = 0;
    std::vector<LaidOutGlyph> glyphs;
};

// The object's characters in its text record's font, a line per paragraph.
bool lay_out_text(ObjectRecHandle h, TextLayout* layout)
{
    if (!IsTextKind(lv::kind_of(h)))
        return false;
    // The current text settings are only the fallback: the object's own edit record replaces them
    // where it exists, and a size of 0 there leaves the fallback size.
    layout->font = gCurTextFont;
    layout->face = Style(gCurTextFace);
    layout->size = gCurTextSize > 0 ? gCurTextSize : 12;
    if (TextObjectData* t = lv::text_data(h)) {
        TEHandle te(t->teHandle);
        if (te && *te) {
            layout->font = (*te)->txFont;
            layout->face = Style((*te)->txFace);
            if ((*te)->txSize > 0)
                layout->size = (*te)->txSize;
        }
    }
    auto font = lv::font_for_number(layout->font, layout->face);
    if (!font)
        return false;
    const lv::FontMetrics& m = font->metrics();
    // At size 12 with 1000 units per em an ascent of 800 becomes 800 * 12 / 1000 = 9.6; the max
    // guards against a division by zero.
    const double unit = layout->size / std::max(m.unitsPerEm, 1);
    layout->ascent = m.ascent * unit;
    layout->lineHeight = std::max((m.ascent - m.descent + m.lineGap) * unit, 1.0);
    const std::u16string text = lv::object_text(h);
    std::size_t start = 0;
    // The test is <= so that empty text, or the end after a final break, still makes a line: "a\n"
    // yields lines starting at 0 and 2 and stops at 3.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        const double lineTop = layout->lines * layout->lineHeight;
        double x = 0;
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        for (const lv::ShapedGlyph& g : font->shape(line, layout->size)) {
            // Glyphs over the limit are dropped, but the pen still advances, so the width covers
            // the whole line.
            if (layout->glyphs.size() < std::size_t(kMaxLaidOutGlyphs))
                layout->glyphs.push_back({ g.glyph, x + g.xOffset, g.xAdvance, lineTop });
            x += g.xAdvance;
        }
        layout->width = std::max(layout->width, x);
        ++layout->lines;
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return true;
}

// The glyph's outline into the node list at its place on its line (layout coordinates,
// v down); false when the glyph has no outline.
bool outline_glyph_at(const TextLayout& layout, const LaidOutGlyph& g)
{
    // The outline call takes no font argument, so the font goes through the globals, which are
    // restored before the early return below.
    const SInt16 savedFont = gCurTextFont, savedFace = gCurTextFace;
    gCurTextFont = layout.font;
    gCurTextFace = layout.face;
    GetGlyphOutlineOfGlyph(g.glyph, false);
    gCurTextFont = savedFont;
    gCurTextFace = savedFace;
    if (!PathHasSegments())
        return false;
    const double k = layout.size / kOutlineFontSize;
    const double baseline = g.lineTop + layout.ascent;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        PathNode* n = GetPathNode(i);
        if (!n)
            break;
        // At size 12 the factor is 0.012, so a node at h 500 lands 6 to the right of the glyph's
        // x.
        n->h = X2Fix(Fix2X(n->h) * k + g.x);
        n->v = X2Fix(Fix2X(n->v) * k + baseline);
    }
    return true;
}

MyFixedRect fixed_rect(double left, double top, double right, double bottom)
{
    return { X2Fix(top), X2Fix(left), X2Fix(bottom), X2Fix(right) };
}

void unite(MyFixedRect& into, const MyFixedRect& r)
{
    into.top = std::min(into.top, r.top);
    into.left = std::min(into.left, r.left);
    into.bottom = std::max(into.bottom, r.bottom);
    into.right = std::max(into.right, r.right);
}

}

void MakeFlatPathFromCocoaText(ObjectRecHandle) { }

void MakeCustomPathFromCocoaText(ObjectRecHandle h, Handle path, Boolean)
{
    TextLayout layout;
    if (!path || !lay_out_text(h, &layout) || layout.glyphs.empty())
        return;
    auto record = TypedHandle<CustomPathRecord>(path);
    const MyFixedRect textRect = fixed_rect(0, 0, std::max(layout.width, 1.0), layout.lines * layout.lineHeight);
    bool stored = false;
    MyFixedRect bounds {};
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        // The index counts every laid-out glyph, spaces included, as CountGlyphsInTextObject does.
        if (gIsolateOneGlyph && SInt32(i) != gIsolatedGlyphIndex)
            continue;
        const LaidOutGlyph& g = layout.glyphs[i];
        if (!outline_glyph_at(layout, g))
            continue; // spaces and other glyphs without contours add nothing
        const MyFixedRect cell = fixed_rect(g.x, g.lineTop, g.x + g.advance, g.lineTop + layout.lineHeight);
        if (!MapGlyphPathIntoObjectShape(h, &cell, &textRect, 0))
            return;
        // A failed store leaves the next glyph to start the record again.
        if (!stored) {
            if (!StoreNodeListInCustomPath(record))
                continue;
            stored = true;
            // The union starts from the first stored glyph's bounds, not from the zeroed
            // rectangle, which would pull the origin in.
            bounds = (*record)->bounds;
        } else if (AppendNodeListToCustomPath(record)) {
            unite(bounds, PathBounds.boundsRect);
        }
    }
    if (stored)
        (*record)->bounds = bounds;
}

SInt32 CountGlyphsInTextObject(ObjectRecHandle h)
{
    TextLayout layout;
    if (!lay_out_text(h, &layout))
        return 0;
    return SInt32(layout.glyphs.size());
}
