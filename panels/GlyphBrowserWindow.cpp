// The glyph browser's window: every glyph of the browser's font in a grid, the font popup
// above it, the chosen glyph drawn large beside it with the font's counts.
#include "panels/GlyphBrowser.h"

#include "cocoa/CocoaController.h"
#include "cocoa/FontMenus.h"
#include "foundation/QDStateSavers.h"
#include "palettes/ToolPalette.h"
#include "panels/GlyphPresetDrawing.h"
#include "panels/KerningPairs.h"
#include "platform/fonts/FontCoverage.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "render/PortCGContext.h"
#include "shell/window/ToolPaletteWindow.h"
#include "text/FontLookup.h"
#include "views/toolbar/ToolbarItems.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Where the window first stands and how big it is: 744 by 324 at 100 points from the
// left, 96 below the top of the screen's visible area.
constexpr Rect kInitialContent = { 96, 100, 96 + 324, 100 + 744 };
// The grid's glyphs are this many points square at first; '+' and '-' change it.
constexpr double kGlyphSize = 24.0;
// The band beside the grid: the chosen glyph in a square box, the counts below it.
constexpr SInt16 kSideWidth = 180;
constexpr SInt16 kPreviewMargin = 10;
// A cell's glyph keeps this much room to the cell's edge; the preview's glyph more.
constexpr SInt16 kCellInset = 2;
constexpr SInt16 kPreviewInset = 10;
// The glyph a glyph outside the font becomes.
constexpr UInt16 kFallbackGlyph = 40;

// The font a Font menu item names, at 100 points.
std::optional<NSFont> menu_font(UInt16 item) { return item ? FontForFontMenuItem(item) : std::nullopt; }

std::string menu_item_text(UInt16 item)
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu || item < 1 || item > CountMenuItems(menu))
        return {};
    Str255 text {};
    GetMenuItemText(menu, item, text);
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    // "Family:Style\t\t" reads as "Family Style".
    while (!s.empty() && s.back() == '\t')
        s.pop_back();
    std::replace(s.begin(), s.end(), ':', ' ');
    return s;
}

void draw_text(const std::string& s, SInt16 h, SInt16 v)
{
    Str255 text {};
    text[0] = UInt8(std::min<std::size_t>(s.size(), 255));
    std::copy_n(s.begin(), text[0], text + 1);
    MoveTo(h, v);
    DrawString(text);
}

// Draws the current glyph of the shared glyph-path font into r of the current port,
// fitted inside `inset`, through a Quartz context over the port's pixels.
void draw_current_glyph(const Rect& r, SInt16 inset)
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    CGContextRef context = nullptr;
    if (!port || CreateCGContextForPort(port, &context) != noErr || !context)
        return;
    SetupCGContextForPort(context, port);
    Rect bounds {};
    GetPortBounds(port, &bounds);
    const HIRect rect = HIRectMake(float(r.left - bounds.left), float(r.top - bounds.top), float(r.right - r.left),
        float(r.bottom - r.top));
    DrawGlyphPresetIntoCGContext(&rect, 0, 0, context, inset, false, false);
    CGContextFlush(context);
    CGContextRelease(context);
    SetGWorld(port, device);
}

}

// The glyph tool's glyph, preset, font item and glyph-path font, put back when it ends:
// the browser draws with them but must leave the tool as it was. Its own copy, since a
// creation drag may be keeping the tool's state meanwhile.
class KeepGlyphTool {
public:
    KeepGlyphTool()
        : m_glyph(gGlyphToolGlyph)
        , m_preset(gGlyphToolPresetIndex)
        , m_item(gGlyphFontMenuItem)
    {
        if (const NSFont* font = ZQController::sharedFontForGlyphPaths())
            m_font = *font;
    }
    ~KeepGlyphTool()
    {
        gGlyphToolGlyph = m_glyph;
        gGlyphToolPresetIndex = m_preset;
        gGlyphFontMenuItem = m_item;
        ZQController::setSharedFontForGlyphPaths(m_font ? &*m_font : nullptr);
    }
    KeepGlyphTool(const KeepGlyphTool&) = delete;
    KeepGlyphTool& operator=(const KeepGlyphTool&) = delete;

private:
    UInt16 m_glyph;
    UInt32 m_preset;
    UInt16 m_item;
    std::optional<NSFont> m_font;
};

ZQGlyphBrowser::ZQGlyphBrowser()
{
    auto* made = new GridBrowserWindow(*this, CFSTR("Glyph Browser"), kInitialContent, kGlyphSize);
    if (made->GetWindowRef())
        m_window = made;
    else
        delete made;
}

ZQGlyphBrowser::~ZQGlyphBrowser()
{
    m_kept.reset();
    delete m_window;
}

WindowRef ZQGlyphBrowser::window() const { return m_window ? m_window->GetWindowRef() : nullptr; }

UInt32 ZQGlyphBrowser::itemCount() const
{
    // Without a font there is nothing to show: the count stays that of the last font.
    return menu_font(gGlyphFontMenuItem) || gGlyphFontMenuItem == 0 ? gGlyphFontMaxGlyph + 1 : 0;
}

// The cells are drawn in the browser's font with the tool's glyph set to each in turn;
// the tool's glyph, font item and glyph-path font are put back afterwards, so that a
// redraw never changes what the glyph tool makes.
void ZQGlyphBrowser::beginDrawing()
{
    m_kept = std::make_unique<KeepGlyphTool>();
    // The font is looked up once for the whole page, not once per cell.
    SelectGlyphPathFont(false, gGlyphToolGlyph);
}

void ZQGlyphBrowser::drawItem(UInt32 index, const Rect& cell)
{
    gGlyphToolGlyph = UInt16(std::min<UInt32>(index, 0xFFFF));
    draw_current_glyph(cell, kCellInset);
}

void ZQGlyphBrowser::endDrawing() { m_kept.reset(); }

void ZQGlyphBrowser::chooseItem(UInt32 index, UInt32 clicks)
{
    if (index >= itemCount())
        return;
    // The chosen glyph is drawn by the glyph variant of the shape tool (column 1, row 5).
    // Picking it takes the current preset's font: the browser's font and glyph are made
    // the tool's after it. A double click has no more to do than its first click did.
    if (clicks < 2)
        HandleToolPaletteClick(Point {}, true, 1, 5, false);
    setSelectedGlyphIndex(index);
    SelectGlyphPathFont(false, UInt16(std::min<UInt32>(index, 0xFFFF)));
    RedrawGlyphToolPopup();
}

void ZQGlyphBrowser::setSelectedGlyphIndex(UInt32 g)
{
    if (g == m_selected && gSelectedGlyphCell && *gSelectedGlyphCell == g)
        return;
    m_selected = g;
    if (gSelectedGlyphCell)
        *gSelectedGlyphCell = g;
    SelectGlyphPathFont(false, UInt16(std::min<UInt32>(g, 0xFFFF)));
    if (m_window)
        m_window->scrollIntoView(g);
    setSelectedGlyph(g);
}

void ZQGlyphBrowser::setSelectedGlyph(UInt32 g)
{
    if (g != m_selected) {
        setSelectedGlyphIndex(g);
        return;
    }
    if (m_window)
        m_window->redraw();
}

void ZQGlyphBrowser::setGlyphBrowserForNewGlobals()
{
    (void)UpdateGlyphFontMaxGlyph();
    RedrawGlyphToolPopup();
    if (gSelectedGlyphCell) {
        *gSelectedGlyphCell = gGlyphToolGlyph;
        if (*gSelectedGlyphCell > gGlyphFontMaxGlyph) {
            *gSelectedGlyphCell = kFallbackGlyph;
            gGlyphToolGlyph = kFallbackGlyph;
        }
        m_selected = *gSelectedGlyphCell;
    }
    if (m_window)
        m_window->scrollIntoView(m_selected); // draws the window again as well
    RedrawGlyphToolPopup();
}

void ZQGlyphBrowser::chooseFontMenuItem(UInt16 item)
{
    if (!menu_font(item))
        return;
    gGlyphFontMenuItem = item;
    RefreshGlyphBrowserFromGlobals();
    // The shared font follows the browser's new font, keeping the chosen glyph.
    SelectGlyphPathFont(false, gGlyphToolGlyph);
}

std::string ZQGlyphBrowser::fontTitle() const { return menu_item_text(gGlyphFontMenuItem); }

std::string ZQGlyphBrowser::headerText() const
{
    const std::string title = fontTitle();
    return "Font:  " + (title.empty() ? std::string("(none)") : title) + "   - click to choose another font";
}

// The Font menu pops up over the band with the browser's font under the mouse.
void ZQGlyphBrowser::headerClicked(Point where)
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    WindowRef w = window();
    if (!menu || !w || CountMenuItems(menu) == 0) {
        SysBeep(1);
        return;
    }
    Rect content {};
    GetWindowBounds(w, kWindowContentRgn, &content);
    const SInt16 top = SInt16(content.top + where.v);
    const SInt16 left = SInt16(content.left + where.h);
    const long chosen = PopUpMenuSelect(menu, top, left, SInt16(gGlyphFontMenuItem));
    const UInt16 item = UInt16(chosen & 0xFFFF);
    if ((chosen >> 16) == kFontMenuID && item > 0)
        chooseFontMenuItem(item);
}

std::string ZQGlyphBrowser::infoText() const
{
    const std::optional<NSFont> font = menu_font(gGlyphFontMenuItem);
    const unsigned total = font && font->face ? unsigned(font->face->glyph_count()) : 0u;
    const unsigned mapped = font && font->face ? unsigned(lv::mapped_character_count(*font->face)) : 0u;
    const unsigned selected = gSelectedGlyphCell ? unsigned(*gSelectedGlyphCell) : 0u;
    char text[160];
    std::snprintf(text, sizeof text, "Total Glyphs: %u \n Mapped Characters: %u \n Selected Glyph ID: %u \n", total,
        mapped, selected);
    return text;
}

SInt16 ZQGlyphBrowser::sideWidth() const { return kSideWidth; }

void ZQGlyphBrowser::drawSide(const Rect& side)
{
    RGBColor grey { 0xF2F2, 0xF2F2, 0xF2F2 };
    RGBForeColor(&grey);
    PaintRect(&side);
    const SInt16 edge = SInt16(side.right - side.left - 2 * kPreviewMargin);
    Rect box { SInt16(side.top + kPreviewMargin), SInt16(side.left + kPreviewMargin),
        SInt16(side.top + kPreviewMargin + edge), SInt16(side.left + kPreviewMargin + edge) };
    ForeColor(whiteColor);
    PaintRect(&box);
    ForeColor(blackColor);
    FrameRect(&box);
    // The chosen glyph in the browser's font, whatever the tool last drew.
    {
        const KeepGlyphTool kept;
        SelectGlyphPathFont(false, UInt16(std::min<UInt32>(m_selected, 0xFFFF)));
        draw_current_glyph(box, kPreviewInset);
    }
    ForeColor(blackColor);
    // The counts, one to a line.
    const std::string info = infoText();
    SInt16 v = SInt16(box.bottom + 18);
    std::size_t start = 0;
    while (start < info.size()) {
        std::size_t end = info.find('\n', start);
        if (end == std::string::npos)
            end = info.size();
        std::string line = info.substr(start, end - start);
        line.erase(0, line.find_first_not_of(' '));
        if (!line.empty()) {
            draw_text(line, SInt16(box.left), v);
            v = SInt16(v + 16);
        }
        start = end + 1;
    }
    // The kerning pair box: the selected text's first two letters, else glyphs g, g + 1.
    const Rect kerning { SInt16(v - 4), box.left, SInt16(std::max<SInt32>(v - 4 + 24, side.bottom - kPreviewMargin)),
        box.right };
    DrawKerningPairBox(kerning);
}

// A click on the chosen glyph picks the glyph tool that draws it.
void ZQGlyphBrowser::sideClicked(Point) { HandleToolPaletteClick(Point {}, true, 1, 5, false); }

SInt32 UpdateGlyphFontMaxGlyph()
{
    const std::optional<NSFont> font = menu_font(gGlyphFontMenuItem);
    if (font && font->face && font->face->glyph_count() > 0)
        gGlyphFontMaxGlyph = font->face->glyph_count() - 1;
    return 1;
}

void SetGlyphBrowserGlyphFromTool()
{
    if (const SInt16 item = GetGlyphToolTableEntry(gGlyphToolPresetIndex); item > 0)
        gGlyphFontMenuItem = UInt16(item);
    RefreshGlyphBrowserFromGlobals();
}

void RefreshGlyphBrowserFromGlobals()
{
    ZQGlyphBrowser::sharedGlyphBrowser()->setGlyphBrowserForNewGlobals();
}

void RedrawGlyphToolPopup()
{
    if (gGlyphPopupView)
        (void)HIViewSetNeedsDisplay(gGlyphPopupView, true); // a view that is gone needs no drawing
    if (gToolPaletteWindow)
        RedrawToolPalette();
}

void GlyphFontMenuRebuilt()
{
    BuildGlyphPresetFontItemArray();
    if (gGlyphFontMenuItem == 0 || !menu_font(gGlyphFontMenuItem)) {
        const SInt16 item = GetGlyphToolTableEntry(gGlyphToolPresetIndex);
        gGlyphFontMenuItem = UInt16(item > 0 ? item : 1);
    }
    RefreshGlyphBrowserFromGlobals();
}
