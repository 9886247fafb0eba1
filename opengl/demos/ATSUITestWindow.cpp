// The ATSUI test's window: its menu strip, its drawing and its commands.
#include "opengl/demos/ATSUITest.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/LoneWindow.h"
#include "model/CurrentObject.h"
#include "platform/core/FixMath.h"
#include "platform/core/Gestalt.h"
#include "platform/core/MacErrors.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/feedback/DragRectangles.h"
#include "render/page/PageGeometry.h"
#include "shell/window/BasisImporters.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Runs a window that draws one line of text through ATSUI, with its glyph outlines repeated below
// as cubic and as quadratic curves. All its parts share the state in gATSUITest. A press on the
// strip opens a pop-up menu, whose choice is sent to the window as a command event;
// HandleTestCommand changes the state and calls DrawTestWindow. That draws into an off-screen
// world and marks the pane, whose draw handler later copies the world into the window. A resize
// takes the same path with a world of the new size. build_window makes the parts, and
// forget_test_parts releases them when the window closes.
ATSUITestState gATSUITest;

namespace {

// The pane starts this many pixels below the content's top, and the menus open at the same height,
// so a change here moves the drawing, the hit area and the pop-ups together.
constexpr SInt16 kStripHeight = 22;
constexpr SInt16 kInitialWidth = 640, kInitialHeight = 480;

// The strip's menu titles, left to right, with their left and right edges.
struct StripTitle {
    const char* title;
    // The range is half open: a press at 56 belongs to Size, not to Font, so neighbouring titles
    // share an edge without overlapping.
    SInt16 left, right;
    // A pointer to member lets the table be constant although the menus are made later;
    // strip_click_handler looks the menu up in gATSUITest at each press.
    MenuRef ATSUITestState::*menu;
};
constexpr StripTitle kStripTitles[] = {
    { "Font", 8, 56, &ATSUITestState::fontMenu },
    { "Size", 56, 104, &ATSUITestState::sizeMenu },
    { "Options", 104, 176, &ATSUITestState::optionsMenu },
    { "Debug", 176, 236, &ATSUITestState::debugMenu },
    { "Printing", 236, 308, &ATSUITestState::fileMenu },
};

// The window is gone: the text objects, the menus, the printing and the drawing world go
// with it, and a new test starts at 48 points again.
void forget_test_parts()
{
    ATSUITestState& s = gATSUITest;
    DisposeTestText();
    DisposeTestMenus();
    DisposeTestPrinting();
    if (s.world)
        DisposeGWorld(s.world);
    // Cleared at once, because window_world would otherwise measure and reuse a world that has
    // been disposed of.
    s.world = nullptr;
    // The controls belong to the window and go with it, so just the references are dropped here.
    s.strip = s.pane = nullptr;
    s.cmapTable.clear();
    // clear alone keeps the vector's capacity; this asks for the memory to be given back too.
    s.cmapTable.shrink_to_fit();
    s.cmapSubtable = nullptr;
    // Has to agree with the 48 points StartATSUITest sets, since the next size choice takes the
    // mark off the item of this command.
    s.sizeCommand = FOUR_CHAR_CODE("Z048");
}

// constinit has the holder ready before any dynamic initialiser runs, whatever order the program's
// other globals are built in.
constinit lv::LoneWindow g_window{ forget_test_parts };

// The lone windows' reset has closed the window; what was made without it (a table read
// on its own) goes here, and the switches return to their start.
void reset_atsui_test()
{
    forget_test_parts();
    // This comes after the releases, because the assignment overwrites the references they work
    // from.
    gATSUITest = ATSUITestState{};
}

const lv::RegisterReset g_reset_atsui_test("ATSUI test", 894, reset_atsui_test);

Rect content_rect(WindowRef window)
{
    Rect r{};
    GetPortBounds(GetWindowPort(window), &r);
    return r;
}

Rect pane_rect(WindowRef window)
{
    Rect r = content_rect(window);
    r.top = SInt16(r.top + kStripHeight);
    // A window lower than the strip gives an empty pane instead of a rectangle turned upside down:
    // with a content 10 high, top is 22 and bottom is raised from 10 to 22. window_world then
    // makes no world for it.
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

void draw_strip()
{
    const WindowRef window = ATSUITestWindow();
    if (!window)
        return;
    // Makes the window's port current for the drawing below and puts the caller's port back when
    // the function returns, on whatever path.
    StSaveGWorld saved(GetWindowPort(window));
    Rect r = content_rect(window);
    r.bottom = SInt16(r.top + kStripHeight);
    RGBColor grey = { 0xEEEE, 0xEEEE, 0xEEEE };
    RGBForeColor(&grey);
    PaintRect(&r);
    ForeColor(blackColor);
    // QuickDraw's pen hangs below and to the right of its point, so the rule under the strip is
    // drawn at bottom - 1: with a strip from 0 to 22 it fills row 21, the last one inside.
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(r.right, SInt16(r.bottom - 1));
    TextFont(kFontIDGeneva);
    TextSize(12);
    TextFace(normal);
    for (const StripTitle& t : kStripTitles) {
        Str255 title;
        // DrawString takes a Pascal string, a length byte followed by the characters: "Font"
        // becomes 4, F, o, n, t. A title therefore has to stay within 255 characters.
        title[0] = UInt8(std::strlen(t.title));
        std::memcpy(title + 1, t.title, title[0]);
        MoveTo(SInt16(t.left + 6), SInt16(r.top + 15));
        DrawString(title);
    }
}

// Copies the last drawing into the pane.
void show_world()
{
    ATSUITestState& s = gATSUITest;
    const WindowRef window = ATSUITestWindow();
    if (!window || !s.world)
        return;
    StSaveGWorld saved(GetWindowPort(window));
    // CopyBits tints what it copies with the port's foreground and background colours; black on
    // white leaves the pixels as they were drawn.
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect from{};
    GetPortBounds(s.world, &from);
    const Rect to = pane_rect(window);
    // The world and the pane have the same size once DrawTestWindow has run after a resize. A
    // redraw that comes earlier has CopyBits stretch the old drawing to the new pane.
    CopyBits(GetPortBitMapForCopyBits(s.world), GetPortBitMapForCopyBits(GetWindowPort(window)), &from, &to, srcCopy,
             nullptr);
}

OSStatus strip_draw_handler(EventHandlerCallRef, EventRef, void*)
{
    draw_strip();
    return noErr;
}

OSStatus pane_draw_handler(EventHandlerCallRef, EventRef, void*)
{
    show_world();
    return noErr;
}

// Sends a menu's choice to the window as the menu bar sends its commands.
void send_menu_command(MenuRef menu, MenuItemIndex item)
{
    HICommand command{};
    // Tells the receiver that the command's menu fields are filled in; HandleTestCommand depends
    // on the menu reference and the item index.
    command.attributes = kHICommandFromMenu;
    command.menu.menuRef = menu;
    command.menu.menuItemIndex = item;
    (void)GetMenuItemCommandID(menu, item, &command.commandID); // a font item has none
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &event) != noErr)
        return;
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    (void)SendEventToEventTarget(event, GetWindowEventTarget(ATSUITestWindow())); // unhandled: nothing to do
    // CreateEvent hands over a reference that is ours to release, and the send above has returned
    // by now, so the event is no longer needed.
    ReleaseEvent(event);
}

MenuRef menu_of_choice(MenuID id)
{
    // The ID in a pop-up's answer may be that of a submenu, so the menu that was opened cannot be
    // assumed. The five menus held by reference are compared first, and GetMenuHandle is asked
    // when none of them has the ID.
    ATSUITestState& s = gATSUITest;
    for (MenuRef menu : { s.fileMenu, s.fontMenu, s.sizeMenu, s.optionsMenu, s.debugMenu })
        if (menu && GetMenuID(menu) == id)
            return menu;
    return GetMenuHandle(id); // a font submenu
}

// A press on a title of the strip opens its menu below it.
OSStatus strip_click_handler(EventHandlerCallRef, EventRef, void*)
{
    ATSUITestState& s = gATSUITest;
    const WindowRef window = ATSUITestWindow();
    if (!window)
        return eventNotHandledErr;
    // GetMouse answers in the current port's coordinates, so the window's port has to be current
    // before it for the result to compare with the titles' edges.
    StSaveGWorld saved(GetWindowPort(window));
    Point local{};
    GetMouse(&local);
    for (const StripTitle& t : kStripTitles) {
        MenuRef menu = s.*(t.menu);
        if (!menu || local.h < t.left || local.h >= t.right)
            continue;
        // PopUpMenuSelect wants screen coordinates, top before left. With the content at top 160
        // and left 600, the Size menu opens at 182, 656, just under its title.
        Rect content{};
        (void)GetWindowBounds(window, kWindowContentRgn, &content); // a shown window has one
        const long chosen = PopUpMenuSelect(menu, SInt16(content.top + kStripHeight), SInt16(content.left + t.left), 1);
        // The high word of the answer is the menu's ID and the low word the item: 0x00800003 is
        // item 3 of menu 128. Zero means nothing was chosen, and no command is sent.
        if (MenuRef chosenMenu = chosen ? menu_of_choice(MenuID(chosen >> 16)) : nullptr)
            send_menu_command(chosenMenu, MenuItemIndex(chosen & 0xFFFF));
        break;
    }
    return noErr;
}

OSStatus command_handler(EventHandlerCallRef, EventRef event, void*) { return HandleTestCommand(event); }

OSStatus bounds_handler(EventHandlerCallRef, EventRef event, void*) { return HandleTestWindowBoundsChanged(event); }

// Lays the strip and the pane over the window's content.
void place_views()
{
    ATSUITestState& s = gATSUITest;
    const WindowRef window = ATSUITestWindow();
    Rect strip = content_rect(window);
    strip.bottom = SInt16(strip.top + kStripHeight);
    const Rect pane = pane_rect(window);
    // Either control is null when make_pane failed; the window then goes on without it.
    if (s.strip)
        SetControlBounds(s.strip, &strip);
    if (s.pane)
        SetControlBounds(s.pane, &pane);
}

ControlRef make_pane(WindowRef window, const Rect& r, EventHandlerProcPtr draw, EventHandlerProcPtr click)
{
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &r, 0, &pane) != noErr || !pane)
        return nullptr;
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    static const EventTypeSpec kClick = { kEventClassControl, kEventControlClick };
    InstallControlEventHandler(pane, NewEventHandlerUPP(draw), 1, &kDraw, nullptr, nullptr);
    // The drawing pane passes no click routine, so presses on it are left to the window's other
    // handlers.
    if (click)
        InstallControlEventHandler(pane, NewEventHandlerUPP(click), 1, &kClick, nullptr, nullptr);
    return pane;
}

// The world the window's drawing goes to, the pane's size.
GWorldPtr window_world()
{
    ATSUITestState& s = gATSUITest;
    Rect r = pane_rect(ATSUITestWindow());
    // Moves the pane's rectangle to the origin, as the world has its own coordinates: a pane from
    // 22 to 502 becomes 0 to 480.
    OffsetRect(&r, SInt16(-r.left), SInt16(-r.top));
    if (s.world) {
        Rect old{};
        GetPortBounds(s.world, &old);
        // The world is kept while the size stays the same, so a menu command draws over the old
        // one; a resize replaces it.
        if (EqualRect(&old, &r))
            return s.world;
        DisposeGWorld(s.world);
        s.world = nullptr;
    }
    // An empty pane or a failed allocation leaves null, and DrawTestWindow then draws nothing for
    // the window.
    if (r.right <= 0 || r.bottom <= 0 || NewGWorld(&s.world, 32, &r, nullptr, nullptr, 0) != noErr)
        s.world = nullptr;
    return s.world;
}

void set_layout_context(CGContextRef context)
{
    ATSUITestState& s = gATSUITest;
    // ATSUSetLayoutControls takes parallel arrays of tags, sizes and pointers to values; with one
    // entry, the addresses of three locals serve. A null context sends the layout back to drawing
    // with QuickDraw.
    const ATSUAttributeTag tag = kATSUCGContextTag;
    const ByteCount size = sizeof(CGContextRef);
    const ATSUAttributeValuePtr value = &context;
    if (s.layout)
        (void)ATSUSetLayoutControls(s.layout, 1, &tag, &size, &value); // a layout always takes it
}

void report_curve_type()
{
    ATSCurveType type = 0;
    if (ATSUGetNativeCurveType(gATSUITest.style, &type) != noErr)
        return;
    if (type == kATSQuadCurveType)
        std::printf("ATSUGetNativeCurveType returned kATSQuadCurveType\n");
    else if (type == kATSOtherCurveType)
        std::printf("ATSUGetNativeCurveType returned kATSOtherCurveType\n");
    else if (type == kATSCubicCurveType)
        std::printf("ATSUGetNativeCurveType returned kATSCubicCurveType\n");
    // Pushes the line out at once, as stdout may be buffered when it does not go to a terminal.
    std::fflush(stdout);
}

CGContextRef begin_quartz(CGrafPtr port)
{
    // The two ways of getting a context are ended differently, so end_quartz tests the same flag.
    // newerQuickDraw must not change between the two calls. Null means that no context could be
    // had.
    CGContextRef context = nullptr;
    const OSStatus err =
        gATSUITest.newerQuickDraw ? QDBeginCGContext(port, &context) : CreateCGContextForPort(port, &context);
    return err == noErr ? context : nullptr;
}

void end_quartz(CGrafPtr port, CGContextRef context)
{
    if (!context)
        return;
    if (gATSUITest.newerQuickDraw)
        (void)QDEndCGContext(port, &context); // the pixels are in the port either way
    else
        CGContextRelease(context);
}

void draw_text_and_outlines(CGrafPtr port, float h)
{
    ATSUITestState& s = gATSUITest;
    CGContextRef context = s.useCoreGraphics ? begin_quartz(port) : nullptr;
    // Without a context ATSUI draws with QuickDraw into the current port.
    set_layout_context(context);
    // Divides the height into four: at 480 the text stands at 120 from the top, the cubic outlines
    // at 240 and the quadratic ones at 360, each starting 50 from the left.
    const Fixed x = X2Fix(50), y0 = X2Fix(h / 4), quarter = X2Fix(h / 4);
    // Quartz measures y from the bottom, so the text goes to h - y0 there: 360 up in a height of
    // 480 is the same row as 120 down. When Core Graphics is wanted but gave no context, the text
    // and outlines are skipped instead of falling back to QuickDraw.
    if (s.layout && (context || !s.useCoreGraphics)) {
        (void)ATSUDrawText(s.layout, 0, 12, x, context ? X2Fix(h) - y0 : y0); // nothing to draw with: nothing drawn
        DrawCubicOutlines(s.layout, s.style, 0, 12, x, y0 + quarter, context, h);
        DrawQuadraticOutlines(h, s.layout, s.style, 0, 12, x, y0 + quarter + quarter, context);
    }
    if (s.reportCurveType)
        report_curve_type();
    // The layout keeps no context past the drawing it was made for.
    set_layout_context(nullptr);
    s.context = nullptr;
    // Ended last, once neither the layout nor the state refers to the context.
    end_quartz(port, context);
}

}

void DrawTestWindow(WindowRef window, CGrafPtr port)
{
    ATSUITestState& s = gATSUITest;
    // For the test's own window the port argument is ignored and the window's world is used, so
    // callers pass null. Printing passes no window and its own world as the port. The first test
    // keeps a null window from matching a test window that is not open.
    CGrafPtr target = window && window == ATSUITestWindow() ? window_world() : port;
    if (!target)
        return;
    {
        // The inner block ends this saver's life, so the caller's port is back before the pane is
        // marked.
        StSaveGWorld saved(target);
        Rect bounds{};
        GetPortBounds(target, &bounds);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&bounds);
        // The current document's background image behind the text, where the page lies
        // in the document's window.
        if (GraphicsImportComponent importer = lv::document_basis_importer(gCurDocControlBlock))
            (void)DrawImageFileWithImporter(importer, target, &gPageRect, true); // an image not drawn leaves the white
        draw_text_and_outlines(target, float(bounds.bottom - bounds.top));
        ForeColor(blackColor);
        DrawCrossInRect(bounds);
    }
    // Printing draws into another world, so it leaves the pane on screen alone.
    if (target == s.world && s.pane)
        HIViewSetNeedsDisplay(s.pane, true);
}

// ---- Commands -------------------------------------------------------------------------

namespace {

UInt8* flag_of(MenuCommand command)
{
    // These are the switches that need no more than a flip and a menu mark. OPT1 is left out
    // because it also enables or disables another item, so handle_menu_command treats it by
    // itself.
    ATSUITestState& s = gATSUITest;
    switch (command) {
    case FOUR_CHAR_CODE("OPT2"):
        return &s.flushSegments;
    case FOUR_CHAR_CODE("OPT3"):
        return &s.skipZeroLengthLines;
    case FOUR_CHAR_CODE("DBG1"):
        return &s.reportCurveType;
    case FOUR_CHAR_CODE("DBG2"):
        return &s.countSegments;
    case FOUR_CHAR_CODE("DBG3"):
        return &s.countKinds;
    default:
        return nullptr;
    }
}

// 'Z048' is 48 points; -1 for a command that is not a size.
int size_of_command(MenuCommand command)
{
    // Splits the command into its four characters, the first from the high byte.
    const char c[4] = { char(command >> 24), char(command >> 16), char(command >> 8), char(command) };
    if (c[0] != 'Z')
        return -1;
    int size = 0;
    for (int i = 1; i < 4; ++i) {
        // One character that is not a digit rejects the whole command. The cast matters because
        // isdigit is undefined for a negative char.
        if (!std::isdigit(static_cast<unsigned char>(c[i])))
            return -1;
        // For 'Z048' the size runs 0, 4, 48; three digits keep it from 0 to 999, which leaves -1
        // free to mean no size.
        size = size * 10 + (c[i] - '0');
    }
    return size;
}

bool handle_menu_command(const HICommand& command)
{
    // True means that the command was one of the test's, even if a dialog was cancelled, and
    // HandleTestCommand then redraws. False lets the event travel on to other handlers.
    ATSUITestState& s = gATSUITest;
    MenuRef menu = command.menu.menuRef;
    if (const int size = size_of_command(command.commandID); size >= 0) {
        SetTestFontSize(Long2Fix(size));
        ApplyTestStyleAttributes();
        (void)SetMenuCommandMark(menu, s.sizeCommand, noMark); // the old size may be in no menu
        (void)SetMenuCommandMark(menu, command.commandID, checkMark);
        s.sizeCommand = command.commandID;
        return true;
    }
    if (command.commandID == FOUR_CHAR_CODE("OPT1")) {
        s.useCoreGraphics = !s.useCoreGraphics;
        (void)SetMenuCommandMark(menu, command.commandID, s.useCoreGraphics ? checkMark : noMark);
        // The OPT2 item can be chosen just while Core Graphics is off; its flag keeps its value
        // meanwhile.
        if (s.useCoreGraphics)
            DisableMenuCommand(menu, FOUR_CHAR_CODE("OPT2"));
        else
            EnableMenuCommand(menu, FOUR_CHAR_CODE("OPT2"));
        return true;
    }
    if (command.commandID == FOUR_CHAR_CODE("page")) {
        (void)DoPageSetupDialog(); // a cancelled setup changes nothing
        return true;
    }
    if (command.commandID == FOUR_CHAR_CODE("prnt")) {
        // DoPrintDialog gives noErr once there is a printer or a PDF path to send the page to; a
        // cancel comes back as an error and skips the printing.
        if (DoPrintDialog() == noErr)
            (void)PrintTestPages(); // a failed job has been told to the user
        return true;
    }
    if (UInt8* flag = flag_of(command.commandID)) {
        *flag = !*flag;
        (void)SetMenuCommandMark(menu, command.commandID, *flag ? checkMark : noMark);
        return true;
    }
    return false;
}

}

OSStatus HandleTestCommand(EventRef event)
{
    HICommand command{};
    // A command that names no menu did not come from one of the test's menus, so it is passed on
    // before its ID is looked up.
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command)
            != noErr
        || !command.menu.menuRef)
        return eventNotHandledErr;
    // Menu IDs below kTestFontMenuID hold commands. From that ID up, the menu and item themselves
    // name the font, so the command ID plays no part.
    if (GetMenuID(command.menu.menuRef) < kTestFontMenuID) {
        if (!handle_menu_command(command))
            return eventNotHandledErr;
    } else {
        SetTestFont(SelectFontFromMenu(command.menu.menuRef, SInt16(command.menu.menuItemIndex)));
        ApplyTestStyleAttributes();
    }
    DrawTestWindow(ATSUITestWindow(), nullptr);
    return noErr;
}

OSStatus HandleTestWindowBoundsChanged(EventRef event)
{
    UInt32 attributes = 0;
    (void)GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof attributes, nullptr,
                            &attributes); // missing: no size change
    // The event is also sent when the window just moves; the world and the controls stay right
    // then, so the work is done for a change of size.
    if (!(attributes & kWindowBoundsChangeSizeChanged))
        return eventNotHandledErr;
    WindowRef window = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof window, nullptr, &window)
            != noErr
        || window != ATSUITestWindow())
        return eventNotHandledErr;
    place_views();
    DrawTestWindow(window, nullptr);
    return noErr;
}

// ---- The window ------------------------------------------------------------------------

namespace {

WindowRef build_window()
{
    ATSUITestState& s = gATSUITest;
    // The order is top, left, bottom, right. The strip's height is added, 160 + 22 + 480 = 662, so
    // that the pane itself starts at 640 by 480.
    const Rect bounds = { 160, 600, SInt16(160 + kStripHeight + kInitialHeight), SInt16(600 + kInitialWidth) };
    const WindowAttributes attributes = kWindowCloseBoxAttribute | kWindowCompositingAttribute
        | kWindowStandardHandlerAttribute | kWindowResizableAttribute | kWindowLiveResizeAttribute;
    const WindowRef window = lv::LoneWindow::make(kDocumentWindowClass, attributes, bounds, "ATSUI Test");
    if (!window)
        return nullptr;
    Rect strip = content_rect(window);
    strip.bottom = SInt16(strip.top + kStripHeight);
    s.strip = make_pane(window, strip, strip_draw_handler, strip_click_handler);
    s.pane = make_pane(window, pane_rect(window), pane_draw_handler, nullptr);
    CreateTestCommandMenus();
    (void)CreateTestFontMenu(kTestFontMenuID); // without fonts the menu stays empty
    static const EventTypeSpec kBoundsChanged = { kEventClassWindow, kEventWindowBoundsChanged };
    InstallWindowEventHandler(window, NewEventHandlerUPP(bounds_handler), 1, &kBoundsChanged, nullptr, nullptr);
    static const EventTypeSpec kCommand = { kEventClassCommand, kEventCommandProcess };
    InstallWindowEventHandler(window, NewEventHandlerUPP(command_handler), 1, &kCommand, nullptr, nullptr);
    InitPrinting();
    return window;
}

}

// The window's class and bounds are fixed: only memory can fail it.
OSStatus CreateTestWindow() { return g_window.show(build_window) ? OSStatus(noErr) : OSStatus(memFullErr); }

WindowRef ATSUITestWindow() { return g_window.window(); }

void CheckTestSystemFeatures()
{
    ATSUITestState& s = gATSUITest;
    SInt32 response = 0;
    // The flag decides which pair of calls begin_quartz and end_quartz use, so it is settled
    // before the first drawing.
    if (Gestalt(gestaltQuickdrawVersion, &response) == noErr && (response & 0xFFFF) > 0x30F)
        s.newerQuickDraw = 1;
    if (Gestalt(gestaltATSUFeatures, &response) == noErr && (response & gestaltATSUDirectAccess))
        s.directLayoutAccess = 1;
}

namespace {

// "Geneva" by its full name; else the installed family that stands in for it.
ATSUFontID geneva()
{
    ATSUFontID font = kATSUInvalidFontID;
    static const char kName[] = "Geneva";
    // The length leaves out the terminating zero: six bytes for the name.
    if (ATSUFindFontFromName(kName, sizeof kName - 1, kFontFullName, kFontNoPlatformCode, kFontNoScriptCode,
                             kFontNoLanguageCode, &font)
            == noErr
        && font != kATSUInvalidFontID)
        return font;
    if (ATSUFONDtoFontID(kFontIDGeneva, normal, &font) != noErr)
        font = kATSUInvalidFontID;
    return font;
}

}

OSStatus StartATSUITest()
{
    // An open test is only brought to the front.
    const bool fresh = !ATSUITestWindow();
    // fresh was read before this call, because afterwards a window stands in either case. For a
    // test already open, err is noErr and its font, size and text stay as the user left them.
    if (OSStatus err = CreateTestWindow(); err || !fresh)
        return err;
    CheckTestSystemFeatures();
    const ATSUFontID font = geneva();
    (void)CheckFontMenuItem(font); // a font in no menu item leaves the menu unmarked
    SetTestFont(font);
    // Matches 'Z048', the size command that forget_test_parts restores for the menu mark.
    SetTestFontSize(Long2Fix(48));
    CreateTestText();
    DrawTestWindow(ATSUITestWindow(), nullptr);
    return noErr;
}
