/*
 * Lists what AGL tells about the renderers of each display and shows it as text in a window.
 * RendererDescriptionLines walks devices, then their renderers, then a table of properties, and
 * returns finished lines; mode masks are spelled out through the bit tables. DrawRendererInfo sets
 * those lines one below the other in a window's port. The window's pane calls it for each draw
 * event, so the report is queried anew every time and no copy of it is kept.
 */
#include "opengl/RendererDescriptions.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ui/LoneWindow.h"
#include "palettes/PaletteServices.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

#include <cstring>

namespace {

// Pixels from one baseline to the next, for the 9 point text DrawRendererInfo sets.
constexpr SInt16 kLineHeight = 13;

// The report's window keeps nothing beside its pane, which goes with it.
constinit lv::LoneWindow g_window;

struct Bit {
    GLint bit;
    const char* name;
};

// The names come out in table order, lowest bit first. A bit with no entry here adds no line and
// shows only in the number printed for the property.
constexpr Bit kColorBits[] = { { 0x1, "AGL_RGB8_BIT" }, { 0x2, "AGL_RGB8_A8_BIT" }, { 0x4, "AGL_BGR233_BIT" },
    { 0x8, "AGL_BGR233_A8_BIT" }, { 0x10, "AGL_RGB332_BIT" }, { 0x20, "AGL_RGB332_A8_BIT" },
    { 0x40, "AGL_RGB444_BIT" }, { 0x80, "AGL_ARGB4444_BIT" }, { 0x100, "AGL_RGB444_A8_BIT" },
    { 0x200, "AGL_RGB555_BIT" }, { 0x400, "AGL_ARGB1555_BIT" }, { 0x800, "AGL_RGB555_A8_BIT" },
    { 0x1000, "AGL_RGB565_BIT" }, { 0x2000, "AGL_RGB565_A8_BIT" }, { 0x4000, "AGL_RGB888_BIT" },
    { 0x8000, "AGL_ARGB8888_BIT" }, { 0x10000, "AGL_RGB888_A8_BIT" }, { 0x20000, "AGL_RGB101010_BIT" },
    { 0x40000, "AGL_ARGB2101010_BIT" }, { 0x80000, "AGL_RGB101010_A8_BIT" }, { 0x100000, "AGL_RGB121212_BIT" },
    { 0x200000, "AGL_ARGB12121212_BIT" }, { 0x400000, "AGL_RGB161616_BIT" }, { 0x800000, "AGL_ARGB16161616_BIT" },
    { 0x20000000, "AGL_INDEX8_BIT" }, { 0x40000000, "AGL_INDEX16_BIT" } };

// Each bit stands for a depth and is not the depth itself: 0x400 means 16 bits and 0x800 means 24,
// so a mask of 0xC00 (3072) lists both.
constexpr Bit kDepthBits[] = { { 0x1, "AGL_0_BIT" }, { 0x2, "AGL_1_BIT" }, { 0x4, "AGL_2_BIT" }, { 0x8, "AGL_3_BIT" },
    { 0x10, "AGL_4_BIT" }, { 0x20, "AGL_5_BIT" }, { 0x40, "AGL_6_BIT" }, { 0x80, "AGL_8_BIT" },
    { 0x100, "AGL_10_BIT" }, { 0x200, "AGL_12_BIT" }, { 0x400, "AGL_16_BIT" }, { 0x800, "AGL_24_BIT" },
    { 0x1000, "AGL_32_BIT" }, { 0x2000, "AGL_48_BIT" }, { 0x4000, "AGL_64_BIT" }, { 0x8000, "AGL_96_BIT" },
    { 0x10000, "AGL_128_BIT" } };

// A value of 9, for example, is 0x1 and 0x8: monoscopic and double buffered.
constexpr Bit kBufferBits[] = { { 0x1, "AGL_MONOSCOPIC_BIT" }, { 0x2, "AGL_STEREOSCOPIC_BIT" },
    { 0x4, "AGL_SINGLEBUFFER_BIT" }, { 0x8, "AGL_DOUBLEBUFFER_BIT" } };

// The table's length is deduced from the array, so a table can grow without a count to keep in
// step. An empty mask gives no names. The 12 spaces set the names deeper than the 8 of the
// property labels.
template <size_t N>
std::vector<std::string> names(GLint modes, const Bit (&bits)[N])
{
    std::vector<std::string> out;
    for (const Bit& b : bits)
        if (modes & b.bit)
            out.push_back(std::string(12, ' ') + b.name);
    return out;
}

// Draws through the window's port and takes nothing from the event. Returning noErr marks the
// event as handled. The 20 is the first line's baseline, not its top edge.
OSStatus pane_handler(EventHandlerCallRef, EventRef, void*)
{
    DrawRendererInfo(g_window.window(), 10, 20);
    return noErr;
}

}

// Serves the accumulation modes too, which use the same colour bits.
std::vector<std::string> ColorModeBitNames(GLint modes) { return names(modes, kColorBits); }

// Serves depth and stencil modes alike.
std::vector<std::string> BitDepthModeBitNames(GLint modes) { return names(modes, kDepthBits); }

std::vector<std::string> RendererDescriptionLines()
{
    std::vector<std::string> lines;
    int deviceNumber = 0;
    // The numbering counts displays in list order from 0. The step is in the loop's header, so a
    // display whose query fails still uses up its number.
    for (GDHandle device = GetDeviceList(); device; device = GetNextDevice(device), ++deviceNumber) {
        lines.push_back("Device : " + std::to_string(deviceNumber));
        // Asks about this one display only. The head of the list is kept in `first`, because the
        // inner loop moves on from it and the whole list is freed through it.
        AGLRendererInfo first = aglQueryRendererInfo(&device, 1);
        if (!first) {
            lines.push_back("aglQueryRendererInfo : Info Error");
            continue;
        }
        int rendererNumber = 0;
        for (AGLRendererInfo info = first; info; info = aglNextRendererInfo(info), ++rendererNumber) {
            lines.push_back("    Renderer : " + std::to_string(rendererNumber));
            // A null `bits` means the value is a plain number; otherwise the function turns the
            // mask into further lines below it. A new property needs only a new row in the table.
            struct Property {
                const char* label;
                GLint property;
                std::vector<std::string> (*bits)(GLint);
            };
            static const Property kProperties[] = { { "        AGL_RENDERER_ID     : ", AGL_RENDERER_ID, nullptr },
                { "        AGL_OFFSCREEN       : ", AGL_OFFSCREEN, nullptr },
                { "        AGL_FULLSCREEN      : ", AGL_FULLSCREEN, nullptr },
                { "        AGL_WINDOW          : ", AGL_WINDOW, nullptr },
                { "        AGL_ACCELERATED     : ", AGL_ACCELERATED, nullptr },
                { "        AGL_ROBUST          : ", AGL_ROBUST, nullptr },
                { "        AGL_BACKING_STORE   : ", AGL_BACKING_STORE, nullptr },
                { "        AGL_MP_SAFE         : ", AGL_MP_SAFE, nullptr },
                { "        AGL_COMPLIANT       : ", AGL_COMPLIANT, nullptr },
                { "        AGL_MULTISCREEN     : ", AGL_MULTISCREEN, nullptr },
                { "        AGL_BUFFER_MODES    : ", AGL_BUFFER_MODES,
                    [](GLint m) { return names(m, kBufferBits); } },
                { "        AGL_MIN_LEVEL       : ", AGL_MIN_LEVEL, nullptr },
                { "        AGL_MAX_LEVEL       : ", AGL_MAX_LEVEL, nullptr },
                { "        AGL_COLOR_MODES     : ", AGL_COLOR_MODES, ColorModeBitNames },
                { "        AGL_ACCUM_MODES     : ", AGL_ACCUM_MODES, ColorModeBitNames },
                { "        AGL_DEPTH_MODES     : ", AGL_DEPTH_MODES, BitDepthModeBitNames },
                { "        AGL_STENCIL_MODES   : ", AGL_STENCIL_MODES, BitDepthModeBitNames },
                { "        AGL_MAX_AUX_BUFFERS : ", AGL_MAX_AUX_BUFFERS, nullptr },
                { "        AGL_VIDEO_MEMORY    : ", AGL_VIDEO_MEMORY, nullptr },
                { "        AGL_TEXTURE_MEMORY  : ", AGL_TEXTURE_MEMORY, nullptr } };
            for (const Property& p : kProperties) {
                GLint value = 0;
                // A property the renderer does not describe reads 0, and is no error of
                // the report's.
                if (!aglDescribeRenderer(info, p.property, &value)) {
                    value = 0;
                    // Reading the error clears it. Without this, a property that one renderer
                    // lacks would turn up in the aglGetError line at the end of the report.
                    aglGetError();
                }
                lines.push_back(std::string(p.label) + " " + std::to_string(value));
                if (p.bits)
                    for (std::string& name : p.bits(value))
                        lines.push_back(std::move(name));
            }
        }
        aglDestroyRendererInfo(first);
    }
    // Asked once, after all displays, so the line does not tell which call failed. With no error
    // pending the report simply ends.
    if (const GLenum error = aglGetError())
        lines.push_back(std::string("aglGetError - ") + aglErrorString(error));
    return lines;
}

// The saved port comes back when the function returns, but the font, size, mode and colours set
// here stay with the window's port. Text starts at `left`, and `top` is the first baseline.
void DrawRendererInfo(WindowRef window, SInt16 left, SInt16 top)
{
    if (!window)
        return;
    StSaveGWorld saved(GetWindowPort(window));
    ForeColor(blackColor);
    BackColor(whiteColor);
    short geneva = 0;
    // A Pascal string: the leading \006 is the length of the name.
    static const unsigned char kGeneva[] = "\006Geneva";
    GetFNum(kGeneva, &geneva);
    TextFont(geneva);
    TextSize(9);
    // srcOr adds the letters' pixels and leaves the background between them as it is.
    TextMode(srcOr);
    SInt16 y = top;
    for (const std::string& line : RendererDescriptionLines()) {
        Str255 text;
        // A Str255 holds its length in one byte, so a longer line is cut to 255 characters; the
        // same number then bounds the copy.
        text[0] = UInt8(std::min<size_t>(line.size(), 255));
        std::memcpy(text + 1, line.data(), text[0]);
        MoveTo(left, y);
        DrawString(text);
        // From a top of 20 the baselines run 20, 33, 46 and on; nothing wraps or scrolls.
        y = SInt16(y + kLineHeight);
    }
}

namespace {

// The rectangle's order is top, left, bottom, right, so the content is 440 wide and 600 high, the
// extent the pane is given. If the pane cannot be made, the window is still returned, with nothing
// drawn in it.
WindowRef build_window()
{
    // Below the menu bar and the toolbar.
    const WindowRef window = lv::LoneWindow::make(
        kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
        Rect{ 140, 60, 740, 500 }, "Renderer Descriptions");
    if (!window)
        return nullptr;
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    if (ControlRef pane = MakeWorkshopPane(window, nullptr, { 0, 0, 600, 440 }))
        InstallControlEventHandler(pane, NewEventHandlerUPP(pane_handler), 1, &kDraw, nullptr, nullptr);
    return window;
}

}

// The builder is handed over and not called here, which leaves g_window to run it; pane_handler
// later asks the same object for the window to draw in.
WindowRef ShowRendererDescriptions() { return g_window.show(build_window); }
