// The browsers and panels the Cocoa layer makes at start-up, and the glyph-tool presets
// read from the bundle.
#include "cocoa/CocoaController.h"
#include "cocoa/text/PlainFunctionBridge.h"

#include "panels/PanelServices.h"
#include "platform/cf/CFArray.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPropertyList.h"
#include "platform/files/Bundle.h"
#include "visualizer/VisualizerServices.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// A preset list is small; a file beyond this size is not one.
constexpr std::size_t kMaxPresetFileSize = 1 << 20;
// Entries past the first 1000 are dropped without failing the load, so the presets before them are
// still usable.
constexpr CFIndex kMaxPresets = 1000;

// Gives nothing for a missing key, a value that is not a string, an empty string, or one whose
// UTF-8 form does not fit 255 bytes plus the terminator. The caller then keeps the preset's
// default font.
std::optional<std::string> string_value(CFDictionaryRef dict, CFStringRef key)
{
    const void* v = CFDictionaryGetValue(dict, key);
    if (!v || CFGetTypeID(v) != CFStringGetTypeID())
        return std::nullopt;
    char buffer[256];
    if (!CFStringGetCString(CFStringRef(v), buffer, sizeof buffer, kCFStringEncodingUTF8) || !buffer[0])
        return std::nullopt;
    return std::string(buffer);
}

// The range is checked on the 64-bit value before narrowing: 65536 or -1 gives nothing, where a
// bare cast would turn them into glyph 0 or 65535.
std::optional<UInt16> glyph_value(CFDictionaryRef dict, CFStringRef key)
{
    const void* v = CFDictionaryGetValue(dict, key);
    SInt64 n = 0;
    if (!v || CFGetTypeID(v) != CFNumberGetTypeID() || !CFNumberGetValue(CFNumberRef(v), kCFNumberSInt64Type, &n)
        || n < 0 || n > 0xFFFF)
        return std::nullopt;
    return UInt16(n);
}

}

void ZQController::makeGlyphBrowser()
{
    glyphBrowserController = ZQGlyphBrowser::sharedGlyphBrowser();
    glyphBrowserFloater = glyphBrowserController->window();
}

void ZQController::makeStyleBrowser()
{
    styleBrowserController = ZQStyleBrowser::sharedStyleBrowser();
    styleBrowserFloater = styleBrowserController->window();
}

void ZQController::makeCocoaVisualizer()
{
    zqVisualizer = ZQVisualizer::sharedZQVisualizer();
    zqVisualizerFloater = zqVisualizer->window();
}

void ZQController::makeMediaBrowser()
{
    newMediaBrowserWindowController = ZQMediaBrowserController::sharedBrowserWithDelegate(this);
    newMediaBrowserFloater = newMediaBrowserWindowController->window();
}

void ZQController::loadGlyphToolPresets()
{
    // List and selection are reset together before anything can fail, so each early return below
    // leaves no presets and no index into the old list.
    m_glyphToolPresets.clear();
    m_selectedPreset = -1;
    const std::string path = lv::bundle_resource_path("GlyphToolPresets", "plist");
    if (path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    char chunk[4096];
    // The size is tested between chunks, so an oversized file is read at most one chunk past the
    // limit and then refused whole, not parsed cut short. The last read may be partial, hence
    // gcount; a file that did not open skips the loop.
    while (in && bytes.size() <= kMaxPresetFileSize) {
        in.read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (bytes.size() > kMaxPresetFileSize)
        return;
    CFPropertyListRef list = lv::read_property_list(bytes);
    if (!list)
        return;
    if (CFGetTypeID(list) == CFArrayGetTypeID()) {
        const CFIndex count = std::min(CFArrayGetCount(CFArrayRef(list)), kMaxPresets);
        for (CFIndex i = 0; i < count; ++i) {
            GlyphToolPreset preset;
            const void* item = CFArrayGetValueAtIndex(CFArrayRef(list), i);
            if (item && CFGetTypeID(item) == CFDictionaryGetTypeID()) {
                if (auto font = string_value(CFDictionaryRef(item), CFSTR("font")))
                    preset.font = *font;
                if (auto glyph = glyph_value(CFDictionaryRef(item), CFSTR("glyphid")))
                    preset.glyph = *glyph;
            }
            // An entry that is not a dictionary still adds a default preset, so a preset's index
            // stays its position in the file.
            m_glyphToolPresets.push_back(preset);
        }
    }
    CFRelease(list);
}

// An index outside the list, such as -1, clears the selection and looks up the default preset's
// font instead. The glyph is written before the font lookup, so the caller gets it whether or not
// a font comes back; a null `glyph` is allowed.
std::optional<NSFont> ZQController::setSelectedGlyphToolPresetByIndex(SInt32 index, UInt16* glyph)
{
    const bool inList = index >= 0 && std::size_t(index) < m_glyphToolPresets.size();
    m_selectedPreset = inList ? index : -1;
    const GlyphToolPreset preset = inList ? m_glyphToolPresets[std::size_t(index)] : GlyphToolPreset {};
    if (glyph)
        *glyph = preset.glyph;
    return NSFont::named(preset.font, 100.0);
}

// The pointer goes into the preset vector, so it must not be kept across loadGlyphToolPresets,
// which clears and refills that vector.
const GlyphToolPreset* ZQController::selectedGlyphToolPresetDictionary() const
{
    return m_selectedPreset >= 0 ? &m_glyphToolPresets[std::size_t(m_selectedPreset)] : nullptr;
}

std::optional<NSFont> GetGlyphPresetFont(UInt16* glyph)
{
    ZQController* c = ZQController::sharedZQController();
    if (!c)
        return std::nullopt;
    // The index comes from the global, not from the controller's own selection. Without a
    // controller this point is not reached and *glyph is left as it was.
    return c->glyphPresetFont(SInt32(gGlyphToolPresetIndex), glyph);
}

// Only the change of selection matters here; the font found on the way is discarded.
void SelectGlyphToolPresetByIndex(SInt32 index)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->setSelectedGlyphToolPresetByIndex(index, nullptr);
}
