// Network service discovery in the CFNetServices form: browsing for services of a type,
// resolving a found service to its addresses, and registering a service of our own, over
// DNS-SD (Avahi's compatibility library, opened at the first call: start-up never loads
// it). Browsers and services are CF objects (CFRelease frees them). Their callbacks run
// from CFRunLoopRunInMode on the thread that scheduled them: the caller's waits run the
// run loop. Without the Avahi daemon every search, resolve and registration fails with a
// DNS-SD error in the CFStreamError (domain kCFStreamErrorDomainNetServices).
#pragma once

#include "platform/cf/CFArray.h"
#include "platform/cf/CFData.h"
#include "platform/cf/CFString.h"

struct __CFNetService;
using CFNetServiceRef = __CFNetService*;
struct __CFNetServiceBrowser;
using CFNetServiceBrowserRef = __CFNetServiceBrowser*;
struct __CFRunLoop;
using CFRunLoopRef = __CFRunLoop*;
using CFTimeInterval = double;

struct CFStreamError {
    CFIndex domain;
    SInt32 error;
};

enum : CFIndex { kCFStreamErrorDomainNetServices = 10 };

enum : SInt32 {
    kCFNetServicesErrorUnknown = -72000,
    kCFNetServicesErrorCollision = -72001,
    kCFNetServicesErrorNotFound = -72002,
    kCFNetServicesErrorInProgress = -72003,
    kCFNetServicesErrorBadArgument = -72004,
    kCFNetServicesErrorCancel = -72005,
    kCFNetServicesErrorInvalid = -72006,
    kCFNetServicesErrorTimeout = -72007,
    // DNS-SD's own: no daemon answered (Avahi's compatibility library reports "unknown").
    kDNSServiceErrUnknown = -65537,
    kDNSServiceErrServiceNotRunning = -65563,
};

enum : CFOptionFlags {
    kCFNetServiceFlagMoreComing = 1,
    kCFNetServiceFlagIsDomain = 2,
    kCFNetServiceFlagIsDefault = 4,
    kCFNetServiceFlagRemove = 8,
};

struct CFNetServiceClientContext {
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
};

using CFNetServiceBrowserClientCallBack = void (*)(CFNetServiceBrowserRef browser, CFOptionFlags flags,
                                                   CFTypeRef domainOrService, CFStreamError* error, void* info);
using CFNetServiceClientCallBack = void (*)(CFNetServiceRef service, CFStreamError* error, void* info);

CFRunLoopRef CFRunLoopGetCurrent();
extern const CFStringRef kCFRunLoopCommonModes;
extern const CFStringRef kCFRunLoopDefaultMode;
enum : SInt32 {
    kCFRunLoopRunFinished = 1,
    kCFRunLoopRunStopped = 2,
    kCFRunLoopRunTimedOut = 3,
    kCFRunLoopRunHandledSource = 4,
};
// Waits up to `seconds` for the scheduled browsers and services and runs their callbacks.
SInt32 CFRunLoopRunInMode(CFStringRef mode, CFTimeInterval seconds, Boolean returnAfterSourceHandled);

CFNetServiceBrowserRef CFNetServiceBrowserCreate(CFAllocatorRef alloc, CFNetServiceBrowserClientCallBack clientCB,
                                                 CFNetServiceClientContext* clientContext);
void CFNetServiceBrowserScheduleWithRunLoop(CFNetServiceBrowserRef browser, CFRunLoopRef runLoop, CFStringRef mode);
void CFNetServiceBrowserUnscheduleFromRunLoop(CFNetServiceBrowserRef browser, CFRunLoopRef runLoop, CFStringRef mode);
Boolean CFNetServiceBrowserSearchForServices(CFNetServiceBrowserRef browser, CFStringRef domain,
                                             CFStringRef serviceType, CFStreamError* error);
void CFNetServiceBrowserStopSearch(CFNetServiceBrowserRef browser, CFStreamError* error);
void CFNetServiceBrowserInvalidate(CFNetServiceBrowserRef browser);

CFNetServiceRef CFNetServiceCreate(CFAllocatorRef alloc, CFStringRef domain, CFStringRef serviceType, CFStringRef name,
                                   SInt32 port);
Boolean CFNetServiceSetClient(CFNetServiceRef service, CFNetServiceClientCallBack clientCB,
                              CFNetServiceClientContext* clientContext);
void CFNetServiceScheduleWithRunLoop(CFNetServiceRef service, CFRunLoopRef runLoop, CFStringRef mode);
void CFNetServiceUnscheduleFromRunLoop(CFNetServiceRef service, CFRunLoopRef runLoop, CFStringRef mode);
Boolean CFNetServiceRegister(CFNetServiceRef service, CFStreamError* error);
Boolean CFNetServiceResolve(CFNetServiceRef service, CFStreamError* error);
void CFNetServiceCancel(CFNetServiceRef service);
CFStringRef CFNetServiceGetName(CFNetServiceRef service);
CFStringRef CFNetServiceGetType(CFNetServiceRef service);
// The resolved addresses as CFData of socket addresses (borrowed); null before a resolve.
CFArrayRef CFNetServiceGetAddressing(CFNetServiceRef service);
// The resolved text record (borrowed); null when there is none.
CFDataRef CFNetServiceGetProtocolSpecificInfo(CFNetServiceRef service);

namespace lv {
// The number of browsers and services scheduled on the run loop (tests).
std::size_t net_services_scheduled();
}
