// A framed rectangle drawn straight over the current port and taken away again: the
// port's pixels under it are saved into an offscreen world first (its lower half) and
// put back afterwards; the frame is composed in the world's upper half. With a picture
// number the frame takes the picture's size. No command shows one: its one client is
// its own demonstration.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

class CBufferedPopupWindow {
public:
    CBufferedPopupWindow() = default;
    virtual ~CBufferedPopupWindow();
    CBufferedPopupWindow(const CBufferedPopupWindow&) = delete;
    CBufferedPopupWindow& operator=(const CBufferedPopupWindow&) = delete;

    void Init(const Rect& frame, SInt16 pictID);
    OSErr AllocateOffscreen();
    void SaveBackground();
    virtual void DrawFrame();
    void Show();
    void RestoreBackground();

    // Waits for a press, shows a popup of picture 522 at the mouse while the button is
    // held, then takes it away.
    static void RunDemo();

    GWorldPtr offscreen = nullptr;
    RgnHandle savedClip = nullptr;
    SInt16 pictID = 0;
    Rect offscreenBounds {};
    Rect frame {};
    Rect saveRect {};

private:
    // One copy between the current port and the world, clipped to the port.
    void copy(bool toWorld, const Rect& from, const Rect& to);
};

// The same popup under its other name, with its own demonstration.
class CBufferedDisplay : public CBufferedPopupWindow {
public:
    static void RunDemo();
};
