/*
 * Keeps a dialog popup's state and draws it, either with QuickDraw or through a paired system
 * button, and runs its menu. Draw picks the disabled or the normal face through virtual calls, so
 * the derived class can send each face to the system control and fall back to DrawFace when there
 * is none. Tracking inserts the menu in the menu list, pops it up, removes it and stores the
 * chosen item in `value`. The free functions at the end create the objects and wrap the tracking.
 * Values are menu item numbers counted from 1, which leaves 0 free to mean that nothing was
 * chosen.
 */
#include "views/PopupMenuObject.h"

#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/LowMem.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "foundation/MenuCommandCalls.h"
#include "shell/window/SystemControls.h"

#include <algorithm>
#include <cstring>

namespace {

// The bullet in the Mac Roman character set.
constexpr UInt8 kBullet = 0xA5;
constexpr ScriptCode kSystemScript = -1;
constexpr Style kPlain = 0;

// PopUpMenuSelect packs the menu ID in the high word and the item in the low word: 0x00800003
// gives item 3. A low word of 0 means no choice.
SInt16 chosen_item(long menuAndItem) { return SInt16(menuAndItem & 0xFFFF); }

// An empty title and the single letter p both count as no title, so a popup really titled p gets
// no title width.
bool is_placeholder_title(ConstStr255Param title) { return title[0] == 0 || (title[0] == 1 && title[1] == 'p'); }

// Item marks and menu fonts: the small system font at size 12 shows check marks;
// another font or size shows bullets.
bool plain_system_items(const AGATextStyle& style) { return style.font == 0 && (style.size == 0 || style.size == 12); }

}

AGAPopupMenu::AGAPopupMenu(const Rect& bounds, ConstStr255Param title, const AGATextStyle& titleStyle,
    const AGATextStyle& itemStyle, MenuRef menu)
    : bounds(bounds)
    , titleStyle(titleStyle)
    , itemStyle(itemStyle)
    , menu(menu)
{
    // Copies the length byte and the characters after it, so the title must not be null.
    std::memcpy(this->title, title, size_t(title[0]) + 1);
}

void AGAPopupMenu::SetBounds(const Rect& r, Boolean redraw)
{
    bounds = r;
    if (redraw)
        Draw();
}

void AGAPopupMenu::GetCurrentText(Str255 text)
{
    // The text stays empty without a menu or when the value lies outside 1 to the item count.
    text[0] = 0;
    if (menu && value >= 1 && value <= CountMenuItems(menu))
        GetMenuItemText(menu, MenuItemIndex(value), text);
}

SInt16 AGAPopupMenu::GetTitleWidth() const
{
    if (is_placeholder_title(title))
        return 0;
    // Measuring sets the font and size of the current port and leaves them set, so a caller that
    // draws text afterwards must choose its own, as DrawFace does.
    TextFont(titleStyle.font);
    TextSize(titleStyle.size);
    return SInt16(StringWidth(title) + 6);
}

void AGAPopupMenu::Draw()
{
    if (!enabled)
        DrawDisabled();
    else
        DrawNormal();
}

void AGAPopupMenu::SetValue(SInt16 v, Boolean redraw)
{
    value = v;
    if (redraw)
        Draw();
}

// The kit's face: a framed box with a shadow, the current item's text and a
// downward triangle at the right; pressed inverts the box, disabled greys it.
void AGAPopupMenu::DrawFace(int state)
{
    Rect box = bounds;
    // The space of the title is kept free left of the box.
    box.left = SInt16(box.left + GetTitleWidth());
    const RGBColor black { 0, 0, 0 }, white { 0xFFFF, 0xFFFF, 0xFFFF }, grey { 0x8888, 0x8888, 0x8888 };
    const RGBColor& ink = state == 2 ? grey : (state == 1 ? white : black);
    RGBForeColor(state == 1 ? &black : &white);
    PaintRect(&box);
    RGBForeColor(&ink);
    if (state == 1)
        RGBForeColor(&white);
    else
        RGBForeColor(state == 2 ? &grey : &black);
    FrameRect(&box);
    // The text starts 7 from the left, and 22 at the right are kept for the triangle. A box 100
    // wide leaves room for 71; one of 25 gives -4, and the loop below then cuts the text to
    // nothing.
    if (box.right - box.left > 22) {
        Str255 text;
        GetCurrentText(text);
        TextFont(itemStyle.font);
        TextSize(itemStyle.size ? itemStyle.size : 12);
        const short room = short(box.right - box.left - 7 - 22);
        // Shortens the Pascal string from its end by lowering the length byte.
        while (text[0] > 0 && StringWidth(text) > room)
            --text[0];
        MoveTo(SInt16(box.left + 7), SInt16(box.bottom - (box.bottom - box.top) / 2 + 4));
        DrawString(text);
    }
    // The triangle.
    const SInt16 cx = SInt16(box.right - 11), cy = SInt16((box.top + box.bottom) / 2 - 2);
    // Four rows narrow by one pixel at each side: 7, 5, 3 and 1 pixels wide.
    for (SInt16 i = 0; i < 4; ++i) {
        MoveTo(SInt16(cx - 3 + i), SInt16(cy + i));
        LineTo(SInt16(cx + 3 - i), SInt16(cy + i));
    }
    // Puts the pen colour back to black, so that later drawing in this port does not take the
    // face's ink.
    ForeColor(blackColor);
}

void AGAPopupMenu::DrawNormal() { DrawFace(0); }
void AGAPopupMenu::DrawPressed() { DrawFace(1); }
void AGAPopupMenu::DrawDisabled() { DrawFace(2); }

// The point is ignored: the menu opens over the box with the current item there. Without a choice
// the old value comes back, so a caller cannot tell a cancel from choosing the same item again.
SInt16 AGAPopupMenu::Track(Point)
{
    if (!enabled || !menu)
        return value;
    Point at { bounds.top, SInt16(bounds.left + GetTitleWidth()) };
    LocalToGlobal(&at);
    // PopUpMenuSelect needs the menu in the menu list. DeleteMenu takes it out of the list again
    // but does not dispose of it.
    InsertMenu(menu, kInsertHierarchicalMenu);
    const long chosen = PopUpMenuSelect(menu, at.v, SInt16(at.h + 1), value);
    DeleteMenu(GetMenuID(menu));
    if (chosen_item(chosen))
        value = SInt16(chosen_item(chosen));
    return value;
}

MyAGAPopupMenu::MyAGAPopupMenu(const Rect& bounds, ConstStr255Param title, const AGATextStyle& titleStyle,
    const AGATextStyle& itemStyle, MenuRef menu, Boolean useTitleAsText, WindowRef window, SInt16 itemNumber)
    : AGAPopupMenu(bounds, title, titleStyle, itemStyle, menu)
    , useTitleAsText(useTitleAsText)
    , window(window)
    , itemNumber(itemNumber)
{
    // Without system controls or a window, systemControl stays null and the object draws its own
    // face.
    if (!gUseSystemControls || !window)
        return;
    if (CreatePopupButtonControl(window, &bounds, nullptr, -12345, false, -1, 0, 0, &systemControl) != noErr) {
        systemControl = nullptr;
        return;
    }
    // The menu is handed over by reference once the button exists. The maximum is set before the
    // value, because a control holds its value within its range.
    SetControlData(systemControl, 0, kControlPopupButtonMenuRefTag, sizeof menu, &menu);
    SetControl32BitMaximum(systemControl, menu ? CountMenuItems(menu) : 0);
    SetControl32BitValue(systemControl, 1);
    // The small system font (the font flag, font -2).
    const struct {
        SInt16 flags, font;
    } style { 1, -2 };
    SetControlData(systemControl, 0, kControlStaticTextStyleTag, sizeof style, &style);
}

void MyAGAPopupMenu::SetBounds(const Rect& r, Boolean redraw)
{
    if (!gUseSystemControls) {
        AGAPopupMenu::SetBounds(r, redraw);
        return;
    }
    // The new bounds are kept here too, since PopUp places the menu from them and not from the
    // control.
    bounds = r;
    if (systemControl)
        SetControlBounds(systemControl, &r);
    if (redraw)
        Draw();
}

void MyAGAPopupMenu::GetCurrentText(Str255 text)
{
    // With this flag the face shows the title whatever the value is.
    if (useTitleAsText) {
        std::memcpy(text, title, size_t(title[0]) + 1);
        return;
    }
    AGAPopupMenu::GetCurrentText(text);
}

void MyAGAPopupMenu::DrawNormal()
{
    if (!gUseSystemControls || !systemControl) {
        AGAPopupMenu::DrawNormal();
        return;
    }
    // The stored value reaches the system control here; a SetValue without redraw leaves the
    // control showing its former item until the next normal draw.
    SetControl32BitValue(systemControl, value);
}

// The system control drawn with the part hilited; false when the kit draws instead.
bool MyAGAPopupMenu::DrawSystemHilited(ControlPartCode part)
{
    if (!gUseSystemControls || !systemControl)
        return false;
    HiliteControl(systemControl, part);
    Draw1Control(systemControl);
    HiliteControl(systemControl, part);
    return true;
}

void MyAGAPopupMenu::DrawPressed()
{
    if (!DrawSystemHilited(kControlButtonPart))
        AGAPopupMenu::DrawPressed();
}

void MyAGAPopupMenu::DrawDisabled()
{
    if (!DrawSystemHilited(kControlInactivePart))
        AGAPopupMenu::DrawDisabled();
}

// Shows the pressed face, works out the global position, marks the items, runs the menu and
// returns to the normal face. True means an item was picked and GetValue gives it; on false the
// value is unchanged. A disabled popup or one without a menu answers false before anything is
// drawn.
Boolean MyAGAPopupMenu::PopUp(Boolean below, Boolean markItems, SInt16 mark1, SInt16 mark2, SInt16 mark3,
    PrepareProc prepare)
{
    if (!enabled || !menu)
        return false;
    DrawPressed();
    Point at { below ? bounds.bottom : bounds.top, SInt16(bounds.left + GetTitleWidth()) };
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    // LocalToGlobal converts from the current port, so the window's port is made current for it
    // and the former port and device are then put back. Without a window the port current on entry
    // is used.
    if (window)
        SetGWorld(GetWindowPort(window), nullptr);
    LocalToGlobal(&at);
    SetGWorld(savedPort, savedDevice);
    InsertMenu(menu, kInsertHierarchicalMenu);
    if (markItems) {
        // A prepare procedure takes over the marking entirely, and the three marks are then not
        // used.
        if (prepare) {
            prepare(menu);
        } else {
            // Marks stay on a menu between calls, so old ones are cleared first. A mark of 0 or
            // less stands for none.
            UncheckAllMenuItems(menu);
            for (SInt16 mark : { mark1, mark2, mark3 }) {
                if (mark <= 0)
                    continue;
                if (plain_system_items(itemStyle))
                    CheckMenuItem(menu, MenuItemIndex(mark), true);
                else
                    SetItemMark(menu, MenuItemIndex(mark), kBullet);
            }
        }
    }
    // These are what the menu is set to after the popup closes, because a menu keeps the font
    // given to it.
    const SInt16 systemFamily = LMGetSysFontFam(), systemSize = LMGetSysFontSize();
    UseThemeFont(kThemeSmallSystemFont, kSystemScript);
    const bool ownFont = !plain_system_items(itemStyle);
    if (ownFont)
        SetMenuFont(menu, itemStyle.font, UInt16(itemStyle.size));
    // Below the box the first item goes at the given point; over the box it is the current item,
    // so the menu lines up with the text shown.
    const long chosen = PopUpMenuSelect(menu, at.v, SInt16(at.h + 1), below ? 1 : value);
    if (ownFont)
        SetMenuFont(menu, systemFamily, UInt16(systemSize));
    DeleteMenu(GetMenuID(menu));
    const bool picked = chosen_item(chosen) != 0;
    if (picked)
        value = SInt16(chosen_item(chosen));
    // The hilite must be taken off here, as DrawNormal only sets the value of a system control.
    if (gUseSystemControls && systemControl)
        HiliteControl(systemControl, kControlNoPart);
    DrawNormal();
    return picked;
}

// The object is made with new and passes to the caller. One style serves title and items, a null
// title becomes the placeholder, and the value is stored without drawing.
MyAGAPopupMenu* NewPopupMenuObject(MenuRef menu, const Rect* bounds, SInt16 value, SInt16 font, SInt16 size,
    Boolean useTitleAsText, ConstStr255Param title, SInt16 itemNumber, WindowRef window)
{
    const AGATextStyle style { font, size, kPlain };
    static const UInt8 kPlaceholder[] = { 1, 'p' };
    auto* popup = new MyAGAPopupMenu(*bounds, title ? title : kPlaceholder, style, style, menu, useTitleAsText, window,
        itemNumber);
    popup->SetValue(value, false);
    return popup;
}

SInt16 TrackPopupMenuObject(MyAGAPopupMenu* popup, Boolean below, Boolean markItems, SInt16 value, SInt16 markItem2,
    SInt16 markItem3)
{
    // The value passed in is also the first mark, and it stays stored when nothing is chosen.
    popup->SetValue(value, false);
    return popup->PopUp(below, markItems, value, markItem2, markItem3, nullptr) ? popup->GetValue() : SInt16(0);
}

SInt16 TrackPopupMenuObjectWithPrepare(MyAGAPopupMenu* popup, Boolean below, MyAGAPopupMenu::PrepareProc prepare)
{
    // Starts from the value the popup already has; without a prepare procedure the marks are left
    // untouched.
    return popup->PopUp(below, prepare != nullptr, 0, 0, 0, prepare) ? popup->GetValue() : SInt16(0);
}

SInt16 TrackKitPopupMenuObject(AGAPopupMenu* popup) { return popup->Track(Point { 0, 0 }); }

AGAPopupMenu* NewKitPopupMenuObject(MenuRef menu, const Rect* bounds, SInt16 value)
{
    const AGATextStyle style { 0, 12, kPlain };
    // The first byte is the Pascal length, 8 for the characters of My Popup. This is a real title,
    // so the box starts to the right of its width.
    static const UInt8 kTitle[] = "\x08My Popup";
    auto* popup = new AGAPopupMenu(*bounds, kTitle, style, style, menu);
    popup->SetValue(value, false);
    return popup;
}
