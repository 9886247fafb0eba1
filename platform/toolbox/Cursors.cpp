#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Toolbox_p.h"

#include "platform/files/CoreEndian.h"
#include "platform/files/Resources.h"

#include "platform/core/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

lv::ShownCursor g_cursor;

// Both types hold nothing but 16-bit words.
OSStatus flip_words(OSType, OSType, SInt16, void* data, ByteCount size, Boolean, void*)
{
    if (size % 2)
        return paramErr;
    auto* bytes = static_cast<UInt8*>(data);
    for (ByteCount i = 0; i + 1 < size; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return noErr;
}

void shown_changed() { lv::host_cursor_changed(); }

}

void lv::install_cursor_flippers()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, FOUR_CHAR_CODE("CURS"), flip_words, nullptr);
    CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, FOUR_CHAR_CODE("acur"), flip_words, nullptr);
}

const lv::ShownCursor& lv::shown_cursor() { return g_cursor; }

void InitCursor()
{
    g_cursor.kind = lv::ShownCursor::Kind::Arrow;
    g_cursor.theme = kThemeArrowCursor;
    g_cursor.hideLevel = 0;
    shown_changed();
}

void SetCursor(const Cursor* crsr)
{
    if (!crsr)
        return;
    g_cursor.kind = lv::ShownCursor::Kind::Bitmap;
    std::memcpy(&g_cursor.bits, crsr, sizeof(Cursor));
    shown_changed();
}

CursHandle GetCursor(short cursorID)
{
    lv::install_cursor_flippers();
    Handle h = GetResource(FOUR_CHAR_CODE("CURS"), cursorID);
    if (!h || GetHandleSize(h) < Size(sizeof(Cursor)))
        return CursHandle();
    return CursHandle(h);
}

OSStatus SetThemeCursor(ThemeCursor inCursor)
{
    g_cursor.kind = inCursor == kThemeArrowCursor ? lv::ShownCursor::Kind::Arrow : lv::ShownCursor::Kind::Theme;
    g_cursor.theme = inCursor;
    shown_changed();
    return noErr;
}

void HideCursor()
{
    ++g_cursor.hideLevel;
    shown_changed();
}

void ShowCursor()
{
    if (g_cursor.hideLevel > 0)
        --g_cursor.hideLevel;
    shown_changed();
}

void ObscureCursor() { }

bool lv::parse_colour_cursor(std::span<const UInt8> bytes, ColourCursorSource& out)
{
    const UInt8* p = bytes.data();
    const std::size_t size = bytes.size();
    constexpr std::size_t kRecord = 96, kPixMap = 50;
    if (size < kRecord || lv::load_be16(p) != 0x8001)
        return false;
    for (int i = 0; i < 16; ++i) {
        out.data[i] = lv::load_be16(p + 20 + 2 * i);
        out.mask[i] = lv::load_be16(p + 52 + 2 * i);
    }
    out.hotSpot = Point { SInt16(lv::load_be16(p + 84)), SInt16(lv::load_be16(p + 86)) };
    if (out.hotSpot.v < 0 || out.hotSpot.v > 15 || out.hotSpot.h < 0 || out.hotSpot.h > 15)
        return false;
    const std::size_t mapAt = lv::load_be32(p + 2), dataAt = lv::load_be32(p + 6);
    if (mapAt > size || size - mapAt < kPixMap)
        return false;
    const UInt8* map = p + mapAt;
    const std::size_t rowBytes = lv::load_be16(map + 4) & 0x3FFF;
    const int top = SInt16(lv::load_be16(map + 6)), left = SInt16(lv::load_be16(map + 8));
    const int bottom = SInt16(lv::load_be16(map + 10)), right = SInt16(lv::load_be16(map + 12));
    const int pixelSize = lv::load_be16(map + 32);
    const std::size_t tableAt = lv::load_be32(map + 42);
    if (bottom - top != 16 || right - left != 16)
        return false;
    if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8 && pixelSize != 32)
        return false;
    if (rowBytes * 8 < std::size_t(16 * pixelSize) || dataAt > size || (size - dataAt) / 16 < rowBytes)
        return false;
    // The colour table (indexed pixel maps): a value for each entry, absent ones black.
    UInt32 table[256];
    std::fill(std::begin(table), std::end(table), 0xFF000000u);
    if (pixelSize != 32) {
        if (tableAt > size || size - tableAt < 8)
            return false;
        const std::size_t count = std::size_t(lv::load_be16(p + tableAt + 6)) + 1;
        if (count > 256 || (size - tableAt - 8) / 8 < count)
            return false;
        const bool byPosition = lv::load_be16(p + tableAt + 4) & 0x8000;
        for (std::size_t i = 0; i < count; ++i) {
            const UInt8* e = p + tableAt + 8 + i * 8;
            std::size_t index = byPosition ? i : lv::load_be16(e);
            if (index < 256)
                table[index] = 0xFF000000u | (UInt32(e[2]) << 16) | (UInt32(e[4]) << 8) | UInt32(e[6]);
        }
    }
    for (int y = 0; y < 16; ++y) {
        const UInt8* row = p + dataAt + std::size_t(y) * rowBytes;
        for (int x = 0; x < 16; ++x) {
            UInt32 px;
            if (pixelSize == 32) {
                px = 0xFF000000u | (lv::load_be32(row + 4 * x) & 0x00FFFFFFu);
            } else {
                const int bit = x * pixelSize;
                const int value = (row[bit / 8] >> (8 - pixelSize - bit % 8)) & ((1 << pixelSize) - 1);
                px = table[value];
            }
            const bool opaque = (out.mask[y] >> (15 - x)) & 1;
            out.pixels[y * 16 + x] = opaque ? px : 0;
        }
    }
    return true;
}

CCrsrHandle GetCCursor(short crsrID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("crsr"), crsrID);
    if (!h)
        return CCrsrHandle();
    lv::ColourCursorSource src;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    const bool ok = p && lv::parse_colour_cursor(std::span<const UInt8>(p, std::size_t(GetHandleSize(h))), src);
    ReleaseResource(h);
    if (!ok)
        return CCrsrHandle();
    Handle record = NewHandleClear(sizeof(CCrsr));
    Handle pixels = NewHandle(sizeof src.pixels);
    if (!record || !pixels) {
        DisposeHandle(record);
        DisposeHandle(pixels);
        return CCrsrHandle();
    }
    std::memcpy(*pixels, src.pixels, sizeof src.pixels);
    CCrsr& c = *reinterpret_cast<CCrsr*>(*record);
    c.crsrType = SInt16(0x8001);
    c.crsrData = pixels;
    std::memcpy(c.crsr1Data, src.data, sizeof src.data);
    std::memcpy(c.crsrMask, src.mask, sizeof src.mask);
    c.crsrHotSpot = src.hotSpot;
    c.crsrID = crsrID;
    return CCrsrHandle(record);
}

void SetCCursor(CCrsrHandle cCrsr)
{
    if (!cCrsr || GetHandleSize(cCrsr) < Size(sizeof(CCrsr)))
        return;
    const CCrsr& c = **cCrsr;
    if (!c.crsrData || GetHandleSize(c.crsrData) < Size(sizeof g_cursor.colour))
        return;
    g_cursor.kind = lv::ShownCursor::Kind::Colour;
    std::memcpy(g_cursor.bits.data, c.crsr1Data, sizeof c.crsr1Data);
    std::memcpy(g_cursor.bits.mask, c.crsrMask, sizeof c.crsrMask);
    g_cursor.bits.hotSpot = c.crsrHotSpot;
    std::memcpy(g_cursor.colour, *c.crsrData, sizeof g_cursor.colour);
    shown_changed();
}

// The cursor on show keeps its own copy, so disposing it while shown is safe.
void DisposeCCursor(CCrsrHandle cCrsr)
{
    if (!cCrsr)
        return;
    if (GetHandleSize(cCrsr) >= Size(sizeof(CCrsr)))
        DisposeHandle((**cCrsr).crsrData);
    DisposeHandle(cCrsr);
}
