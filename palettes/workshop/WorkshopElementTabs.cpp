/*
 * Draws a three-tab strip and turns clicks on it into calls of a page's chooser. MakeElementTabs
 * records the page and chooser under the new control and installs the handler, which looks that
 * record up on each event and leaves the event unhandled when there is none. Drawing and hit
 * testing share tab_rect, so a tab's picture and its clickable area agree. The control's value
 * holds the chosen tab, 1-3, while the chooser and the swatch buttons count elements from 0.
 */
#include "palettes/workshop/WorkshopElementTabs.h"

#include "foundation/strings/MessageStrings.h"
#include "palettes/popups/FillPreview.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"

#include <map>

namespace {

constexpr SInt16 kTabHeight = 26;

// `chooser` is called without a null check, so a strip must be made with a real function.
struct TabsInfo {
    SInt32 page;
    ElementTabChooser chooser;
};

std::map<ControlRef, TabsInfo>& tabs_info()
{
    static std::map<ControlRef, TabsInfo> info;
    return info;
}

// The width left after a 4-unit margin on both sides is split in three and cut to a whole number.
// A strip 308 wide gives tabs of 100, at 4-104, 104-204 and 204-304; at 310 they stay 100 wide and
// the spare units fall at the right.
Rect tab_rect(ControlRef tabs, SInt32 tab)
{
    HIRect b {};
    HIViewGetBounds(tabs, &b);
    const SInt16 w = SInt16((b.size.width - 8) / 3);
    const SInt16 left = SInt16(4 + w * (tab - 1));
    return { 0, left, kTabHeight, SInt16(left + w) };
}

// Page 0 takes the main page's buttons and any other page the shadow page's. `element` indexes the
// array unchecked and must be 0-2.
HIViewRef kind_button(SInt32 page, SInt32 element)
{
    return page == 0 ? gElementKindButtons[element] : gShadowKindButtons[element];
}

void draw_tabs(ControlRef tabs, CGContextRef context)
{
    const auto found = tabs_info().find(tabs);
    if (found == tabs_info().end() || !context)
        return;
    HIRect b {};
    HIViewGetBounds(tabs, &b);
    const SInt32 chosen = GetControl32BitValue(tabs);
    // The pane goes first because the chosen face then paints over part of the pane's top line.
    DrawWorkshopTabPane(context, b, kTabHeight);
    const Rect at = WorkshopViewRectInWindow(tabs);
    for (SInt32 tab = 1; tab <= 3; ++tab) {
        const Rect r = tab_rect(tabs, tab);
        DrawWorkshopTabFace(context, r, tab == chosen, kTabHeight);
        // The swatch at the right of the face, the name to its left.
        const Rect swatch = { SInt16(r.top + 6), SInt16(r.right - 32), SInt16(r.top + 23), SInt16(r.right - 4) };
        DrawFillPreview(kind_button(found->second.page, tab - 1), &swatch, context);
        CGContextSetRGBStrokeColor(context, 0.3, 0.3, 0.3, 1);
        CGContextStrokeRect(context, CGRectMake(swatch.left + 0.5, swatch.top + 0.5, swatch.right - swatch.left - 1,
                                         swatch.bottom - swatch.top - 1));
        CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
        GetMessageString(SInt16(347 + tab));
        CFStringRef name = CFStringCreateWithPascalString(nullptr, gMessageString, kCFStringEncodingMacRoman);
        // The text box has the strip's window position added, while the swatch and the frames,
        // drawn through `context`, stay in the strip's own coordinates.
        Rect box = { SInt16(at.top + r.top + 7), SInt16(at.left + r.left + 4), SInt16(at.top + r.bottom),
            SInt16(at.left + swatch.left - 2) };
        RGBColor black = { 0, 0, 0 };
        RGBForeColor(&black);
        (void)DrawThemeTextBox(name, kThemeSmallSystemFont, kThemeStateActive, false, &box, teFlushLeft, nullptr); // an unnamed tab still shows its swatch
        CFRelease(name);
    }
}

OSStatus tabs_handler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* tabs = static_cast<ControlRef>(userData);
    const auto found = tabs_info().find(tabs);
    if (found == tabs_info().end())
        return eventNotHandledErr;
    switch (GetEventKind(event)) {
    case kEventControlDraw:
        draw_tabs(tabs, WorkshopDrawContext(event));
        return noErr;
    case kEventControlClick: {
        // A click in a pane below the tabs reaches them too, after the pane's button has
        // opened its popup: only a click on a tab closes the popups.
        const SInt32 tab = ElementTabAt(tabs, WorkshopClickPoint(tabs, event));
        if (tab == 0)
            return eventNotHandledErr;
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        // The value changes before the chooser runs, so a chooser that reads the control finds the
        // new tab. Clicking the tab already chosen calls the chooser as well.
        SetControl32BitValue(tabs, tab);
        HIViewSetNeedsDisplay(tabs, true);
        found->second.chooser(found->second.page, tab - 1);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

}

ControlRef MakeElementTabs(WindowRef window, HIViewRef parent, const Rect& frame, SInt32 page, ElementTabChooser chooser,
    Rect* content)
{
    ControlRef tabs = MakeWorkshopPane(window, parent, frame);
    if (!tabs)
        return nullptr;
    SetControl32BitMaximum(tabs, 3);
    SetControl32BitMinimum(tabs, 1);
    SetControl32BitValue(tabs, 1);
    tabs_info()[tabs] = { page, chooser };
    static const EventTypeSpec kEvents[] = {
        { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick },
    };
    InstallControlEventHandler(tabs, tabs_handler, 2, kEvents, tabs, nullptr);
    // For a frame 300 wide and 200 high the content is top 28, left 2, bottom 198, right 298:
    // clear of the strip and inside the frame line.
    if (content)
        *content = { SInt16(kTabHeight + 2), 2, SInt16(frame.bottom - frame.top - 2), SInt16(frame.right - frame.left - 2) };
    return tabs;
}

void DrawWorkshopTabPane(CGContextRef context, const HIRect& bounds, SInt16 stripHeight)
{
    CGContextSetRGBFillColor(context, 0.97, 0.97, 0.97, 1);
    CGContextFillRect(context, CGRectMake(0, stripHeight - 1, bounds.size.width, bounds.size.height - stripHeight + 1));
    CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
    // The half-unit offsets centre the line on whole pixels. With a strip of 26 the top line runs
    // at 25.5, in the row where the fill starts.
    CGContextStrokeRect(context, CGRectMake(0.5, stripHeight - 0.5, bounds.size.width - 1, bounds.size.height - stripHeight));
}

void DrawWorkshopTabFace(CGContextRef context, const Rect& tab, bool chosen, SInt16 stripHeight)
{
    const CGRect face = CGRectMake(tab.left + 0.5, tab.top + 2.5, tab.right - tab.left - 1, tab.bottom - tab.top - 2);
    const CGFloat grey = chosen ? 0.97 : 0.84;
    CGContextSetRGBFillColor(context, grey, grey, grey, 1);
    CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
    CGContextFillRect(context, face);
    CGContextStrokeRect(context, face);
    // Redrawing the line at the strip's foot in the pane's grey removes the border between tab and
    // pane; stopping one unit short at both ends keeps the side borders.
    if (chosen) {
        CGContextSetRGBStrokeColor(context, 0.97, 0.97, 0.97, 1);
        CGContextMoveToPoint(context, tab.left + 1, stripHeight - 0.5);
        CGContextAddLineToPoint(context, tab.right - 1, stripHeight - 0.5);
        CGContextStrokePath(context);
        CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
    }
}

SInt32 ElementTabAt(ControlRef tabs, Point local)
{
    for (SInt32 tab = 1; tab <= 3; ++tab) {
        const Rect r = tab_rect(tabs, tab);
        // PtInRect leaves out the right and bottom edges, so a point on the edge two tabs share
        // belongs to the right one alone.
        if (PtInRect(local, &r))
            return tab;
    }
    return 0;
}

void lv::forget_element_tabs() { tabs_info().clear(); }
