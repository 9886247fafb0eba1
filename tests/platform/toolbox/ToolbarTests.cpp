// The toolbar layer: items by identifier from the delegate, the strip between title bar
// and content, custom item views, clicks and drops on the strip, item lifetimes, and the
// icons the items show.
#include "platform/toolbox/HIToolbar.h"

#include "platform/cf/CFString.h"
#include "platform/files/Files.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives a toolbar with window events, scripted clicks and drops, then checks it through a shared
// log, the geometry of its cells and rendered pixels. The test window acts as the toolbar's
// delegate: it lists identifiers from g_defaults and builds items with make_item, whose subclass
// handler is item_class. Both handlers append to g_log, so the order of entries shows who saw an
// event first, and tests that judge a single step clear the log just before it. The icon file and
// icon registry tests need no window.
std::vector<std::string> g_log;

std::string text(CFStringRef s) { return s ? lv::cfstring_utf8(s) : std::string(); }

// A toolbar item subclass that logs its events; items whose identifier starts with
// "view" make a 40 x 32 custom view, "handled" ones take their perform-action event.
struct TestItem {
    // The toolbox object this record belongs to, kept so later events can ask it for its
    // identifier; no reference is taken.
    HIObjectRef self;
    // Stays null for an item that declines a custom view.
    HIViewRef view = nullptr;
};

// Runs for each event of the subclass, with `data` pointing at the instance's TestItem once it has
// been constructed. Returning eventNotHandledErr leaves the event to the base item class or the
// toolbar; noErr ends it here.
OSStatus item_class(EventHandlerCallRef call, EventRef e, void* data)
{
    auto* item = static_cast<TestItem*>(data);
    const UInt32 cls = GetEventClass(e), kind = GetEventKind(e);
    // Construction comes before there is any instance data. The event brings the new object in,
    // and the same parameter carries the TestItem pointer out; the toolbox then passes that
    // pointer as `data`.
    if (cls == kEventClassHIObject && kind == kEventHIObjectConstruct) {
        HIObjectRef self = nullptr;
        GetEventParameter(e, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof self, nullptr, &self);
        auto* made = new TestItem { self };
        SetEventParameter(e, kEventParamHIObjectInstance, typeVoidPtr, sizeof made, &made);
        return noErr;
    }
    // The base class has to see the initialize event, since that is what carries the identifier.
    // This comes before the lookup below because the item has no identifier yet.
    if (cls == kEventClassHIObject && kind == kEventHIObjectInitialize)
        return CallNextEventHandler(call, e);
    CFStringRef id = nullptr;
    if (item)
        HIToolbarItemCopyIdentifier(item->self, &id);
    // text gives an empty string for a null reference, so an item with no identifier still logs
    // cleanly; the copied string is ours to release.
    const std::string name = text(id);
    if (id)
        CFRelease(id);
    // The name was read above while the item could still answer; the log entry goes in before the
    // record is deleted.
    if (cls == kEventClassHIObject && kind == kEventHIObjectDestruct) {
        g_log.push_back("destruct " + name);
        delete item;
        return noErr;
    }
    if (cls == kEventClassToolbarItem && kind == kEventToolbarItemCreateCustomView) {
        g_log.push_back("view? " + name);
        // rfind from position 0 is a prefix test: "view one" passes and "plain" does not. The
        // question is logged before it is declined, so a test can count how often it was asked.
        if (name.rfind("view", 0) != 0)
            return eventNotHandledErr;
        // Rect is top, left, bottom, right, so this is 40 wide and 32 high.
        const Rect r { 0, 0, 32, 40 };
        // Made without a window; the toolbar puts the view into its own when it lays out the
        // strip.
        CreatePushButtonControl(nullptr, &r, nullptr, &item->view);
        // Differs from the "icmd" the delegate gives items, so the log tells a click on the view
        // from a click on its item.
        SetControlCommandID(item->view, FOUR_CHAR_CODE("vcmd"));
        SetEventParameter(e, kEventParamControlRef, typeControlRef, sizeof item->view, &item->view);
        return noErr;
    }
    if (cls == kEventClassToolbarItem && kind == kEventToolbarItemPerformAction) {
        g_log.push_back("perform " + name);
        // A "handled" item ends the click here; for the others the refusal lets the toolbar go on
        // to send the item's command.
        return name.rfind("handled", 0) == 0 ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    }
    return eventNotHandledErr;
}

CFStringRef item_class_id() { return CFSTR("lv.test.ToolbarItem"); }

// Creates an item of the test subclass and returns it with one reference, which the delegate hands
// on to the toolbar.
HIToolbarItemRef make_item(const char* identifier, MenuCommand command = 0)
{
    // The class stays registered for the life of the process, so registering happens once however
    // many tests run.
    static bool registered = false;
    if (!registered) {
        registered = true;
        static const EventTypeSpec events[] = { { kEventClassHIObject, kEventHIObjectConstruct },
            { kEventClassHIObject, kEventHIObjectInitialize }, { kEventClassHIObject, kEventHIObjectDestruct },
            { kEventClassToolbarItem, kEventToolbarItemCreateCustomView },
            { kEventClassToolbarItem, kEventToolbarItemPerformAction } };
        HIObjectRegisterSubclass(item_class_id(), kHIToolbarItemClassID, 0, item_class, std::size(events), events,
            nullptr, nullptr);
    }
    // The identifier travels inside an initialize event, which HIObjectCreate passes to the new
    // object; event and string are released only after that.
    EventRef init = nullptr;
    CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), 0, &init);
    CFStringRef id = CFStringCreateWithCString(nullptr, identifier, kCFStringEncodingUTF8);
    SetEventParameter(init, kEventParamToolbarItemIdentifier, typeCFStringRef, sizeof id, &id);
    HIToolbarItemRef item = nullptr;
    HIObjectCreate(item_class_id(), init, &item);
    ReleaseEvent(init);
    CFRelease(id);
    // A command of 0 means none was asked for, and the item keeps its own setting.
    if (item && command)
        HIToolbarItemSetCommandID(item, command);
    return item;
}

// The identifiers the delegate offers as defaults, in strip order. Set-up refills it before each
// test.
std::vector<std::string> g_defaults;

// Answers the toolbar's questions and also receives the commands that clicks on items send, since
// both arrive at the window it is installed on.
OSStatus delegate(EventHandlerCallRef, EventRef e, void*)
{
    const UInt32 cls = GetEventClass(e), kind = GetEventKind(e);
    if (cls == kEventClassCommand) {
        HICommand cmd {};
        GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
        // Unpacks the four-character code from its high byte down, so 'icmd' logs as "icmd"; the
        // final 0 ends the string.
        char code[5] = { char(cmd.commandID >> 24), char(cmd.commandID >> 16), char(cmd.commandID >> 8),
            char(cmd.commandID), 0 };
        g_log.push_back(std::string("command ") + code);
        return noErr;
    }
    if (cls != kEventClassToolbar)
        return eventNotHandledErr;
    switch (kind) {
    case kEventToolbarGetDefaultIdentifiers:
    case kEventToolbarGetAllowedIdentifiers: {
        CFMutableArrayRef array = nullptr;
        // The toolbar supplies the array and the handler only appends to it.
        GetEventParameter(e, kEventParamMutableArray, typeCFMutableArrayRef, nullptr, sizeof array, nullptr, &array);
        // Both branches give a temporary vector, g_defaults being copied, and the range-for keeps
        // it alive for the whole loop.
        for (const std::string& id : kind == kEventToolbarGetDefaultIdentifiers ? g_defaults
                                                                                : std::vector<std::string> { "extra" }) {
            CFStringRef s = CFStringCreateWithCString(nullptr, id.c_str(), kCFStringEncodingUTF8);
            CFArrayAppendValue(array, s);
            CFRelease(s);
        }
        return noErr;
    }
    case kEventToolbarCreateItemWithIdentifier: {
        CFStringRef id = nullptr;
        GetEventParameter(e, kEventParamToolbarItemIdentifier, typeCFStringRef, nullptr, sizeof id, nullptr, &id);
        // Declining is how a delegate says it has no such item; the toolbar then leaves the
        // identifier out.
        if (text(id) == "unknown")
            return eventNotHandledErr;
        HIToolbarItemRef item = make_item(text(id).c_str(), FOUR_CHAR_CODE("icmd"));
        SetEventParameter(e, kEventParamToolbarItem, typeHIToolbarItemRef, sizeof item, &item);
        return noErr;
    }
    case kEventToolbarCreateItemFromDrag: {
        DragRef drag = nullptr;
        GetEventParameter(e, kEventParamDragRef, typeDragRef, nullptr, sizeof drag, nullptr, &drag);
        DragItemRef ref = 0;
        GetDragItemReferenceNumber(drag, 1, &ref);
        // Zero-filled and offered one byte short, so up to 63 bytes of text always end in a
        // terminator.
        char buffer[64] = {};
        Size size = sizeof buffer - 1;
        // A drag without text is refused, which the drop's sender sees as dragNotAcceptedErr.
        if (GetFlavorData(drag, ref, FOUR_CHAR_CODE("TEXT"), buffer, &size, 0) != noErr)
            return eventNotHandledErr;
        HIToolbarItemRef item = make_item((std::string("dropped ") + buffer).c_str());
        SetEventParameter(e, kEventParamToolbarItem, typeHIToolbarItemRef, sizeof item, &item);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

class Toolbars : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIToolbarRef toolbar = nullptr;
    // Top, left, bottom, right: content 600 wide and 200 high with its top at 100.
    static constexpr Rect kContent { 100, 50, 300, 650 };

    void SetUp() override
    {
        // Log and identifiers are globals that outlive a test, so each test starts them afresh.
        g_log.clear();
        g_defaults = { "plain", "com.apple.hitoolbox.toolbar.separator", "view one", "unknown",
            "com.apple.hitoolbox.toolbar.flexiblespace", "handled" };
        lv::input::begin_script();
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &kContent, &window), noErr);
        ShowWindow(window);
        static const EventTypeSpec events[] = { { kEventClassToolbar, kEventToolbarGetDefaultIdentifiers },
            { kEventClassToolbar, kEventToolbarGetAllowedIdentifiers },
            { kEventClassToolbar, kEventToolbarCreateItemWithIdentifier },
            { kEventClassToolbar, kEventToolbarCreateItemFromDrag }, { kEventClassCommand, kEventCommandProcess } };
        // The handler must be in place before the toolbar is attached, because attaching is what
        // asks for the default items.
        InstallWindowEventHandler(window, delegate, std::size(events), events, nullptr, nullptr);
        ASSERT_EQ(HIToolbarCreate(CFSTR("lv.test.toolbar"), kHIToolbarNoAttributes, &toolbar), noErr);
        HIToolbarSetDelegate(toolbar, window);
    }
    void TearDown() override
    {
        // The lifetime test disposes of both itself and nulls the pointers, so neither is released
        // twice.
        if (window)
            DisposeWindow(window);
        if (toolbar)
            CFRelease(toolbar);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
    // Kept out of SetUp so that a test can measure the window before the strip appears.
    void attach_and_show()
    {
        ASSERT_EQ(SetWindowToolbar(window, toolbar), noErr);
        ASSERT_EQ(ShowHideWindowToolbar(window, true, false), noErr);
    }
    std::vector<std::string> identifiers()
    {
        std::vector<std::string> out;
        for (CFIndex i = 0; i < HIToolbarGetItemCount(toolbar); ++i) {
            CFStringRef id = nullptr;
            HIToolbarItemCopyIdentifier(HIToolbarGetItemAtIndex(toolbar, i), &id);
            out.push_back(text(id));
            CFRelease(id);
        }
        return out;
    }
    // A cell is placed relative to the window's content and lies above it, so its y is negative
    // and the sum lands in the strip. The point is 18 pixels below the cell's top and halfway
    // across.
    Point global_centre_of(HIToolbarItemRef item)
    {
        HIRect cell {};
        EXPECT_TRUE(lv::toolbar_item_cell(item, &cell));
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        return Point { SInt16(content.top + cell.origin.y + 18), SInt16(content.left + cell.origin.x + cell.size.width / 2) };
    }
    void click(Point at)
    {
        // Press and release are both queued before the loop runs, so tracking the press finds its
        // release waiting.
        lv::input::mouse_down(at);
        lv::input::mouse_up(at);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
};

TEST_F(Toolbars, AttachingMakesTheDelegatesDefaultItemsAndTheToolbarsOwnSpacers)
{
    attach_and_show();
    // Six identifiers go in and five items come out, in the same order, with no gap where
    // "unknown" stood.
    EXPECT_EQ(identifiers(), (std::vector<std::string> { "plain", "com.apple.hitoolbox.toolbar.separator", "view one",
                                 "com.apple.hitoolbox.toolbar.flexiblespace", "handled" }))
        << "an identifier the delegate makes no item for is left out";
    // The delegate would make an ordinary item for this identifier if it were asked, so the
    // separator attribute shows the toolbar supplied its own.
    OptionBits attrs = 0;
    HIToolbarItemGetAttributes(HIToolbarGetItemAtIndex(toolbar, 1), &attrs);
    EXPECT_TRUE(attrs & kHIToolbarItemIsSeparator);
    // The allowed list is a separate question from the defaults: the delegate answers it with
    // "extra" alone.
    CFArrayRef allowed = lv::toolbar_copy_allowed_identifiers(toolbar);
    ASSERT_EQ(CFArrayGetCount(allowed), 1);
    EXPECT_EQ(text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(allowed, 0))), "extra");
    CFRelease(allowed);
    HIToolbarItemRef none = nullptr;
    EXPECT_EQ(HIToolbarCreateItemWithIdentifier(toolbar, CFSTR("unknown"), nullptr, &none), errUnknownControl);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Toolbars, TheShownStripKeepsTheWindowsTopAndPushesTheContentDown)
{
    Rect before {};
    GetWindowBounds(window, kWindowStructureRgn, &before);
    attach_and_show();
    Rect structure {}, content {};
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(structure.top, before.top);
    // The strip is 56 high, so the content's top goes from 100 to 156. The next check shows it is
    // moved, not squeezed: it is still 200 high.
    EXPECT_EQ(content.top, kContent.top + 56);
    EXPECT_EQ(content.bottom - content.top, kContent.bottom - kContent.top);
    EXPECT_TRUE(IsWindowToolbarVisible(window));
    ShowHideWindowToolbar(window, false, false);
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(structure.top, before.top);
    // Hiding undoes the shift exactly, back to 100, while the structure's top has not moved in
    // either direction.
    EXPECT_EQ(content.top, kContent.top);
}

TEST_F(Toolbars, ItemsAreAskedOnceForAViewWhichSitsInTheStripAndTheFlexibleSpaceTakesTheRest)
{
    attach_and_show();
    // The resize forces a second layout; the counts of 1 below show that the items are not asked
    // again, whether they gave a view or declined.
    SizeWindow(window, 500, 200, false);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "view? view one"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "view? plain"), 1);
    HIToolbarItemRef withView = HIToolbarGetItemAtIndex(toolbar, 2);
    HIViewRef view = HIToolbarItemGetView(withView);
    ASSERT_NE(view, nullptr);
    // The view was created with no window, so an owner here proves the toolbar placed it.
    EXPECT_EQ(GetControlOwner(view), window);
    HIRect last {}, flexible {};
    ASSERT_TRUE(lv::toolbar_item_cell(HIToolbarGetItemAtIndex(toolbar, 4), &last));
    ASSERT_TRUE(lv::toolbar_item_cell(HIToolbarGetItemAtIndex(toolbar, 3), &flexible));
    // A 6 pixel margin stays at the right, so in a 500 wide window the last cell ends at 494.
    EXPECT_NEAR(last.origin.x + last.size.width, 500 - 6, 0.5) << "the flexible space pushes the last item right";
    EXPECT_GT(flexible.size.width, 100);
    EXPECT_LT(last.origin.y, 0) << "the strip lies above the content";
}

// A view of the strip that asks to be drawn again is drawn again (a button showing a
// palette open or closed): the strip lies above the content, outside the update region.
TEST_F(Toolbars, AStripViewAskingToBeDrawnAgainIsDrawn)
{
    // Paint counts come from a real host window, so the test cannot go on without one.
    ASSERT_TRUE(lv::host_available());
    attach_and_show();
    HIViewRef view = HIToolbarItemGetView(HIToolbarGetItemAtIndex(toolbar, 2));
    ASSERT_NE(view, nullptr);
    lv::input::end_script();
    // Lets the first paints finish before the count is taken, so that a later rise comes from the
    // request under test.
    RunCurrentEventLoop(0.1);
    const unsigned long before = lv::host_window_paint_count(window);
    HIViewSetNeedsDisplay(view, true);
    RunCurrentEventLoop(0.1);
    EXPECT_GT(lv::host_window_paint_count(window), before);
    // A small part of the view must cause a paint just as the whole view does.
    const HIRect part = HIRectMake(0, 0, 4, 4);
    const unsigned long again = lv::host_window_paint_count(window);
    HIViewSetNeedsDisplayInRect(view, &part, true);
    RunCurrentEventLoop(0.1);
    EXPECT_GT(lv::host_window_paint_count(window), again);
    // Restores the scripted state that TearDown ends.
    lv::input::begin_script();
}

TEST_F(Toolbars, ClicksPerformTheItemsActionThenSendTheirCommandWhenNotTaken)
{
    attach_and_show();
    struct Case {
        CFIndex index;
        bool disabled;
        std::vector<std::string> log;
    } cases[] = {
        { 0, false, { "perform plain", "command icmd" } },
        { 4, false, { "perform handled" } },
        { 0, true, {} },
        { 2, false, { "command vcmd" } },  // a custom view takes its own click
    };
    for (const Case& c : cases) {
        HIToolbarItemRef item = HIToolbarGetItemAtIndex(toolbar, c.index);
        HIToolbarItemSetEnabled(item, !c.disabled);
        // Cleared after the enabled state is set and just before the click, so the log holds what
        // the click caused and nothing earlier.
        g_log.clear();
        click(global_centre_of(item));
        EXPECT_EQ(g_log, c.log) << "item " << c.index;
        // The cases share one toolbar, so an item disabled by one is enabled again for the next.
        HIToolbarItemSetEnabled(item, true);
    }
}

TEST_F(Toolbars, ATextDroppedOnTheStripBecomesTheDelegatesItem)
{
    attach_and_show();
    lv::DropItem item;
    item.flavors.push_back({ FOUR_CHAR_CODE("TEXT"), "https://example.org/" });
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // Twenty pixels above the content falls inside the 56 pixel strip.
    const Point onStrip { SInt16(content.top - 20), SInt16(content.left + 300) };
    EXPECT_EQ(lv::deliver_drop(window, onStrip, { item }, 0), noErr);
    // The new item goes to the end of the strip, after the default items.
    EXPECT_EQ(identifiers().back(), "dropped https://example.org/");
    lv::DropItem picture;
    picture.flavors.push_back({ FOUR_CHAR_CODE("PICT"), "x" });
    // Same place, but the delegate finds no TEXT flavor in this drag and makes no item.
    EXPECT_EQ(lv::deliver_drop(window, onStrip, { picture }, 0), dragNotAcceptedErr);
}

TEST_F(Toolbars, ItemsGoWhenRemovedOrWithTheirToolbarAndTheWindowLetsGoOfItsToolbar)
{
    attach_and_show();
    g_log.clear();
    // The toolbar held the only reference, so removal destroys the item at once.
    ASSERT_EQ(HIToolbarRemoveItemAtIndex(toolbar, 0), noErr);
    EXPECT_EQ(g_log, (std::vector<std::string> { "destruct plain" }));
    // Removing item 0 moved the rest down by one, so index 1 is now "view one", which had been at
    // 2.
    HIToolbarItemRef kept = HIToolbarGetItemAtIndex(toolbar, 1);
    CFRetain(kept);
    // The window gives up its hold on the toolbar, while the fixture's own reference keeps the
    // toolbar valid for the release below.
    DisposeWindow(window);
    window = nullptr;
    g_log.clear();
    CFRelease(toolbar);
    toolbar = nullptr;
    // The spacers go as well but are not of the test subclass, so they log nothing; "view one"
    // survives on the extra reference.
    EXPECT_EQ(g_log, (std::vector<std::string> { "destruct handled" })) << "the item the toolbar alone held";
    g_log.clear();
    CFRelease(kept);
    EXPECT_EQ(g_log, (std::vector<std::string> { "destruct view one" }));
}

std::vector<UInt8> png_file_bytes()
{
    // A 2 x 1 PNG: one opaque red and one opaque blue pixel.
    static const UInt8 kPng[] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF4, 0x22, 0x7F,
        0x8A, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x42, 0xFF,
        0x01, 0x0F, 0xF9, 0x03, 0xFD, 0x85, 0x11, 0x99, 0x76, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
        0x42, 0x60, 0x82 };
    return std::vector<UInt8>(std::begin(kPng), std::end(kPng));
}

// Wraps the data as a one-element icon file: a four-character type, a big-endian length and the
// payload, behind a file header of the same shape. Both lengths include their own 8 header bytes,
// so a 40 byte payload gives an element length of 48 and a file length of 56.
std::vector<UInt8> icns_around(const std::vector<UInt8>& png, const char* type)
{
    std::vector<UInt8> element = { UInt8(type[0]), UInt8(type[1]), UInt8(type[2]), UInt8(type[3]) };
    const UInt32 length = UInt32(png.size() + 8);
    for (int shift : { 24, 16, 8, 0 })
        element.push_back(UInt8(length >> shift));
    element.insert(element.end(), png.begin(), png.end());
    std::vector<UInt8> file = { 'i', 'c', 'n', 's' };
    const UInt32 total = UInt32(element.size() + 8);
    for (int shift : { 24, 16, 8, 0 })
        file.push_back(UInt8(total >> shift));
    file.insert(file.end(), element.begin(), element.end());
    return file;
}

TEST(ToolbarIcons, IconFilesGiveTheirPngImageAndDamagedOnesNone)
{
    const std::vector<UInt8> png = png_file_bytes();
    std::vector<UInt8> truncated = icns_around(png, "ic07");
    // Cuts the end of the payload while both length fields still state the full size.
    truncated.resize(truncated.size() - 20);
    std::vector<UInt8> lying = icns_around(png, "ic07");
    // Offset 12 is past the 8 byte file header and the 4 byte type, so it is the high byte of the
    // element's length.
    lying[12] = 0x7F;  // an element longer than the file
    struct Case {
        const char* what;
        std::vector<UInt8> bytes;
        bool image;
    } cases[] = {
        { "a PNG file", png, true },
        { "an icns file holding a PNG", icns_around(png, "ic07"), true },
        { "an icns element without PNG data", icns_around(std::vector<UInt8>(40, 7), "is32"), false },
        { "a truncated icns file", truncated, false },
        { "an element longer than the file", lying, false },
        { "no icon at all", std::vector<UInt8>(64, 0), false },
    };
    for (const Case& c : cases) {
        CGImageRef image = lv::icon_image_from_file_bytes(c.bytes);
        EXPECT_EQ(image != nullptr, c.image) << c.what;
        if (image) {
            // The width shows that the embedded picture itself was decoded, not merely that
            // something came back.
            EXPECT_EQ(CGImageGetWidth(image), 2u) << c.what;
            CGImageRelease(image);
        }
    }
}

TEST(ToolbarIcons, SystemIconsExistAndFilesRegisterUnderCreatorAndType)
{
    IconRef favourites = nullptr;
    ASSERT_EQ(GetIconRef(kOnSystemDisk, kSystemIconsCreator, kToolbarFavoritesIcon, &favourites), noErr);
    EXPECT_NE(lv::icon_image(favourites), nullptr);
    ReleaseIconRef(favourites);
    IconRef missing = nullptr;
    // Looked up before anything is registered under "test"; the type also differs from the one
    // registered below.
    EXPECT_EQ(GetIconRef(kOnSystemDisk, FOUR_CHAR_CODE("test"), FOUR_CHAR_CODE("none"), &missing), noSuchIconErr);
    const std::string path = (std::filesystem::temp_directory_path() / "lv-toolbar-icon.icns").string();
    {
        const std::vector<UInt8> bytes = icns_around(png_file_bytes(), "ic07");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before it is opened by path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
    IconRef registered = nullptr;
    ASSERT_EQ(RegisterIconRefFromFSRef(FOUR_CHAR_CODE("test"), FOUR_CHAR_CODE("icon"), &ref, &registered), noErr);
    IconRef found = nullptr;
    ASSERT_EQ(GetIconRef(kOnSystemDisk, FOUR_CHAR_CODE("test"), FOUR_CHAR_CODE("icon"), &found), noErr);
    // A lookup by creator and type returns the registered icon itself, not a second one made from
    // the file.
    EXPECT_EQ(found, registered);
    // The lookup and the registration each gave a reference, so each is released before the entry
    // is withdrawn.
    ReleaseIconRef(found);
    ReleaseIconRef(registered);
    EXPECT_EQ(UnregisterIconRef(FOUR_CHAR_CODE("test"), FOUR_CHAR_CODE("icon")), noErr);
    std::remove(path.c_str());
}

TEST_F(Toolbars, TheStripShowsAnItemsIconInItsCell)
{
    attach_and_show();
    HIToolbarItemRef plain = HIToolbarGetItemAtIndex(toolbar, 0);
    IconRef icon = nullptr;
    ASSERT_EQ(GetIconRef(kOnSystemDisk, kSystemIconsCreator, kGenericURLIcon, &icon), noErr);
    HIToolbarItemSetIconRef(plain, icon);
    // The item holds on to the icon it was given, so this reference can go before the strip is
    // drawn.
    ReleaseIconRef(icon);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_toolbar_pixels(window, pixels, width, height));
    EXPECT_EQ(height, 56);
    HIRect cell {};
    lv::toolbar_item_cell(plain, &cell);
    // The strip and the content share a left edge, so the cell's x serves as a pixel column; row
    // 20 of the 56 passes through the icon.
    const int x = int(cell.origin.x + cell.size.width / 2), y = 4 + 16;
    const UInt32 centre = pixels[std::size_t(y * width + x)];
    // The low byte of a pixel is blue and bits 16 to 23 are red.
    EXPECT_GT(centre & 0xFF, (centre >> 16) & 0xFF) << "the globe's blue at the icon's centre";
    // Same row, third pixel from the right edge, where no item reaches; equal red and blue mean a
    // neutral grey.
    const UInt32 background = pixels[std::size_t(y * width + width - 3)];
    EXPECT_EQ((background >> 16) & 0xFF, background & 0xFF) << "grey strip beside the items";
}

}
