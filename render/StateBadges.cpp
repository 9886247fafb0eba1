/*
 * Lays out the state tabs above an object's frame and, on request, draws them in the current port.
 * The label text is built first because its width decides the label tab, from which both arrow
 * tabs are placed. The rectangles are filled in even when nothing is drawn, and the port's text
 * settings are put back at the end.
 */
#include "render/StateBadges.h"

#include "foundation/strings/MessageStrings.h"
#include "model/TextObjectFonts.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

void set_pstring(Str255 s, const std::string& text)
{
    // The length byte of a Pascal string holds at most 255, so longer text is cut.
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    s[0] = UInt8(n);
    std::memcpy(s + 1, text.data(), n);
}

void line(SInt32 h1, SInt32 v1, SInt32 h2, SInt32 v2)
{
    MoveTo(SInt16(h1), SInt16(v1));
    LineTo(SInt16(h2), SInt16(v2));
}

// The double chevron of an arrow tab, pointing left or right, two strokes 4 pixels apart.
void chevrons(const Rect& tab, bool left)
{
    const SInt32 l = tab.left, t = tab.top;
    for (SInt32 dx : { 0, 4 }) {
        if (left) {
            line(l + dx + 6, t + 3, l + dx + 3, t + 6);
            // The pen still rests at the chevron's tip, so this continues the stroke into the
            // lower arm.
            LineTo(SInt16(l + dx + 6), SInt16(t + 9));
            line(l + dx + 6, t + 4, l + dx + 4, t + 6);
            LineTo(SInt16(l + dx + 6), SInt16(t + 8));
        } else {
            line(l + dx + 4, t + 3, l + dx + 7, t + 6);
            LineTo(SInt16(l + dx + 4), SInt16(t + 9));
            line(l + dx + 4, t + 4, l + dx + 6, t + 6);
            LineTo(SInt16(l + dx + 4), SInt16(t + 8));
        }
    }
}

}

void DrawAlternateStateTabs(const Rect* frame, SInt16 index, SInt16 count, Boolean isNamedSeries, Rect* labelTab,
    Rect* leftTab, Rect* rightTab, Boolean draw)
{
    SInt16 font, size, face;
    GetPortTextState(&font, &size, &face);
    TextFont(3);
    TextSize(9);
    Str255 label;
    if (count < 2) {
        set_pstring(label, "1");
    } else if (isNamedSeries) {
        // An empty length byte makes the append below start at the first character.
        label[0] = 0;
        GetMessageString(SInt16(index + 259));
        AppendPString(label, gMessageString);
    } else {
        set_pstring(label, std::to_string(index));
        GetMessageString(52);
        // The message lands in a shared global, so it is copied out before another message is
        // fetched.
        AppendPString(label, gMessageString);
        Str255 n;
        set_pstring(n, std::to_string(count));
        AppendPString(label, n);
    }
    // The width depends on the font and size set above. The extra 13 pixels put 4 before the text
    // and 9 after it, where the small triangle goes.
    const SInt32 w = StringWidth(label) + 13;
    const SInt32 mid = (SInt32(frame->left) + frame->right) / 2;
    const SInt32 left = mid - w / 2;
    *labelTab = { SInt16(frame->top - 12), SInt16(left), SInt16(frame->top + 1), SInt16(left + w) };
    *leftTab = *rightTab = {};
    // Arrow tabs overlap the label by one pixel so that neighbouring frames share a column: a
    // label from 135 to 165 gives tabs 121 to 136 and 164 to 179. With fewer than two states both
    // stay empty.
    if (count >= 2) {
        *leftTab = { labelTab->top, SInt16(labelTab->left - 14), labelTab->bottom, SInt16(labelTab->left + 1) };
        *rightTab = { labelTab->top, SInt16(labelTab->right - 1), labelTab->bottom, SInt16(labelTab->right + 14) };
    }
    if (draw) {
        PenSize(1, 1);
        EraseRoundRect(labelTab, 7, 7);
        if (count >= 2) {
            EraseRoundRect(leftTab, 7, 7);
            EraseRoundRect(rightTab, 7, 7);
        }
        MoveTo(SInt16(labelTab->left + 4), SInt16(labelTab->bottom - 3));
        DrawString(label);
        const SInt32 r = labelTab->right, t = labelTab->top;
        // Four columns of 7, 5, 3 and 1 pixels form a solid triangle pointing right.
        line(r - 7, t + 3, r - 7, t + 9);
        line(r - 6, t + 4, r - 6, t + 8);
        line(r - 5, t + 5, r - 5, t + 7);
        line(r - 4, t + 6, r - 4, t + 6);
        if (count >= 2) {
            chevrons(*leftTab, true);
            chevrons(*rightTab, false);
            FrameRoundRect(leftTab, 7, 7);
            FrameRoundRect(rightTab, 7, 7);
        }
        FrameRoundRect(labelTab, 7, 7);
    }
    SetPortTextState(font, size, face);
}
