// The network service browse test.
#include "opengl/demos/ServiceBrowseTest.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/LoneWindow.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Sound.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Runs an interactive test that browses for one service type, registers a service of that type,
// and unregisters it again, waiting for a key between the stages. RunServiceBrowseTest does not
// return until the test ends: its loops call wait_once, which gives the run loop a turn, so the
// network callbacks run in between, and then takes one event. Callbacks, key handling and loops
// communicate through gServiceBrowse, above all its quit and proceed flags. Messages are collected
// in its log, which the window's pane paints.
ServiceBrowseState gServiceBrowse;

namespace {

void release(CFTypeRef& ref)
{
    if (ref)
        CFRelease(ref);
    ref = nullptr;
}

// Gives up the reference and nulls the caller's pointer, so a second call does nothing. The client
// is removed before the cancel so that no callback reaches the test for a service it is dropping.
// Callers pass cancel as false when the register or resolve call failed and there is nothing to
// cancel.
void end_service(CFNetServiceRef& service, bool cancel)
{
    if (!service)
        return;
    CFNetServiceUnscheduleFromRunLoop(service, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    CFNetServiceSetClient(service, nullptr, nullptr);
    if (cancel)
        CFNetServiceCancel(service);
    CFRelease(service);
    service = nullptr;
}

void end_browser()
{
    ServiceBrowseState& s = gServiceBrowse;
    if (!s.browser)
        return;
    CFNetServiceBrowserUnscheduleFromRunLoop(s.browser, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    CFNetServiceBrowserInvalidate(s.browser);
    CFRelease(s.browser);
    s.browser = nullptr;
}

void reset_service_browse()
{
    ServiceBrowseState& s = gServiceBrowse;
    // The network objects and strings have to be released before the state is overwritten below,
    // which would lose the pointers to them.
    end_service(s.resolving, true);
    end_service(s.registered, true);
    end_browser();
    // The copies are there because release needs a CFTypeRef it can bind to; the fields themselves
    // are cleared by the assignment that follows.
    CFTypeRef type = s.type, name = s.name;
    release(type);
    release(name);
    s = ServiceBrowseState{};
}

const lv::RegisterReset g_reset_service_browse("network browse test", 893, reset_service_browse);

// The window is gone: its pane with it, and a test still running ends as "q" ends it.
void forget_window_parts()
{
    gServiceBrowse.pane = nullptr;
    gServiceBrowse.quit = true;
}

constinit lv::LoneWindow g_window{ forget_window_parts };

void draw_log()
{
    ServiceBrowseState& s = gServiceBrowse;
    const WindowRef window = g_window.window();
    if (!window)
        return;
    StSaveGWorld saved(GetWindowPort(window));
    Rect r;
    GetPortBounds(GetWindowPort(window), &r);
    BackColor(whiteColor);
    ForeColor(blackColor);
    EraseRect(&r);
    TextFont(kFontIDMonaco);
    TextSize(10);
    TextFace(normal);
    // The latest lines that fit, oldest at the top.
    const int lineHeight = 13;
    // A port 400 high fits (400 - 8) / 13 = 30 lines, so with 45 in the log drawing starts at
    // index 15. The lower bound of 1 keeps a line even in a very small port.
    const std::size_t fit = std::size_t(std::max(1, (r.bottom - r.top - 8) / lineHeight));
    const std::size_t first = s.log.size() > fit ? s.log.size() - fit : 0;
    // MoveTo sets the text's baseline, so the first line sits 10 below a margin of 4.
    int y = r.top + 4 + 10;
    for (std::size_t i = first; i < s.log.size(); ++i, y += lineHeight) {
        MoveTo(SInt16(r.left + 8), SInt16(y));
        const std::string& line = s.log[i];
        DrawText(line.data(), 0, SInt16(std::min<std::size_t>(line.size(), 200)));
    }
}

// The messages are painted by the window's pane: a message asks for a new painting.
void show_log()
{
    if (gServiceBrowse.pane)
        HIViewSetNeedsDisplay(gServiceBrowse.pane, true);
}

OSStatus pane_handler(EventHandlerCallRef, EventRef, void*)
{
    draw_log();
    return noErr;
}

// One message to standard error and to the window: each line of it a line of the log.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    // Messages longer than 511 characters are cut off here.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // Hosted in its window (the console the original opened for watching), the window
    // shows the messages; run without one they go to standard error.
    if (!g_window.window())
        std::fputs(buffer, stderr);
    std::string text = buffer;
    std::size_t start = 0;
    // A closing newline adds no empty entry, so "a\nb\n" gives two lines; an empty line inside the
    // text is kept.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        gServiceBrowse.log.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    show_log();
}

// A failure no daemon answered: said plainly, beside the numbers.
void explain(SInt32 error)
{
    if (error == kDNSServiceErrUnknown || error == kDNSServiceErrServiceNotRunning)
        say("The network service daemon (avahi-daemon) could not be reached: is it installed and running?\n");
}

// The zero timeout makes the run loop turn a poll that does not block. The network objects are
// scheduled in the common modes, which include the default mode run here. A nextEvent function set
// in the state takes the place of WaitNextEvent.
bool next_event(EventRecord* event, UInt32 sleep)
{
    ServiceBrowseState& s = gServiceBrowse;
    // The run loop's turn: the browser's and the services' callbacks.
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
    if (s.nextEvent)
        return s.nextEvent(event, sleep);
    return WaitNextEvent(everyEvent, event, sleep, nullptr);
}

void wait_once(UInt32 sleep)
{
    EventRecord event{};
    if (!next_event(&event, sleep))
        return;
    const WindowRef window = g_window.window();
    if (event.what == updateEvt && window && lv::window_from_event_message(event.message) == window) {
        // The empty update pair clears the update region, without which the same event would keep
        // coming back; the painting itself is left to the pane.
        BeginUpdate(window);
        EndUpdate(window);
        show_log();
        return;
    }
    // The window's close box ends the test as "q" does.
    if (!window)
        gServiceBrowse.quit = true;
    TestKeyFilter(&event);
}

// Returns 0 when the search has started, otherwise an error code. Only success sets browsing, and
// a failure leaves the browser null, so the clean-up at the end of the test has nothing to stop.
SInt32 start_browsing()
{
    ServiceBrowseState& s = gServiceBrowse;
    // The context stays zeroed, with no info pointer, because the callbacks reach their data
    // through gServiceBrowse.
    CFNetServiceClientContext context{};
    s.browser = CFNetServiceBrowserCreate(kCFAllocatorDefault, TestBrowserCallback, &context);
    if (!s.browser)
        return -108; // memFullErr
    CFNetServiceBrowserScheduleWithRunLoop(s.browser, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    CFStreamError error{};
    if (CFNetServiceBrowserSearchForServices(s.browser, CFSTR(""), s.type, &error)) {
        s.browsing = true;
        return 0;
    }
    CFNetServiceBrowserUnscheduleFromRunLoop(s.browser, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    CFRelease(s.browser);
    s.browser = nullptr;
    say("CFNetServiceBrowserSearchForServices returned (domain = %d, error = %ld)\n", int(error.domain),
        long(error.error));
    explain(error.error);
    return error.error;
}

// Sets quit on any failure, which makes the loops in RunServiceBrowseTest fall through to the
// clean-up.
void start_registering()
{
    ServiceBrowseState& s = gServiceBrowse;
    s.registered = CFNetServiceCreate(kCFAllocatorDefault, CFSTR(""), s.type, s.name, s.port);
    CFStreamError error{};
    s.isRegistered = false;
    if (s.registered) {
        CFNetServiceClientContext context{};
        // With a client set, registering is asynchronous: a true result below means only that it
        // has started, and a name collision is reported later to TestRegisterCallback.
        CFNetServiceSetClient(s.registered, TestRegisterCallback, &context);
        CFNetServiceScheduleWithRunLoop(s.registered, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
        s.isRegistered = CFNetServiceRegister(s.registered, &error);
        if (!s.isRegistered) {
            say("CFNetServiceRegister returned false\n");
            end_service(s.registered, false);
            say("CFNetServiceRegister returned (domain = %d, error = %ld)\n", int(error.domain), long(error.error));
            explain(error.error);
        } else {
            say("CFNetServiceRegister returned true\n");
        }
    }
    if (!s.isRegistered) {
        say("StartMyRegisterService failed\n");
        s.quit = true;
    }
}

}

// Only sets flags, which the loops of RunServiceBrowseTest act on at their next check. Held keys
// count too, and a null event is ignored.
void TestKeyFilter(const EventRecord* event)
{
    if (!event || (event->what != keyDown && event->what != autoKey))
        return;
    const char key = char(event->message & charCodeMask);
    if (key == 'q' || key == 'Q')
        gServiceBrowse.quit = true;
    else if (key == 'c' || key == 'C')
        gServiceBrowse.proceed = true;
}

void TestBrowserCallback(CFNetServiceBrowserRef, CFOptionFlags flags, CFTypeRef domainOrService, CFStreamError*, void*)
{
    ServiceBrowseState& s = gServiceBrowse;
    if ((flags & kCFNetServiceFlagIsDomain) || !domainOrService)
        return;
    auto service = static_cast<CFNetServiceRef>(const_cast<void*>(domainOrService));
    char name[64];
    // A name that does not fit in 63 characters or cannot be written in MacRoman is skipped
    // without a message, whether the service came or went.
    if (!CFStringGetCString(CFNetServiceGetName(service), name, sizeof name, kCFStringEncodingMacRoman))
        return;
    if (flags & kCFNetServiceFlagRemove) {
        say("%s service disappeared\n", name);
        return;
    }
    say("%s service has just appeared\n", name);
    // One resolve runs at a time, so a newly found service replaces the one still being resolved.
    if (s.resolving) {
        say("Resolve canceled\n");
        end_service(s.resolving, true);
    }
    // The test makes a service object of its own from the name, one that it can schedule, cancel
    // and release through end_service without touching the browser's.
    s.resolving = CFNetServiceCreate(kCFAllocatorDefault, CFSTR(""), s.type, CFNetServiceGetName(service), 0);
    if (!s.resolving)
        return;
    CFNetServiceClientContext context{};
    CFNetServiceSetClient(s.resolving, TestResolveCallback, &context);
    CFNetServiceScheduleWithRunLoop(s.resolving, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    CFStreamError error{};
    if (!CFNetServiceResolve(s.resolving, &error)) {
        end_service(s.resolving, false);
        say("CFNetServiceResolve returned (domain = %d, error = %ld)\n", int(error.domain), long(error.error));
    }
}

void TestResolveCallback(CFNetServiceRef service, CFStreamError*, void*)
{
    ServiceBrowseState& s = gServiceBrowse;
    CFArrayRef addresses = CFNetServiceGetAddressing(service);
    if (addresses && CFArrayGetCount(addresses) > 0) {
        auto data = static_cast<CFDataRef>(CFArrayGetValueAtIndex(addresses, 0));
        // An IPv4 socket address: family, port, then the four bytes of the address.
        if (data && CFDataGetLength(data) >= 8) {
            const UInt8* b = CFDataGetBytePtr(data);
            // The port is stored high byte first: bytes 31 and 144 give 31 * 256 + 144 = 8080. The
            // length check above covers the highest index read, 7.
            say("Resolved service to %d.%d.%d.%d:%d\n", b[4], b[5], b[6], b[7], (b[2] << 8) | b[3]);
        }
    } else {
        say("The service has no IPv4 address\n");
    }
    if (CFStringCompare(CFNetServiceGetType(service), s.type, 0) == kCFCompareEqualTo)
        if (CFDataRef text = CFNetServiceGetProtocolSpecificInfo(service))
            CFShow(text);
    // The first answer ends the resolve. This has to come last, because it may release the very
    // service passed in; the comparison leaves a newer resolve alone.
    if (service == s.resolving)
        end_service(s.resolving, true);
}

void TestRegisterCallback(CFNetServiceRef, CFStreamError* error, void*)
{
    if (error && error->domain == kCFStreamErrorDomainNetServices && error->error == kCFNetServicesErrorCollision)
        say("kCFNetServicesErrorCollision occured\n");
}

// Goes through three waits: for the key to register, for the key to unregister, and for the key to
// finish. Setting quit at any point skips the remaining waits but still reaches the clean-up at
// the end.
void RunServiceBrowseTest()
{
    ServiceBrowseState& s = gServiceBrowse;
    // The console log the original opened for watching is this test's own window.
    s.quit = s.proceed = s.browsing = s.isRegistered = false;
    // The two strings are created once and kept for later runs; reset_service_browse releases
    // them.
    if (!s.name)
        s.name = CFStringCreateWithCString(nullptr, "TestString", kCFStringEncodingMacRoman);
    if (!s.type)
        s.type = CFStringCreateWithCString(nullptr, "_myservice._udp.", kCFStringEncodingMacRoman);
    if (const SInt32 status = start_browsing()) {
        say("MyStartBrowsing returned error %d\n", int(status));
        s.quit = true;
    }
    if (!s.quit)
        say("The browser is running looking for our Service Type \nPress 'q' to quit\nPress 'c' to continue with this "
            "test\n");
    while (!s.quit) {
        if (s.proceed) {
            start_registering();
            if (!s.quit) {
                say("Test service registered successfully\nPress 'q' to quit \npress 'c' to continue \n");
                // Without this the next loop would take the same key press as its own and
                // unregister at once.
                s.proceed = false;
            }
            break;
        }
        // The sleep is in ticks of a sixtieth of a second, so 15 lets about a quarter of a second
        // pass without an event before the flags are checked again.
        wait_once(15);
    }
    while (!s.quit) {
        if (s.proceed) {
            say("Now unregistering our entity\n");
            if (s.isRegistered)
                end_service(s.registered, true);
            if (!s.quit) {
                say("Test service unregistered successfully\nPress 'q' to quit \npress 'c' to continue \n");
                s.proceed = false;
            }
            break;
        }
        wait_once(1);
    }
    while (!s.quit && !s.proceed)
        wait_once(1);
    if (s.browsing) {
        say("Stopping the browser\n");
        CFStreamError error{};
        // The search is stopped while the browser is still valid; end_browser then invalidates and
        // releases it.
        CFNetServiceBrowserStopSearch(s.browser, &error);
        end_browser();
        s.browsing = false;
    }
    // A service still registered when the test ends is unregistered with it: nothing of
    // the test stays on the network.
    end_service(s.resolving, true);
    end_service(s.registered, true);
    say("The test is over.\n");
}

namespace {

WindowRef build_window()
{
    const Rect bounds = { 160, 660, 160 + 400, 660 + 560 };
    const WindowRef window = lv::LoneWindow::make(
        kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
        bounds, "Network Browse Test");
    if (!window)
        return nullptr;
    ServiceBrowseState& s = gServiceBrowse;
    // The pane's rectangle is relative to the window, so it starts at 0, 0 and takes only the
    // size, 400 high and 560 wide.
    const Rect content = { 0, 0, SInt16(bounds.bottom - bounds.top), SInt16(bounds.right - bounds.left) };
    if (CreateUserPaneControl(window, &content, 0, &s.pane) == noErr && s.pane) {
        static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(s.pane, NewEventHandlerUPP(pane_handler), 1, &kDraw, nullptr, nullptr);
    }
    return window;
}

}

void OpenServiceBrowseTest()
{
    // Has to be read before show, which may create the window. If the window already stood, the
    // call ends after show, so no second run starts over the shared state.
    const bool fresh = !g_window.window();
    if (!g_window.show(build_window) || !fresh)
        return;
    // The log outlives the window, so lines of an earlier run are dropped before the new one
    // writes its own.
    gServiceBrowse.log.clear();
    RunServiceBrowseTest();
}

WindowRef ServiceBrowseWindow() { return g_window.window(); }
