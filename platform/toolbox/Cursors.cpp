#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Toolbox_p.h"

#include "platform/files/CoreEndian.h"
#include "platform/files/Resources.h"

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

CCrsrHandle GetCCursor(short) { return CCrsrHandle(); }
void SetCCursor(CCrsrHandle) { }
void DisposeCCursor(CCrsrHandle) { }
