// lvlibraries: writes the program's default resources that are made by code as a source
// for lvrez (the default style set 'STYL' 26000, the default colour list 'CUCL' 19523 and
// the pattern lists 'PAT#' 105, 103 and 100), and the library files a first start
// installs into the user's library folder.
//
//   lvlibraries [--pictures <resource file>] [--effect-pictures <resource file>]
//               [--texture-pictures <resource file>] [--background-pictures <resource file>]
//               <defaults.r> [<library file> <format version>]...
//
// The styles are made by the program's own code (styles/DefaultStyleSet), so the set the
// program ships is the one its tests draw; the grey ramp of 'PAT#' 105 is the renderer's
// own. Each library file is an empty data fork with a resource fork holding its 'LVer'
// 128 format version. The picture library also gets the container pictures, drawn here,
// and every resource of the --pictures file (the shape presets' pictures, compiled by lvrez
// from resources/library); the fill library, which also holds the effect pictures, gets
// every resource of the --effect-pictures file (compiled from resources/fill-library). The
// image library gets the textures and their image list of --texture-pictures, the
// background library its pictures and image list of --background-pictures (compiled from
// resources/image-library and resources/background-library).
#include "resources/compiler/PresetHue.h"
#include "documents/records/ResourceFlippers.h"
#include "platform/core/PascalStrings.h"
#include "render/RectUtilities.h"
#include "styles/DocumentColorList.h"
#include "platform/core/ByteOrder.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/ResourceFork.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/DefaultStyleSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "lvlibraries: %s\n", message.c_str());
    return 1;
}

using Flipper = OSStatus (*)(OSType, OSType, SInt16, void*, ByteCount, Boolean, void*);

// Stored (big-endian) bytes as an lvrez hex resource; the flipper converts host order.
bool hex_resource(std::string* text, const char* type, ResID id, const char* name, std::string bytes, Flipper flip)
{
    if (flip && flip(FOUR_CHAR_CODE("rsrc"), 0, id, bytes.data(), ByteCount(bytes.size()), true, nullptr) != noErr)
        return false;
    *text += std::string("resource '") + type + "' " + std::to_string(id) + " \"" + name + "\" hex {\n";
    static const char* digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = UInt8(bytes[i]);
        *text += i % 32 == 0 ? "    " : (i % 2 == 0 ? " " : "");
        *text += digits[b >> 4];
        *text += digits[b & 15];
        if (i % 32 == 31 || i + 1 == bytes.size())
            *text += "\n";
    }
    *text += "}\n\n";
    return true;
}

std::string handle_bytes(Handle h)
{
    std::string bytes(*h, std::size_t(GetHandleSize(h)));
    DisposeHandle(h);
    return bytes;
}

// The colours a new user starts with: neutrals, a spectrum, the process inks and the
// colours of the default styles.
struct NamedColour {
    const char* name;
    SInt16 model;
    UInt16 c[4];
};
const NamedColour kDefaultColours[] = {
    { "Black", kColorModelRGB, { 0, 0, 0, 0 } },
    { "White", kColorModelRGB, { 0xFFFF, 0xFFFF, 0xFFFF, 0 } },
    { "Charcoal", kColorModelRGB, { 0x3333, 0x3636, 0x3B3B, 0 } },
    { "Slate Grey", kColorModelRGB, { 0x8A8A, 0x8A8A, 0x9292, 0 } },
    { "Silver", kColorModelRGB, { 0xC8C8, 0xCCCC, 0xD0D0, 0 } },
    { "Cherry", kColorModelRGB, { 0xC8C8, 0x1010, 0x2E2E, 0 } },
    { "Tangerine", kColorModelRGB, { 0xFFFF, 0x8C8C, 0x2B2B, 0 } },
    { "Sunflower", kColorModelRGB, { 0xFFFF, 0xD5D5, 0x3030, 0 } },
    { "Lime", kColorModelRGB, { 0x8C8C, 0xD4D4, 0x3A3A, 0 } },
    { "Emerald", kColorModelRGB, { 0x1515, 0x9A9A, 0x6B6B, 0 } },
    { "Turquoise", kColorModelRGB, { 0x1C1C, 0xB5B5, 0xC2C2, 0 } },
    { "Sky", kColorModelRGB, { 0x7E7E, 0xC8C8, 0xF2F2, 0 } },
    { "Ocean", kColorModelRGB, { 0x1E1E, 0x5B5B, 0xB8B8, 0 } },
    { "Navy", kColorModelRGB, { 0x0B0B, 0x2A2A, 0x5C5C, 0 } },
    { "Plum", kColorModelRGB, { 0x7B7B, 0x2D2D, 0x9E9E, 0 } },
    { "Magenta Rose", kColorModelRGB, { 0xD6D6, 0x2424, 0x6E6E, 0 } },
    { "Candy Pink", kColorModelRGB, { 0xFFFF, 0x9E9E, 0xC4C4, 0 } },
    { "Gold", kColorModelRGB, { 0xF6F6, 0xD3D3, 0x6565, 0 } },
    { "Bronze", kColorModelRGB, { 0xA8A8, 0x7474, 0x1A1A, 0 } },
    { "Copper", kColorModelRGB, { 0xD9D9, 0x8A8A, 0x4E4E, 0 } },
    { "Chocolate", kColorModelRGB, { 0x5C5C, 0x3B3B, 0x0A0A, 0 } },
    { "Cream", kColorModelRGB, { 0xFFFF, 0xFDFD, 0xF6F6, 0 } },
    { "Process Cyan", kColorModelCMYK, { 0xFFFF, 0, 0, 0 } },
    { "Process Magenta", kColorModelCMYK, { 0, 0xFFFF, 0, 0 } },
    { "Process Yellow", kColorModelCMYK, { 0, 0, 0xFFFF, 0 } },
    { "Process Black", kColorModelCMYK, { 0, 0, 0, 0xFFFF } },
};

bool add_colour_list(std::string* text)
{
    gColorList = ColorListHandle(NewHandleClear(Size(ColorListSize(0))));
    if (!gColorList)
        return false;
    for (const NamedColour& c : kDefaultColours) {
        Str255 name;
        lv::set_pstring(name, c.name, 27);
        if (AppendColorListRecord(0, c.model, c.c[0], c.c[1], c.c[2], c.c[3], name) != noErr)
            return false;
    }
    Handle list = Handle(gColorList);
    gColorList = nullptr;
    return hex_resource(text, "CUCL", kCUCLPreferencesID, "Colour list", handle_bytes(list), FlipColorListResource);
}

// A 'PAT#' list: a big-endian count, then 8-byte patterns (bytes, no byte order).
bool add_pattern_list(std::string* text, ResID id, const char* name, const std::vector<Pattern>& patterns)
{
    std::string bytes(2, '\0');
    bytes[0] = char(patterns.size() >> 8);
    bytes[1] = char(patterns.size() & 0xFF);
    for (const Pattern& p : patterns)
        bytes.append(reinterpret_cast<const char*>(p.pat), 8);
    return hex_resource(text, "PAT#", id, name, bytes, nullptr);
}

Pattern from_rows(std::initializer_list<UInt8> rows)
{
    Pattern p {};
    int i = 0;
    for (UInt8 r : rows)
        p.pat[i++ % 8] = r;
    return p;
}

UInt8 rotate(UInt8 b, int n)
{
    n &= 7;
    return UInt8((b >> n) | (b << (8 - n)));
}

// Lines and weaves: stripes of each spacing and width in four directions.
std::vector<Pattern> line_patterns()
{
    std::vector<Pattern> list;
    const std::pair<int, int> stripes[] = { { 2, 1 }, { 4, 1 }, { 4, 2 }, { 8, 1 }, { 8, 2 }, { 8, 3 }, { 8, 4 },
        { 8, 6 } };
    for (auto [period, width] : stripes) {
        Pattern horizontal {}, vertical {}, rising {}, falling {};
        UInt8 columns = 0;
        for (int x = 0; x < 8; ++x)
            if (x % period < width)
                columns = UInt8(columns | (0x80 >> x));
        for (int y = 0; y < 8; ++y) {
            horizontal.pat[y] = y % period < width ? 0xFF : 0x00;
            vertical.pat[y] = columns;
            rising.pat[y] = rotate(columns, -y);
            falling.pat[y] = rotate(columns, y);
        }
        for (const Pattern& p : { horizontal, vertical, rising, falling })
            list.push_back(p);
    }
    // Grids and hatches: each stripe set crossed with its turn.
    for (std::size_t i = 0; i + 3 < 32 && list.size() < 64; i += 4) {
        Pattern grid {}, hatch {};
        for (int y = 0; y < 8; ++y) {
            grid.pat[y] = UInt8(list[i].pat[y] | list[i + 1].pat[y]);
            hatch.pat[y] = UInt8(list[i + 2].pat[y] | list[i + 3].pat[y]);
        }
        list.push_back(grid);
        list.push_back(hatch);
    }
    // Weaves, zigzags and waves.
    const Pattern extra[] = {
        from_rows({ 0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F }),
        from_rows({ 0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18 }),
        from_rows({ 0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81 }),
        from_rows({ 0x08, 0x14, 0x22, 0x41, 0x80, 0x00, 0x00, 0x00 }),
        from_rows({ 0x11, 0x22, 0x44, 0x88, 0x44, 0x22, 0x11, 0x00 }),
        from_rows({ 0x0C, 0x12, 0x21, 0xC0, 0x0C, 0x12, 0x21, 0xC0 }),
        from_rows({ 0xE0, 0x1C, 0x03, 0x00, 0xE0, 0x1C, 0x03, 0x00 }),
        from_rows({ 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33 }),
        from_rows({ 0x88, 0x88, 0xF8, 0x88, 0x88, 0x8F, 0x88, 0x88 }),
        from_rows({ 0xF8, 0x74, 0x22, 0x47, 0x8F, 0x17, 0x22, 0x71 }),
        from_rows({ 0x80, 0x80, 0x41, 0x3E, 0x08, 0x08, 0x14, 0xE3 }),
        from_rows({ 0xBF, 0x00, 0xBF, 0xBF, 0xB0, 0xB0, 0xB0, 0xB0 }),
        from_rows({ 0x3E, 0x41, 0x80, 0x80, 0xE3, 0x14, 0x08, 0x08 }),
        from_rows({ 0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8 }),
        from_rows({ 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 }),
        from_rows({ 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01 }),
    };
    for (const Pattern& p : extra)
        if (list.size() < 64)
            list.push_back(p);
    list.resize(64, from_rows({ 0xFF }));
    return list;
}

// Dots, checks and tiles: dot grids of each spacing and size, checks of each size,
// bricks, scales and diamonds.
std::vector<Pattern> tile_patterns()
{
    std::vector<Pattern> list;
    for (int period : { 2, 4, 8 })
        for (int size = 1; size <= period / 2 + (period == 8 ? 2 : 0); ++size)
            for (bool offset : { false, true }) {
                Pattern p {};
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const int shift = offset && (y / period) % 2 ? period / 2 : 0;
                        if (y % period < size && (x + shift) % period < size)
                            p.pat[y] = UInt8(p.pat[y] | (0x80 >> x));
                    }
                list.push_back(p);
            }
    for (int size : { 1, 2, 4 }) {
        Pattern check {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x / size + y / size) % 2 == 0)
                    check.pat[y] = UInt8(check.pat[y] | (0x80 >> x));
        Pattern inverse {};
        for (int y = 0; y < 8; ++y)
            inverse.pat[y] = UInt8(~check.pat[y]);
        list.push_back(check);
        list.push_back(inverse);
    }
    const Pattern shapes[] = {
        from_rows({ 0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08 }),
        from_rows({ 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88 }),
        from_rows({ 0x18, 0x3C, 0x7E, 0xFF, 0x7E, 0x3C, 0x18, 0x00 }),
        from_rows({ 0x10, 0x28, 0x44, 0x82, 0x44, 0x28, 0x10, 0x00 }),
        from_rows({ 0x3C, 0x42, 0x81, 0x81, 0x81, 0x81, 0x42, 0x3C }),
        from_rows({ 0x00, 0x3C, 0x7E, 0x7E, 0x7E, 0x7E, 0x3C, 0x00 }),
        from_rows({ 0x81, 0x42, 0x3C, 0x18, 0x18, 0x3C, 0x42, 0x81 }),
        from_rows({ 0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10, 0x10 }),
        from_rows({ 0x88, 0x54, 0x22, 0x54, 0x88, 0x45, 0x22, 0x45 }),
        from_rows({ 0xC3, 0x81, 0x00, 0x00, 0x00, 0x00, 0x81, 0xC3 }),
        from_rows({ 0x22, 0x77, 0x22, 0x00, 0x22, 0x77, 0x22, 0x00 }),
        from_rows({ 0x70, 0x88, 0x88, 0x88, 0x07, 0x08, 0x08, 0x08 }),
        from_rows({ 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00 }),
        from_rows({ 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 }),
        from_rows({ 0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00 }),
        from_rows({ 0x82, 0x44, 0x39, 0x44, 0x82, 0x01, 0x01, 0x01 }),
        from_rows({ 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0 }),
        from_rows({ 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00 }),
        from_rows({ 0xE7, 0xE7, 0x00, 0xE7, 0xE7, 0xE7, 0xE7, 0xE7 }),
        from_rows({ 0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE }),
    };
    for (const Pattern& p : shapes)
        list.push_back(p);
    // Scattered dots for speckled fills, from a fixed seed so the list never changes.
    UInt32 seed = 0x2545F491u;
    while (list.size() < 64) {
        Pattern p {};
        const int dots = 4 + int(list.size() % 12);
        for (int d = 0; d < dots; ++d) {
            seed = seed * 1664525u + 1013904223u;
            const int cell = int(seed >> 26);
            p.pat[cell / 8] = UInt8(p.pat[cell / 8] | (0x80 >> (cell % 8)));
        }
        list.push_back(p);
    }
    list.resize(64);
    return list;
}

// The grey ramp the renderer draws blends and tints with: darkness 0 (white) to 63.
std::vector<Pattern> grey_patterns()
{
    std::vector<Pattern> list;
    for (SInt32 level = 0; level < kGreyRampLevels; ++level)
        list.push_back(*GreyRampPattern(level));
    return list;
}

bool write_defaults(const std::string& path)
{
    std::string text = "# Made by lvlibraries from the program's own code; do not edit.\n\n";
    Handle set = NewDefaultStyleSet();
    if (!set || !hex_resource(&text, "STYL", kDefaultStyleSetID, "Default Styles", handle_bytes(set),
            FlipStyleLibraryResource))
        return false;
    if (!add_colour_list(&text))
        return false;
    if (!add_pattern_list(&text, 105, "Grey ramp", grey_patterns())
        || !add_pattern_list(&text, 103, "Lines and weaves", line_patterns())
        || !add_pattern_list(&text, 100, "Dots and tiles", tile_patterns()))
        return false;
    return lv::write_file_atomically(path, text) == noErr;
}

// A packaging silhouette in the 48 x 48 frame: nine kinds of container (box, gable-top
// carton, bottle, jar, can, tube, carrier bag, pouch, tub), five proportions of each.
void draw_container(int index)
{
    const int kind = index % 9, variant = index / 9;
    // Narrow to wide: the body's half-width and the top of the body.
    const SInt16 half = SInt16(8 + 3 * variant), top = SInt16(10 + (variant % 2) * 4);
    const SInt16 left = SInt16(24 - half), right = SInt16(24 + half), bottom = 44;
    const RGBColor fill { 0xC4C4, 0xD4D4, 0xE6E6 }, line { 0x3333, 0x3636, 0x3B3B };
    auto paint_frame = [&](auto paint, auto frame) {
        RGBForeColor(&fill);
        paint();
        RGBForeColor(&line);
        frame();
    };
    auto poly = [&](std::initializer_list<Point> points) {
        PolyHandle p = OpenPoly();
        MoveTo(points.begin()->h, points.begin()->v);
        for (Point q : points)
            LineTo(q.h, q.v);
        LineTo(points.begin()->h, points.begin()->v);
        ClosePoly();
        paint_frame([&] { PaintPoly(p); }, [&] { FramePoly(p); });
        KillPoly(p);
    };
    const Rect body { top, left, bottom, right };
    switch (kind) {
    case 0: paint_frame([&] { PaintRect(&body); }, [&] { FrameRect(&body); }); break;
    case 1:
        poly({ { SInt16(top + 6), left }, { top, 24 }, { SInt16(top + 6), right }, { bottom, right }, { bottom, left } });
        break;
    case 2: {
        const Rect neck { 4, 20, SInt16(top + 2), 28 }, bottle { SInt16(top + 2), left, bottom, right };
        paint_frame([&] { PaintRect(&neck); }, [&] { FrameRect(&neck); });
        paint_frame([&] { PaintRoundRect(&bottle, 12, 12); }, [&] { FrameRoundRect(&bottle, 12, 12); });
        break;
    }
    case 3: {
        const Rect lid { SInt16(top - 4), SInt16(left + 2), SInt16(top + 2), SInt16(right - 2) };
        const Rect jar { SInt16(top + 2), left, bottom, right };
        paint_frame([&] { PaintRoundRect(&jar, 10, 10); }, [&] { FrameRoundRect(&jar, 10, 10); });
        paint_frame([&] { PaintRect(&lid); }, [&] { FrameRect(&lid); });
        break;
    }
    case 4: {
        paint_frame([&] { PaintRoundRect(&body, 6, 4); }, [&] { FrameRoundRect(&body, 6, 4); });
        const Rect rim { top, left, SInt16(top + 4), right };
        paint_frame([&] { PaintOval(&rim); }, [&] { FrameOval(&rim); });
        break;
    }
    case 5:
        poly({ { 6, SInt16(left + 2) }, { 6, SInt16(right - 2) }, { SInt16(bottom - 8), SInt16(right - half / 2) },
            { bottom, 27 }, { bottom, 21 }, { SInt16(bottom - 8), SInt16(left + half / 2) } });
        break;
    case 6: {
        const Rect handle { SInt16(top - 8), SInt16(24 - half / 2), SInt16(top + 4), SInt16(24 + half / 2) };
        RGBForeColor(&line);
        FrameOval(&handle);
        poly({ { top, SInt16(left + 2) }, { top, SInt16(right - 2) }, { bottom, right }, { bottom, left } });
        break;
    }
    case 7:
        poly({ { top, left }, { top, SInt16(right - 5) }, { SInt16(top + 5), right }, { bottom, right },
            { bottom, left } });
        break;
    default:
        poly({ { top, SInt16(left - 3) }, { top, SInt16(right + 3) }, { bottom, SInt16(right - 3) },
            { bottom, SInt16(left + 3) } });
        break;
    }
}

// An offscreen world of a picture's frame, current while it lives: pictures are recorded
// in it.
class PictureWorld {
public:
    explicit PictureWorld(const Rect& frame)
    {
        GetGWorld(&m_savedPort, &m_savedDevice);
        if (NewGWorld(&m_world, 32, &frame, nullptr, nullptr, 0) == noErr)
            SetGWorld(m_world, nullptr);
        else
            m_world = nullptr;
    }
    ~PictureWorld()
    {
        SetGWorld(m_savedPort, m_savedDevice);
        if (m_world)
            DisposeGWorld(m_world);
    }
    PictureWorld(const PictureWorld&) = delete;
    PictureWorld& operator=(const PictureWorld&) = delete;
    bool ok() const { return m_world != nullptr; }

private:
    GWorldPtr m_world = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
};

// One drawing recorded as PICT `id` of the image; false if it recorded nothing.
template <typename Draw>
bool add_picture(lv::ResourceForkImage* image, const Rect& frame, ResID id, Draw draw)
{
    PicHandle picture = OpenPicture(&frame);
    PenNormal();
    draw();
    ClosePicture();
    const bool ok = picture && GetHandleSize(Handle(picture)) > 10;
    if (ok) {
        lv::ResourceRecord record;
        record.type = FOUR_CHAR_CODE("PICT");
        record.id = id;
        record.data.assign(*Handle(picture), std::size_t(GetHandleSize(Handle(picture))));
        image->resources.push_back(record);
    }
    if (picture)
        KillPicture(picture);
    return ok;
}

// The container pictures as resources, recorded in an offscreen world.
bool add_container_pictures(lv::ResourceForkImage* image)
{
    const Rect frame { 0, 0, 48, 48 };
    PictureWorld world(frame);
    bool ok = world.ok();
    for (int i = 0; i < 45 && ok; ++i)
        ok = add_picture(image, frame, ResID(3100 + i), [i] { draw_container(i); });
    return ok;
}

// The object presets' animated previews (items of the object-states menu 135): 'preV'
// 5000, record k for item k + 1, and four frames of 96 x 72 for each preset from PICT
// 4000 + 4 (item - 1). A frame shows a button in the preset's colour whose light sweeps
// across it and whose face brightens and dims, at a rate of its own. The same record
// names the preset's object list, 'alol' of the first picture's id (made ahead of the
// build, in fill-library/), whose states' styles a preset carries onto the selection.
constexpr ResID kFirstAnimationFrame = 4000;
constexpr int kAnimationFrames = 4;
constexpr int kAnimatedItems = 49;

bool animated_item(int item) { return (item >= 9 && item <= 23) || (item >= 26 && item <= 42) || (item >= 45 && item <= 49); }

void draw_animation_frame(int item, int frame)
{
    const Rect all { 0, 0, 72, 96 };
    ForeColor(whiteColor);
    PaintRect(&all);
    const auto [r, g, b] = lv::preset_hue(item);
    const double light = 0.55 + 0.15 * (frame % 2 ? 1 : frame / 2 ? 0.5 : 0);
    auto channel = [&](double c) { return UInt16(std::min(1.0, c * light + (1 - light) * 0.35) * 0xFFFF); };
    const RGBColor face { channel(r), channel(g), channel(b) };
    const RGBColor dark { UInt16(face.red / 2), UInt16(face.green / 2), UInt16(face.blue / 2) };
    const RGBColor shine { 0xFFFF, 0xFFFF, 0xFFFF };
    const Rect shadow { 22, 14, 58, 86 };
    const Rect button { 18, 10, 54, 82 };
    const RGBColor grey { 0xC0C0, 0xC0C0, 0xC0C0 };
    RGBForeColor(&grey);
    PaintRoundRect(&shadow, 14, 14);
    RGBForeColor(&face);
    PaintRoundRect(&button, 14, 14);
    RGBForeColor(&dark);
    PenSize(2, 2);
    FrameRoundRect(&button, 14, 14);
    PenNormal();
    const SInt16 at = SInt16(18 + frame * 16);
    const Rect glint { 24, at, 36, SInt16(at + 12) };
    RGBForeColor(&shine);
    PaintOval(&glint);
    ForeColor(blackColor);
}

bool add_preview_animations(lv::ResourceForkImage* image)
{
    const Rect frame { 0, 0, 72, 96 };
    std::string table(10 + 16 * kAnimatedItems, '\0');
    lv::store_be16(reinterpret_cast<UInt8*>(table.data()) + 8, UInt16(kAnimatedItems));
    {
        PictureWorld world(frame);
        bool ok = world.ok();
        for (int item = 1; item <= kAnimatedItems && ok; ++item) {
            if (!animated_item(item))
                continue;
            const ResID first = ResID(kFirstAnimationFrame + kAnimationFrames * (item - 1));
            auto* record = reinterpret_cast<UInt8*>(table.data()) + 10 + 16 * (item - 1);
            lv::store_be16(record, UInt16(kAnimationFrames));
            lv::store_be16(record + 2, UInt16(first));
            lv::store_be16(record + 4, 0x8000); // copy the styles of the states
            lv::store_be16(record + 6, UInt16(12 + item % 4 * 4)); // hundredths of a second
            for (int f = 0; f < kAnimationFrames && ok; ++f)
                ok = add_picture(image, frame, ResID(first + f), [item, f] { draw_animation_frame(item, f); });
        }
        if (!ok)
            return false;
    }
    lv::ResourceRecord record;
    record.type = FOUR_CHAR_CODE("preV");
    record.id = 5000;
    record.data = table;
    image->resources.push_back(record);
    return true;
}

bool ends_with(const std::string& path, const std::string& name)
{
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

// The resources of a compiled resource file, added to the image.
bool add_resources_of(const std::string& path, lv::ResourceForkImage* image)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lv::ResourceForkImage pictures;
    if (lv::parse_resource_fork(std::span(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size()), &pictures)
        != noErr)
        return false;
    image->resources.insert(image->resources.end(), pictures.resources.begin(), pictures.resources.end());
    return true;
}

// The compiled picture files given on the command line, by the library that gets them.
struct PictureFiles {
    std::string pictureLibrary;
    std::string fillLibrary;
    std::string imageLibrary;
    std::string backgroundLibrary;
};

bool write_library(const std::string& path, SInt32 version, const PictureFiles& pictures)
{
    lv::ResourceRecord record;
    record.type = FOUR_CHAR_CODE("LVer");
    record.id = 128;
    record.data.resize(4);
    lv::store_be32(record.data.data(), UInt32(version));
    lv::ResourceForkImage image;
    image.resources.push_back(record);
    if (ends_with(path, "Picture Library")
        && (!add_container_pictures(&image)
            || (!pictures.pictureLibrary.empty() && !add_resources_of(pictures.pictureLibrary, &image))))
        return false;
    // The fill library also holds the effect pictures and the object presets' animations.
    if (ends_with(path, "Fill Library")
        && (!add_preview_animations(&image)
            || (!pictures.fillLibrary.empty() && !add_resources_of(pictures.fillLibrary, &image))))
        return false;
    // The two image libraries hold their lists and pictures as compiled.
    if (ends_with(path, "/Image Library") && !pictures.imageLibrary.empty()
        && !add_resources_of(pictures.imageLibrary, &image))
        return false;
    if (ends_with(path, "Background Library") && !pictures.backgroundLibrary.empty()
        && !add_resources_of(pictures.backgroundLibrary, &image))
        return false;
    lv::AppleDoubleContents sidecar;
    if (lv::build_resource_fork(image, &sidecar.resourceFork) != noErr)
        return false;
    // Finder information: type 'rsrc', creator 'ZQLR'.
    lv::store_be32(sidecar.finderInfo.data(), FOUR_CHAR_CODE("rsrc"));
    lv::store_be32(sidecar.finderInfo.data() + 4, FOUR_CHAR_CODE("ZQLR"));
    return lv::write_file_atomically(path, "") == noErr && lv::write_sidecar(path, sidecar) == noErr;
}

}

int main(int argc, char** argv)
{
    PictureFiles pictures;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        const std::string option = argv[first];
        if (option == "--pictures")
            pictures.pictureLibrary = argv[first + 1];
        else if (option == "--effect-pictures")
            pictures.fillLibrary = argv[first + 1];
        else if (option == "--texture-pictures")
            pictures.imageLibrary = argv[first + 1];
        else if (option == "--background-pictures")
            pictures.backgroundLibrary = argv[first + 1];
        else
            break;
    }
    if (argc - first < 1 || (argc - first) % 2 != 1)
        return fail("usage: lvlibraries [--pictures <resource file>] [--effect-pictures <resource file>] "
                    "[--texture-pictures <resource file>] [--background-pictures <resource file>] <defaults.r> "
                    "[<library file> <format version>]...");
    if (!write_defaults(argv[first]))
        return fail(std::string("could not write ") + argv[first]);
    for (int i = first + 1; i + 1 < argc; i += 2) {
        const long version = std::strtol(argv[i + 1], nullptr, 10);
        if (!write_library(argv[i], SInt32(version), pictures))
            return fail(std::string("could not write ") + argv[i]);
    }
    return 0;
}
