/*
 * Shows a framed popup directly over the current port without a window, by buffering the pixels
 * beneath it in one offscreen world. Init must come first, since it fixes the rectangles and makes
 * the world; SaveBackground, DrawFrame, Show and RestoreBackground then follow in that order, as
 * run_demo does. The transfers between port and world go through copy, and offscreen is the state
 * they share: while it is null, copying and frame drawing return without doing anything.
 */
#include "palettes/popups/BufferedPopups.h"

#include "foundation/QDStateSavers.h"
#include "model/MemoryEstimates.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Events.h"
#include "render/feedback/HandleFeedback.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "foundation/ScreenDepth.h"

#include <memory>

CBufferedPopupWindow::~CBufferedPopupWindow()
{
    if (offscreen)
        DisposeGWorld(offscreen);
    if (savedClip)
        DisposeRgn(savedClip);
}

// Call this once per object, because it sets offscreen and savedClip afresh without disposing of
// earlier ones. With picture 0 the caller's rectangle stands; otherwise only its top left corner
// is kept if the picture can be read.
void CBufferedPopupWindow::Init(const Rect& r, SInt16 picture)
{
    offscreen = nullptr;
    pictID = picture;
    frame = r;
    if (pictID != 0) {
        const SInt16 saved = CurResFile();
        if (gAppResFile != kResFileNotOpened)
            UseResFile(gAppResFile);
        // Only the picture's size is read: a picture this call loads goes back once read,
        // one already in memory for another reader stays as it was.
        SetResLoad(false);
        Handle pict = Get1Resource(FOUR_CHAR_CODE("PICT"), pictID);
        // Loading is switched back on at once: the setting is global to the Resource Manager, and
        // other readers would otherwise get empty handles.
        SetResLoad(true);
        if (pict) {
            const bool wasLoaded = *pict != nullptr;
            LoadResource(pict);
            if (*pict) {
                Rect bounds {};
                QDGetPictureBounds(PicHandle(pict), &bounds);
                frame.right = SInt16(frame.left + (bounds.right - bounds.left) + 1);
                frame.bottom = SInt16(frame.top + (bounds.bottom - bounds.top) + 1);
            }
            if (!wasLoaded)
                ReleaseResource(pict);
        }
        UseResFile(saved);
    }
    saveRect = frame;
    // The saved copy lies directly below the frame. A frame from 100 to 130 puts saveRect at 130
    // to 160, so the union is 60 pixels tall; a width of 101 would be rounded up to 104.
    OffsetRect(&saveRect, 0, SInt16(frame.bottom - frame.top));
    UnionRect(&frame, &saveRect, &offscreenBounds);
    // Rows and columns of whole groups of four pixels.
    while ((offscreenBounds.right - offscreenBounds.left) % 4 != 0)
        ++offscreenBounds.right;
    while ((offscreenBounds.bottom - offscreenBounds.top) % 4 != 0)
        ++offscreenBounds.bottom;
    (void)AllocateOffscreen(); // without a world the popup draws nothing
    savedClip = NewRgn();
}

// Whether there is a buffer is told by offscreen, which the drawing methods test. A world whose
// pixels cannot be locked is disposed of, because copying needs its pixels to stay put.
OSErr CBufferedPopupWindow::AllocateOffscreen()
{
    StSaveGWorld saved;
    // The buffer keeps the pixels of the port it is shown over, so it takes that port's
    // depth (the main screen's when there is no port).
    CGrafPtr port = GetCurrentPort();
    PixMapHandle pixels = port ? GetPortPixMap(port) : nullptr;
    const short depth = pixels && *pixels ? (*pixels)->pixelSize : GetMainScreenDepth();
    const OSErr err = NewGWorldIfMemory(&offscreen, depth, &offscreenBounds, nullptr, nullptr, 0);
    if (err == noErr && offscreen && !LockPixels(GetGWorldPixMap(offscreen))) {
        DisposeGWorld(offscreen);
        offscreen = nullptr;
    }
    if (err != noErr)
        offscreen = nullptr;
    return err;
}

void CBufferedPopupWindow::copy(bool toWorld, const Rect& from, const Rect& to)
{
    if (!offscreen)
        return;
    CGrafPtr port = GetCurrentPort();
    if (!port)
        return;
    StSaveGWorld saved;
    if (savedClip)
        GetClip(savedClip);
    Rect portBounds {};
    GetPortBounds(port, &portBounds);
    ClipRect(&portBounds);
    // CopyBits tints what it copies with the port's colours, so black on white is needed for an
    // unchanged copy.
    ForeColor(blackColor);
    BackColor(whiteColor);
    const BitMap* worldBits = GetPortBitMapForCopyBits(offscreen);
    const BitMap* portBits = GetPortBitMapForCopyBits(port);
    CopyBits(toWorld ? portBits : worldBits, toWorld ? worldBits : portBits, &from, &to, srcCopy, nullptr);
    if (savedClip)
        SetClip(savedClip);
}

void CBufferedPopupWindow::SaveBackground()
{
    copy(true, frame, saveRect);
    // The upper half gets the background as well, so whatever the frame drawing leaves untouched
    // shows the port's own pixels when Show copies it back.
    copy(true, frame, frame);
}

void CBufferedPopupWindow::DrawFrame()
{
    if (!offscreen)
        return;
    StSaveGWorld saved;
    SetGWorld(offscreen, nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect r = frame;
    // Two pixels at the right and bottom are held back for the shadow.
    r.bottom = SInt16(r.bottom - 2);
    r.right = SInt16(r.right - 2);
    FrameRectWithShadow(&r);
    if (savedClip)
        SetClip(savedClip);
}

void CBufferedPopupWindow::Show() { copy(false, frame, frame); }

void CBufferedPopupWindow::RestoreBackground() { copy(false, saveRect, frame); }

namespace {

// Init receives a 100 by 30 rectangle at the mouse, which the picture's size replaces if it loads.
template <class Popup>
void run_demo()
{
    auto popup = std::make_unique<Popup>();
    while (!Button()) {
        EventRecord event {};
        (void)WaitNextEvent(0, &event, 1, nullptr); // only lets time pass until the press
    }
    Point where {};
    GetMouse(&where);
    LocalToGlobal(&where);
    popup->Init({ where.v, where.h, SInt16(where.v + 30), SInt16(where.h + 100) }, 522);
    if (!popup->offscreen)
        return;
    popup->SaveBackground();
    popup->DrawFrame();
    popup->Show();
    while (StillDown()) {
        EventRecord event {};
        (void)WaitNextEvent(0, &event, 1, nullptr);
    }
    popup->RestoreBackground();
}

}

void CBufferedPopupWindow::RunDemo() { run_demo<CBufferedPopupWindow>(); }

void CBufferedDisplay::RunDemo() { run_demo<CBufferedDisplay>(); }
