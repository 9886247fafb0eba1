/*
 * Keeps a button's picture in step with the current container shape, which lives in globals shared
 * with the tool palette. The constructor and the end of each mouse tracking load the picture;
 * drawing only uses the copy held. Setting the shape by itself updates no button, so other callers
 * must ask for the icon again.
 */
#include "panels/ContainerPopupButton.h"

#include "cocoa/text/ContainerShapeTable.h"
#include "foundation/QDStateSavers.h"
#include "foundation/files/LibraryFiles.h"
#include "palettes/ToolPalette.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RectInterpolation.h"

#include <algorithm>

namespace {
constexpr SInt16 kArrowWidth = 11;
}

ZQCustomPopUpButton::ZQCustomPopUpButton() { setIconImageForCurContainer(); }

ZQCustomPopUpButton::~ZQCustomPopUpButton()
{
    if (m_icon)
        KillPicture(m_icon);
}

void ZQCustomPopUpButton::setIconImageForCurContainer()
{
    if (gLibraryRefNum5 < 0 || gCurContainerShape < 0 || gCurContainerShape >= kContainerShapeCount)
        return;
    StSaveResFile saved;
    // Get1Resource looks in the current resource file only, so the library has to be made current
    // first. Shape 5 loads picture 3105.
    UseResFile(gLibraryRefNum5);
    Handle picture = Get1Resource(FOUR_CHAR_CODE("PICT"), SInt16(kContainerPictureBase + gCurContainerShape));
    if (!picture)
        return;
    LoadResource(picture);
    // Copying allocates memory, which could purge the resource halfway through; it is locked
    // against purging until the copy is made.
    HNoPurge(picture);
    // The button keeps its own copy: the resource may be purged while the button lives.
    Handle copy = picture;
    if (HandToHand(&copy) == noErr && copy) {
        // The old picture goes only once its replacement exists, so a failed copy leaves the
        // button with the icon it had.
        if (m_icon)
            KillPicture(m_icon);
        m_icon = PicHandle(copy);
    }
    HPurge(picture);
    ReleaseResource(picture);
}

SInt16 ZQCustomPopUpButton::width() const { return SInt16(m_iconSize.h + kArrowWidth); }

void ZQCustomPopUpButton::drawWithFrame(const Rect& frame, Boolean pressed) const
{
    const Rect icon { frame.top, frame.left, SInt16(frame.top + m_iconSize.v), SInt16(frame.left + m_iconSize.h) };
    if (m_icon) {
        // The bounds go in at the picture's own size and come out fitted to the icon area, keeping
        // its proportions.
        Rect bounds {};
        QDGetPictureBounds(m_icon, &bounds);
        FitRectProportionallyInRect(&bounds, &icon);
        DrawPicture(m_icon, &bounds);
    }
    // The arrow: a small triangle pointing down, its tip 1 point above the bottom.
    const SInt16 left = SInt16(icon.right + 2), bottom = SInt16(icon.bottom - 1);
    ForeColor(blackColor);
    // Each row is one pixel shorter at both ends: offsets 0 to 6, 1 to 5, 2 to 4, then 3 alone.
    for (SInt16 row = 0; row < 4; ++row) {
        MoveTo(SInt16(left + row), SInt16(bottom - 3 + row));
        LineTo(SInt16(left + 6 - row), SInt16(bottom - 3 + row));
    }
    if (pressed) {
        Rect whole { frame.top, frame.left, icon.bottom, SInt16(frame.left + width()) };
        PenMode(patXor);
        RGBColor grey { 0x4000, 0x4000, 0x4000 };
        RGBForeColor(&grey);
        PaintRect(&whole);
        // The port is shared with later drawing, which would otherwise go on in XOR mode.
        PenNormal();
        ForeColor(blackColor);
    }
}

SInt16 ZQCustomPopUpButton::trackMouse(const Rect& globalFrame, MenuRef gridMenu)
{
    SInt16 chosen = 0;
    if (gridMenu) {
        const SInt16 top = globalFrame.bottom;
        const SInt16 left = SInt16(globalFrame.left + (globalFrame.right - globalFrame.left));
        const long result = PopUpMenuSelect(gridMenu, top, left, 1);
        // The low word is the item and the high word the menu's ID; a result of zero means nothing
        // was chosen. Items beyond the last shape are ignored.
        const SInt16 item = SInt16(result & 0xFFFF);
        if (result != 0 && item >= 1 && item <= std::min<SInt32>(CountMenuItems(gridMenu), kContainerShapeCount)) {
            SetCurrentContainerShape(item - 1);
            chosen = item;
        }
    }
    // Done even without a choice, as the shape may have changed elsewhere since the last load.
    setIconImageForCurContainer();
    return chosen;
}

void SetCurrentContainerShape(SInt32 n)
{
    if (n < 0 || n >= kContainerShapeCount)
        return;
    gCurContainerShape = n;
    gToolContainerIndex = SInt16(n);
}
