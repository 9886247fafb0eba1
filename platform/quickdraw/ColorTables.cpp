// Colour tables, devices and colour matching.
//
// Standard tables (generated here): 1-bit white/black; 2-bit white, light grey, dark
// grey, black; 4-bit sixteen colours from white to black; 8-bit the 6×6×6 cube in steps of
// 0x33 (white first) with black moved to 255 and ten-step red, green, blue and grey ramps
// between; grey tables 33, 34, 36 and 40 from white at index 0 to black at the last.
// Devices reduce to a depth and a table; worlds of one depth share one device.
#include "platform/quickdraw/QDInternal_p.h"

#include <array>
#include <map>
#include <algorithm>

namespace lv {

namespace {
    // Seeds are handed out by pre-increment, so the first is 1025. Match caching and raw copies
    // compare seeds instead of colours, so two tables with different contents must not share one.
    SInt32 g_nextSeed = 1024;

    // Each entry's value is its own index. A failed allocation passes through as null, with the
    // error already recorded by NewColorTable.
    CTabHandle make_table(const std::vector<Rgb16>& colors)
    {
        CTabHandle t = NewColorTable(int(colors.size()));
        if (!t)
            return t;
        for (std::size_t i = 0; i < colors.size(); ++i)
            (*t)->ctTable[i] = { SInt16(i), to_rgbcolor(colors[i]) };
        return t;
    }

    std::vector<Rgb16> grey_ramp(int count)
    {
        // The step divides exactly for the counts used here (65535 / 3 = 21845, / 15 = 4369, / 255
        // = 257), so the last entry is exactly 0. A count of 1 would divide by zero.
        std::vector<Rgb16> c;
        for (int i = 0; i < count; ++i) {
            UInt16 v = UInt16(65535 - (65535 / (count - 1)) * i);
            c.push_back({ v, v, v });
        }
        return c;
    }

    // An id without a table gives an empty list, which GetCTable reports as cResErr.
    std::vector<Rgb16> colors_for(int id)
    {
        auto grey = [](UInt16 v) { return Rgb16 { v, v, v }; };
        switch (id) {
        case 1:
        case 33:
            return { grey(65535), grey(0) };
        case 2:
        case 34:
            return grey_ramp(4);
        case 36:
            return grey_ramp(16);
        case 40:
            return grey_ramp(256);
        case 4:
            return { { 0xFFFF, 0xFFFF, 0xFFFF }, { 0xFC00, 0xF37D, 0x052F }, { 0xFFFF, 0x648A, 0x028C },
                { 0xDD6B, 0x08C2, 0x06A2 }, { 0xF2D7, 0x0856, 0x84EC }, { 0x46E3, 0x0000, 0xA53E },
                { 0x0000, 0x0000, 0xD400 }, { 0x0241, 0xAB54, 0xEAFF }, { 0x1F21, 0xB793, 0x1431 },
                { 0x0000, 0x64AF, 0x11B0 }, { 0x5600, 0x2C9D, 0x0524 }, { 0x90D7, 0x7160, 0x3A34 },
                { 0xC000, 0xC000, 0xC000 }, { 0x8000, 0x8000, 0x8000 }, { 0x4000, 0x4000, 0x4000 }, grey(0) };
        case 8: {
            // The cube without black fills indexes 0 to 214, since 6 * 6 * 6 - 1 = 215. The four
            // ramps take 215 to 254 and black lands on 255. 5 * 0x3333 is 0xFFFF, so white comes
            // out exact.
            std::vector<Rgb16> c;
            for (int r = 5; r >= 0; --r)
                for (int g = 5; g >= 0; --g)
                    for (int b = 5; b >= 0; --b)
                        if (r || g || b)
                            c.push_back({ UInt16(r * 0x3333), UInt16(g * 0x3333), UInt16(b * 0x3333) });
            // The ramps leave out multiples of 0x3333 because the cube already holds those shades.
            const UInt16 ramp[10] = { 0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222, 0x1111 };
            for (UInt16 v : ramp)
                c.push_back({ v, 0, 0 });
            for (UInt16 v : ramp)
                c.push_back({ 0, v, 0 });
            for (UInt16 v : ramp)
                c.push_back({ 0, 0, v });
            for (UInt16 v : ramp)
                c.push_back(grey(v));
            c.push_back(grey(0));
            return c;
        }
        default:
            return {};
        }
    }

    // Search procedures are kept per device. Looking up a device that has none creates an empty
    // list for it.
    std::map<GDHandle, std::vector<ColorSearchProcPtr>>& search_map()
    {
        static std::map<GDHandle, std::vector<ColorSearchProcPtr>> m;
        return m;
    }

    // Devices 0-5 stand for the offscreen depths; from 6 on the screens, the main one first,
    // linked through gdNextGD.
    constexpr int kFirstScreen = 6;
    constexpr int kMaxScreens = 8;

    // Device handles are plain pointers into this fixed array, so it must not be moved or resized
    // while callers hold them.
    struct DeviceSet {
        GDevice devices[kFirstScreen + kMaxScreens] {};
        GDHandle current = nullptr;
        bool ready = false;
    };

    DeviceSet& device_set()
    {
        static DeviceSet s;
        if (!s.ready) {
            // The flag is set before the loop so that a nested call during the build returns the
            // set instead of starting the build again.
            s.ready = true;
            const int depths[6] = { 1, 2, 4, 8, 16, 32 };
            for (int i = 0; i < kFirstScreen + kMaxScreens; ++i) {
                int depth = i < kFirstScreen ? depths[i] : 32;
                GDevice& gd = s.devices[i];
                gd.gdType = depth >= 16 ? directType : clutType;
                gd.gdPMap = NewPixMap();
                // Rect runs top, left, bottom, right, so the main screen starts 1920 wide and 1200
                // high. The other devices stay empty until set_screen_devices fills in the
                // screens.
                gd.gdRect = i == 6 ? Rect { 0, 0, 1200, 1920 } : Rect { 0, 0, 0, 0 };
                PixMap* pm = *gd.gdPMap;
                pm->pixelSize = SInt16(depth);
                pm->pixelType = depth >= 16 ? 16 : 0;
                pm->cmpCount = depth >= 16 ? 3 : 1;
                // Direct pixels have three components, of 5 bits at depth 16 and 8 bits at depth
                // 32. Indexed pixels have one component as wide as the pixel.
                pm->cmpSize = SInt16(depth == 32 ? 8 : depth == 16 ? 5 : depth);
                pm->bounds = gd.gdRect;
                if (depth <= 8) {
                    // Indexed devices hold the shared standard table itself, not a copy, which is
                    // one reason DisposeCTable must refuse to free it.
                    CTabHandle t = standard_table(depth);
                    (*gd.gdPMap)->pmTable = t;
                }
                gd.gdFlags = i == 6 ? (1 << screenDevice) | (1 << mainScreen) | (1 << screenActive) : (1 << noDriver);
                if (i > kFirstScreen)
                    gd.gdFlags = 1 << screenDevice;
            }
            s.current = &s.devices[6];
        }
        return s;
    }

    // One remembered result of nearest_index; an index of -1 marks a slot not yet filled.
    struct MatchCache {
        SInt32 seed = 0;
        UInt16 r = 0, g = 0, b = 0;
        SInt16 index = -1;
    };
    std::array<MatchCache, 4096> g_matchCache;
}

void new_table_seed(ColorTable* t) { t->ctSeed = ++g_nextSeed; }

// Builds each table on first request and then returns the same handle, so callers must not dispose
// of it themselves.
CTabHandle standard_table(int depth)
{
    static std::map<int, CTabHandle> tables;
    auto it = tables.find(depth);
    if (it != tables.end())
        return it->second;
    CTabHandle t = make_table(colors_for(depth));
    tables[depth] = t;
    return t;
}

// Depths other than 1, 2, 4, 8 and 16 get the 32-bit device.
GDHandle device_for_depth(int depth)
{
    DeviceSet& s = device_set();
    switch (depth) {
    case 1:
        return &s.devices[0];
    case 2:
        return &s.devices[1];
    case 4:
        return &s.devices[2];
    case 8:
        return &s.devices[3];
    case 16:
        return &s.devices[4];
    default:
        return &s.devices[5];
    }
}

// The reference is to the live list of whichever device is current now, so later AddSearch and
// DelSearch calls on that device show through it.
const std::vector<ColorSearchProcPtr>& search_procs()
{
    return search_map()[device_set().current];
}

// Returns the position of the entry with the smallest squared distance, not its value field. Equal
// distances keep the lower index, and a null table gives 0.
int nearest_index(const ColorTable* t, Rgb16 c)
{
    if (!t)
        return 0;
    // Different colours can share a slot, so the hit test compares the whole key and a miss
    // overwrites the slot. Having the seed in the key makes old matches lapse once a table gets a
    // new seed.
    std::size_t slot = (std::size_t(c.r) * 31 + std::size_t(c.g) * 17 + std::size_t(c.b) * 7 + std::size_t(t->ctSeed)) % g_matchCache.size();
    MatchCache& mc = g_matchCache[slot];
    if (mc.index >= 0 && mc.seed == t->ctSeed && mc.r == c.r && mc.g == c.g && mc.b == c.b)
        return mc.index;
    int best = 0;
    long long bestDist = -1;
    for (int i = 0; i <= t->ctSize; ++i) {
        const RGBColor& e = t->ctTable[i].rgb;
        // The sum can reach 3 * 65535 * 65535, about 12.9 thousand million, which does not fit in
        // 32 bits.
        long long dr = (long long)e.red - c.r, dg = (long long)e.green - c.g, db = (long long)e.blue - c.b;
        long long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    mc = { t->ctSeed, c.r, c.g, c.b, SInt16(best) };
    return best;
}

}

using namespace lv;

CTabHandle NewColorTable(int count)
{
    if (count < 1)
        count = 1;
    // ColorTable already contains one ColorSpec, so only count - 1 more are added. ctSize is the
    // last index, not the count: 256 colours give 255.
    Handle h = NewHandleClear(Size(sizeof(ColorTable) + sizeof(ColorSpec) * std::size_t(count - 1)));
    if (!h) {
        set_qd_error(memFullErr);
        return nullptr;
    }
    CTabHandle t(h);
    (*t)->ctSize = SInt16(count - 1);
    new_table_seed(*t);
    return t;
}

// The caller owns the result. Each call gives a new seed, so two tables of the same id count as
// different when raw copies compare them.
CTabHandle GetCTable(short ctID)
{
    std::vector<Rgb16> c = colors_for(ctID);
    if (c.empty()) {
        set_qd_error(cResErr);
        return nullptr;
    }
    return make_table(c);
}

void DisposeCTable(CTabHandle ct)
{
    if (!ct)
        return;
    // The standard tables are shared by devices and later callers, so a request to dispose of one
    // is ignored.
    for (int d : { 1, 2, 4, 8 })
        if (standard_table(d) == ct)
            return;
    DisposeHandle(ct);
}

long GetCTSeed() { return ++g_nextSeed; }

// Must follow direct edits to a table's entries; without a new seed nearest_index could return
// matches cached for the old colours.
void CTabChanged(CTabHandle ctab)
{
    if (ctab && *ctab)
        new_table_seed(*ctab);
}

// Matching searches the table directly through nearest_index, so there is no inverse table to
// build.
void MakeITable(CTabHandle, Handle, short) { set_qd_error(noErr); }

void GetSubTable(CTabHandle myColors, short, CTabHandle targetTbl)
{
    if (!myColors || !*myColors)
        return;
    // Without a target the current device's table is used. A direct device has none, and the
    // colours are then left untouched.
    CTabHandle target = targetTbl ? targetTbl : (*device_set().current->gdPMap)->pmTable;
    if (!target)
        return;
    for (int i = 0; i <= (*myColors)->ctSize; ++i)
        (*myColors)->ctTable[i].value = SInt16(nearest_index(*target, to_rgb16((*myColors)->ctTable[i].rgb)));
}

// The view carries only a depth and a table, which is what the colour conversion needs; it has no
// pixels behind it.
long Color2Index(const RGBColor* rgb)
{
    GDHandle gd = device_set().current;
    PixView v;
    v.depth = (*gd->gdPMap)->pixelSize;
    v.table = v.depth <= 8 && (*gd->gdPMap)->pmTable ? *(*gd->gdPMap)->pmTable : nullptr;
    return long(rgb_to_value(v, to_rgb16(*rgb)));
}

void Index2Color(long index, RGBColor* rgb)
{
    GDHandle gd = device_set().current;
    PixView v;
    v.depth = (*gd->gdPMap)->pixelSize;
    v.table = v.depth <= 8 && (*gd->gdPMap)->pmTable ? *(*gd->gdPMap)->pmTable : nullptr;
    *rgb = to_rgbcolor(value_to_rgb(v, UInt32(index)));
}

void InvertColor(RGBColor* rgb)
{
    rgb->red = UInt16(65535 - rgb->red);
    rgb->green = UInt16(65535 - rgb->green);
    rgb->blue = UInt16(65535 - rgb->blue);
}

// A colour is real when it survives the trip to a device index and back with all three components
// unchanged.
Boolean RealColor(const RGBColor* rgb)
{
    RGBColor back;
    Index2Color(Color2Index(rgb), &back);
    return back.red == rgb->red && back.green == rgb->green && back.blue == rgb->blue;
}

void AddSearch(ColorSearchProcPtr searchProc)
{
    auto& v = search_map()[device_set().current];
    // Inserting at the front puts the newest procedure first. While the list is not empty, raw and
    // blend fast copies are off for this device.
    v.insert(v.begin(), searchProc);
}

void DelSearch(ColorSearchProcPtr searchProc)
{
    auto& v = search_map()[device_set().current];
    v.erase(std::remove(v.begin(), v.end(), searchProc), v.end());
}

void AddComp(ColorComplementProcPtr) { }
void DelComp(ColorComplementProcPtr) { }

void SetEntries(short start, short count, const ColorSpec* aTable)
{
    GDHandle gd = device_set().current;
    CTabHandle t = (*gd->gdPMap)->pmTable;
    if (!t)
        return;
    // count is the last offset, not a number of entries: start 10 with count 2 sets 10, 11 and 12.
    // A negative start takes each index from the entry's value field, and indexes outside the
    // table are skipped.
    for (int i = 0; i <= count; ++i) {
        int idx = start >= 0 ? start + i : aTable[i].value;
        if (idx >= 0 && idx <= (*t)->ctSize)
            (*t)->ctTable[idx].rgb = aTable[i].rgb;
    }
    new_table_seed(*t);
}

GDHandle GetGDevice() { return device_set().current; }
void SetGDevice(GDHandle gd)
{
    if (gd)
        device_set().current = gd;
}
GDHandle GetMainDevice() { return &device_set().devices[kFirstScreen]; }
GDHandle GetDeviceList() { return &device_set().devices[kFirstScreen]; }
GDHandle GetNextDevice(GDHandle gd) { return gd ? gd->gdNextGD : nullptr; }

// Picks the screen sharing the largest area with the rectangle, the earlier one on a tie. A null
// rectangle, or one that touches no screen, gives the main device.
GDHandle GetMaxDevice(const Rect* r)
{
    GDHandle best = GetMainDevice();
    long bestArea = 0;
    for (GDHandle d = GetDeviceList(); d && r; d = d->gdNextGD) {
        Rect common;
        if (!SectRect(r, &d->gdRect, &common))
            continue;
        long area = long(common.right - common.left) * long(common.bottom - common.top);
        if (area > bestArea) {
            bestArea = area;
            best = d;
        }
    }
    return best;
}

void lv::set_screen_devices(const std::vector<Rect>& screens)
{
    DeviceSet& s = device_set();
    // At least one screen stays in use, and screens past the eighth are ignored.
    const std::size_t count = std::min<std::size_t>(std::max<std::size_t>(screens.size(), 1), kMaxScreens);
    for (std::size_t i = 0; i < std::size_t(kMaxScreens); ++i) {
        GDevice& gd = s.devices[kFirstScreen + i];
        const bool used = i < count;
        gd.gdRect = used ? (screens.empty() ? Rect { 0, 0, 1200, 1920 } : screens[i]) : Rect { 0, 0, 0, 0 };
        (*gd.gdPMap)->bounds = gd.gdRect;
        gd.gdFlags = (1 << screenDevice) | (used ? 1 << screenActive : 0) | (i == 0 ? 1 << mainScreen : 0);
        // The last screen in use ends the chain, so walks through gdNextGD do not reach the unused
        // devices after it.
        gd.gdNextGD = used && i + 1 < count ? &s.devices[kFirstScreen + i + 1] : nullptr;
    }
}
Boolean TestDeviceAttribute(GDHandle gd, short attribute)
{
    if (!gd)
        return false;
    // This attribute is worked out from the device: only a 1-bit table device answers false. The
    // others are bit numbers in gdFlags.
    if (attribute == gdDevType)
        return gd->gdType != clutType || (*gd->gdPMap)->pixelSize > 1;
    return (gd->gdFlags >> attribute) & 1;
}
PixMapHandle GetGDevPixMap(GDHandle gd) { return gd ? gd->gdPMap : nullptr; }
