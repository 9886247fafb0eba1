// The network service browse test: browses the local network for services of the type
// "_myservice._udp.", resolves each one found and prints its IPv4 address and port, and,
// step by step at the key "c", registers a service of its own named "TestString" and
// unregisters it again; "q" ends it at any step. The messages go to the test's own window
// (View > Developer > Network Browse Test), which stays open with them once the test is
// over, or to standard error when the test runs without it. Without the Avahi daemon the browse fails at once and the
// window says so.
#pragma once

#include "platform/cf/CFNetServices.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <functional>
#include <string>
#include <vector>

struct ServiceBrowseState {
    CFNetServiceBrowserRef browser = nullptr;
    CFNetServiceRef resolving = nullptr;
    CFNetServiceRef registered = nullptr;
    CFStringRef type = nullptr, name = nullptr;
    UInt16 port = 0;
    bool quit = false, proceed = false, browsing = false, isRegistered = false;
    std::vector<std::string> log; // every message, one a line
    ControlRef pane = nullptr; // paints the messages in the test's window, while it is open
    // Where the waits get their events; the event loop's WaitNextEvent unless a test sets
    // another. Answers whether an event came.
    std::function<bool(EventRecord*, UInt32 sleep)> nextEvent;
};
extern ServiceBrowseState gServiceBrowse;

// Runs the whole test and returns when it is over.
void RunServiceBrowseTest();
void TestBrowserCallback(CFNetServiceBrowserRef browser, CFOptionFlags flags, CFTypeRef domainOrService,
                         CFStreamError* error, void* info);
void TestResolveCallback(CFNetServiceRef service, CFStreamError* error, void* info);
void TestRegisterCallback(CFNetServiceRef service, CFStreamError* error, void* info);
// The waits' key rule: "q" or "Q" sets quit, "c" or "C" sets continue.
void TestKeyFilter(const EventRecord* event);
// Opens the window that shows the messages, then runs the test; an open window, which
// keeps the messages of its run, is only brought to the front.
void OpenServiceBrowseTest();
// The test's window while it is open.
WindowRef ServiceBrowseWindow();
