/*
 * Fits the outline held in the working path list into a frame, maps it onto a quadrilateral and
 * draws it, either once for a caller or in a loop over glyph numbers or characters. Both loops set
 * up the outline font once, then for each item empty the path list, build the outline and draw it
 * into the window. The path list is shared global state, so it has to be emptied before each new
 * outline.
 */
#include "paths/commands/GlyphOutlineDemo.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "paths/CurveDrawing.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathGeometry.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"

#include <algorithm>

namespace {

constexpr SInt16 kGlyphMargin = 10;

bool option_key_down() { return (GetCurrentKeyModifiers() & optionKey) != 0; }

// Erases the window and draws the working path into it; false when there is nothing.
bool draw_in_window(WindowRef window)
{
    CGrafPtr port = GetWindowPort(window);
    // EraseRect and the framing calls draw into the current port, so the saver comes before them
    // and is given the window's port.
    StSaveGWorld saved(port);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    EraseRect(&bounds);
    const bool drawn = DrawDemoGlyphOutline(&bounds);
    // Window ports are buffered; without the flush, the glyphs of a fast loop might not reach the
    // screen.
    QDFlushPortBuffer(port, nullptr);
    return drawn;
}

}

std::vector<UInt32> DemoGlyphIDTestGlyphs()
{
    std::vector<UInt32> glyphs;
    for (UInt32 g = 0; g <= 450; ++g)
        glyphs.push_back(g);
    // 65 and 66 are in the range already, so they come round twice: 455 entries in all.
    for (UInt32 g : { 65u, 66u, 937u, 2441u })
        glyphs.push_back(g);
    return glyphs;
}

Boolean DrawDemoGlyphOutline(const Rect* frame, Boolean narrowTop)
{
    if (!frame || FirstPathNode() == kPathListHead)
        return false;
    ComputePathBounds();
    const MyFixedRect from = PathBounds.boundsRect;
    const double width = Fix2X(from.right - from.left), height = Fix2X(from.bottom - from.top);
    const double roomH = frame->right - frame->left - 2 * kGlyphMargin, roomV = frame->bottom - frame->top - 2 * kGlyphMargin;
    if (width <= 0 || height <= 0 || roomH <= 0 || roomV <= 0)
        return false;
    // Proportionally into the frame, centred; the top edge then narrowed towards the middle
    // when asked.
    const double scale = std::min(roomH / width, roomV / height);
    // For a 50 by 50 path in a frame at the origin, 220 wide and 120 high, the room is 200 by 100
    // and the scale min(4, 2) = 2. That gives left 60, top 10 and right 160; the inset is 10, so
    // the narrowed top edge runs from 70 to 150.
    const double left = frame->left + (frame->right - frame->left - width * scale) / 2;
    const double top = frame->top + (frame->bottom - frame->top - height * scale) / 2;
    const double right = left + width * scale, bottom = top + height * scale;
    const double inset = narrowTop ? (right - left) / 10 : 0;
    const MyFixedPoint topLeft { X2Fix(top), X2Fix(left + inset) }, bottomLeft { X2Fix(bottom), X2Fix(left) };
    const MyFixedPoint topRight { X2Fix(top), X2Fix(right - inset) }, bottomRight { X2Fix(bottom), X2Fix(right) };
    MapPathNodeListToQuad(from, topLeft, bottomLeft, topRight, bottomRight);
    FramePathNodeList();
    FrameRect(frame);
    return true;
}

SInt32 RunDemoGlyphIDTest(WindowRef window, ConstStr255Param fontName, const std::vector<UInt32>& glyphs)
{
    if (!window || !SetUpGlyphOutlineFont(fontName, 0))
        return 0;
    SInt32 drawn = 0;
    for (UInt32 glyph : glyphs) {
        if (option_key_down())
            break;
        ResetPathNodeList();
        GetGlyphOutlineOfGlyph(glyph, false);
        // A glyph with an empty outline adds 0 but still clears the window.
        drawn += draw_in_window(window);
    }
    return drawn;
}

SInt32 RunDemoCharacterOutlineTest(WindowRef window)
{
    if (!window)
        return 0;
    Str255 family;
    GetFontName(gCurTextFont, family);
    // A zero length byte means the font number has no name.
    if (family[0] == 0 || !SetUpGlyphOutlineFont(family, 0))
        return 0;
    SInt32 drawn = 0;
    for (UInt32 ch = 32; ch <= 128; ++ch) {
        if (option_key_down())
            break;
        ResetPathNodeList();
        BuildGlyphSampleOutline(ch, false);
        drawn += draw_in_window(window);
    }
    return drawn;
}
