// Network service discovery over DNS-SD, opened at the first call.
#include "platform/cf/CFNetServices.h"

#include "platform/cf/CFObject_p.h"
#include "platform/files/LoadableLibrary.h"

#include <dns_sd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Browses for, resolves and registers network services through a DNS-SD library loaded at run
// time. Starting an operation stores a DNSServiceRef in the browser or service, and scheduling
// puts that object on one process-wide list. CFRunLoopRunInMode polls the sockets of the listed
// objects and lets the library process what arrived; the library then calls the reply functions
// here, which translate the result and call the client's callback. An object therefore has to be
// both started and scheduled, and the loop run, before its client hears anything.
struct __CFRunLoop {};

namespace {

// The library's functions, typed from its header so that a call with wrong arguments fails to
// compile. Use them only after the library reported itself available; a non-null DNSServiceRef
// implies that, since only a started operation has one.
struct DnsSdCalls {
    decltype(&::DNSServiceBrowse) DNSServiceBrowse;
    decltype(&::DNSServiceResolve) DNSServiceResolve;
    decltype(&::DNSServiceRegister) DNSServiceRegister;
    decltype(&::DNSServiceRefSockFD) DNSServiceRefSockFD;
    decltype(&::DNSServiceProcessResult) DNSServiceProcessResult;
    decltype(&::DNSServiceRefDeallocate) DNSServiceRefDeallocate;
} g_dnssd;

lv::LoadableLibrary& dnssd_library()
{
    // Allocated once and never deleted, so that objects destroyed during program exit can still
    // reach it through end_ref.
    static lv::LoadableLibrary& library = *new lv::LoadableLibrary(
        "dns_sd", LV_SONAME_avahi_compat_libdns_sd,
        { LV_LIBRARY_ENTRY(g_dnssd, DNSServiceBrowse), LV_LIBRARY_ENTRY(g_dnssd, DNSServiceResolve),
          LV_LIBRARY_ENTRY(g_dnssd, DNSServiceRegister), LV_LIBRARY_ENTRY(g_dnssd, DNSServiceRefSockFD),
          LV_LIBRARY_ENTRY(g_dnssd, DNSServiceProcessResult), LV_LIBRARY_ENTRY(g_dnssd, DNSServiceRefDeallocate) });
    return library;
}

// Call this before starting any operation. The final 0 in setenv keeps a value that the
// environment already holds.
bool dnssd_available()
{
    // Avahi's compatibility library warns on standard error at its first use unless told
    // the program knows what it is using.
    setenv("AVAHI_COMPAT_NOWARN", "1", 0);
    return dnssd_library().available();
}

// A null string and a failed conversion both come back empty, so callers cannot tell them from an
// empty string.
std::string utf8(CFStringRef s)
{
    if (!s)
        return {};
    char buffer[1024];
    return CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? std::string(buffer) : std::string();
}

// Also called with code 0 at the start of an operation, which clears an old code from the caller's
// struct. The domain is set even then, so success shows in the code and the return value.
void fail(CFStreamError* error, SInt32 code)
{
    if (error)
        *error = CFStreamError{ kCFStreamErrorDomainNetServices, code };
}

}

struct __CFNetServiceBrowser final : lv::CFObject {
    __CFNetServiceBrowser() : CFObject(lv::CFKind::NetServiceBrowser) {}
    ~__CFNetServiceBrowser() override;
    std::string describe() const override { return "<CFNetServiceBrowser>"; }
    CFNetServiceBrowserClientCallBack callback = nullptr;
    void* info = nullptr;
    // Non-null exactly while a search is running, which is how a second search is refused.
    DNSServiceRef ref = nullptr;
    std::string type;
    // Mirrors membership of the schedule list, so that a browser is listed at most once.
    bool scheduled = false;
    // Never reset: once invalidated, a browser refuses further searches.
    bool invalid = false;
};

// One service, either to be announced or to be looked up. It has a single ref, so registering and
// resolving exclude each other until CFNetServiceCancel ends the running one.
struct __CFNetService final : lv::CFObject {
    __CFNetService() : CFObject(lv::CFKind::NetService) {}
    ~__CFNetService() override;
    std::string describe() const override { return "<CFNetService " + name + "." + type + ">"; }
    std::string domain, type, name;
    // In host byte order; converted when the service is registered.
    SInt32 port = 0;
    CFNetServiceClientCallBack callback = nullptr;
    void* info = nullptr;
    DNSServiceRef ref = nullptr;
    bool scheduled = false;
    // Owned by the service and lent out by the Get calls, so they live as long as it does.
    CFStringRef nameString = nullptr, typeString = nullptr;
    // Null until a resolve first succeeds; then holds one sockaddr_in per CFData.
    CFMutableArrayRef addressing = nullptr;
    CFDataRef text = nullptr;
};

namespace {

// The browsers and services whose sockets the run loop watches.
struct Scheduled {
    // Plain pointers that hold no reference: scheduling does not keep an object alive, and its
    // destructor takes it off the list.
    std::vector<__CFNetServiceBrowser*> browsers;
    std::vector<__CFNetService*> services;
};
Scheduled& schedule_list()
{
    static Scheduled s;
    return s;
}

// Takes the field by reference and nulls it, so a second call does nothing and the owner can start
// a new operation.
void end_ref(DNSServiceRef& ref)
{
    if (ref && dnssd_library().available())
        g_dnssd.DNSServiceRefDeallocate(ref);
    ref = nullptr;
}

void DNSSD_API browse_reply(DNSServiceRef, DNSServiceFlags flags, uint32_t, DNSServiceErrorType errorCode,
                            const char* name, const char* type, const char* domain, void* context)
{
    auto* browser = static_cast<__CFNetServiceBrowser*>(context);
    if (!browser->callback || browser->invalid)
        return;
    CFStreamError error{ 0, 0 };
    // On an error the client gets no service, only the code as the library gave it.
    if (errorCode != kDNSServiceErr_NoError) {
        error = CFStreamError{ kCFStreamErrorDomainNetServices, SInt32(errorCode) };
        browser->callback(browser, 0, nullptr, &error, browser->info);
        return;
    }
    CFStringRef d = CFStringCreateWithCString(nullptr, domain ? domain : "", kCFStringEncodingUTF8);
    CFStringRef t = CFStringCreateWithCString(nullptr, type ? type : "", kCFStringEncodingUTF8);
    CFStringRef n = CFStringCreateWithCString(nullptr, name ? name : "", kCFStringEncodingUTF8);
    // The port is 0 because browsing yields only name, type and domain; the client resolves the
    // service to learn the rest.
    CFNetServiceRef found = CFNetServiceCreate(nullptr, d, t, n, 0);
    CFOptionFlags cfFlags = 0;
    // DNS-SD flags an arrival, while the client's flags mark a removal, so the sense is inverted.
    // Add together with MoreComing gives just MoreComing; no flags at all gives Remove.
    if (!(flags & kDNSServiceFlagsAdd))
        cfFlags |= kCFNetServiceFlagRemove;
    if (flags & kDNSServiceFlagsMoreComing)
        cfFlags |= kCFNetServiceFlagMoreComing;
    browser->callback(browser, cfFlags, found, &error, browser->info);
    // The service is only lent to the callback: a client that wants it afterwards must retain it.
    // Nothing below the callback touches the browser.
    CFRelease(found);
    CFRelease(d);
    CFRelease(t);
    CFRelease(n);
}

void DNSSD_API resolve_reply(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType errorCode, const char*,
                             const char* host, uint16_t port, uint16_t textLength, const unsigned char* text,
                             void* context)
{
    auto* service = static_cast<__CFNetService*>(context);
    CFStreamError error{ 0, 0 };
    if (errorCode == kDNSServiceErr_NoError) {
        // Created at the first success and kept, so later replies append to the same array.
        if (!service->addressing)
            service->addressing = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        // The host's IPv4 addresses, each with the service's port (network order).
        addrinfo hints{};
        hints.ai_family = AF_INET;
        // Naming one socket type makes getaddrinfo list each address once instead of once per
        // type.
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (host && getaddrinfo(host, nullptr, &hints, &found) == 0) {
            for (addrinfo* a = found; a; a = a->ai_next) {
                sockaddr_in address{};
                std::memcpy(&address, a->ai_addr, std::min<std::size_t>(sizeof address, a->ai_addrlen));
                address.sin_port = port;
                CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(&address), sizeof address);
                CFArrayAppendValue(service->addressing, data);
                // The array retained the data (count 2), so this leaves the array as its only
                // owner (count 1).
                CFRelease(data);
            }
            freeaddrinfo(found);
        }
        // The newest text record replaces the previous one; an empty record is stored as null.
        if (service->text)
            CFRelease(service->text);
        service->text = textLength ? CFDataCreate(nullptr, text, textLength) : nullptr;
    } else {
        error = CFStreamError{ kCFStreamErrorDomainNetServices, SInt32(errorCode) };
    }
    // Called after the fields are filled, so that the client can read the addresses and text from
    // inside its callback.
    if (service->callback)
        service->callback(service, &error, service->info);
}

void DNSSD_API register_reply(DNSServiceRef, DNSServiceFlags, DNSServiceErrorType errorCode, const char*, const char*,
                              const char*, void* context)
{
    auto* service = static_cast<__CFNetService*>(context);
    CFStreamError error{ 0, 0 };
    // A name conflict gets the CFNetServices code for it; other errors keep their DNS-SD number.
    if (errorCode == kDNSServiceErr_NameConflict)
        error = CFStreamError{ kCFStreamErrorDomainNetServices, kCFNetServicesErrorCollision };
    else if (errorCode != kDNSServiceErr_NoError)
        error = CFStreamError{ kCFStreamErrorDomainNetServices, SInt32(errorCode) };
    if (service->callback)
        service->callback(service, &error, service->info);
}

}

__CFNetServiceBrowser::~__CFNetServiceBrowser()
{
    // Erasing works whether or not the browser was scheduled, and keeps the run loop from meeting
    // a destroyed object.
    std::erase(schedule_list().browsers, this);
    end_ref(ref);
}

__CFNetService::~__CFNetService()
{
    std::erase(schedule_list().services, this);
    end_ref(ref);
    for (CFTypeRef owned : { CFTypeRef(nameString), CFTypeRef(typeString), CFTypeRef(addressing), CFTypeRef(text) })
        if (owned)
            CFRelease(owned);
}

const CFStringRef kCFRunLoopCommonModes = CFSTR("kCFRunLoopCommonModes");
const CFStringRef kCFRunLoopDefaultMode = CFSTR("kCFRunLoopDefaultMode");

// There is one loop object for all callers and it holds no state; the scheduling calls ignore
// which loop and mode they are given.
CFRunLoopRef CFRunLoopGetCurrent()
{
    static __CFRunLoop loop;
    return &loop;
}

SInt32 CFRunLoopRunInMode(CFStringRef, CFTimeInterval seconds, Boolean returnAfterSourceHandled)
{
    // Each pass looks at the sockets of what is scheduled now: a callback may schedule or
    // release others.
    std::vector<pollfd> fds;
    // Runs parallel to fds: owners[i] is the object whose socket is fds[i].
    std::vector<CFTypeRef> owners;
    for (__CFNetServiceBrowser* b : schedule_list().browsers)
        if (b->ref) {
            fds.push_back({ g_dnssd.DNSServiceRefSockFD(b->ref), POLLIN, 0 });
            owners.push_back(b);
        }
    for (__CFNetService* s : schedule_list().services)
        if (s->ref) {
            fds.push_back({ g_dnssd.DNSServiceRefSockFD(s->ref), POLLIN, 0 });
            owners.push_back(s);
        }
    // With nothing to watch it returns at once instead of waiting out the time.
    if (fds.empty())
        return kCFRunLoopRunFinished;
    // Poll takes milliseconds: 0.25 seconds becomes 250, and a negative time becomes 0, which only
    // checks.
    const int ready = poll(fds.data(), nfds_t(fds.size()), int(std::max(0.0, seconds) * 1000));
    // A failed or interrupted poll is reported as a time-out too.
    if (ready <= 0)
        return kCFRunLoopRunTimedOut;
    bool handled = false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN))
            continue;
        // The owner may have gone in an earlier callback of this pass.
        const auto& browsers = schedule_list().browsers;
        const auto& services = schedule_list().services;
        // The pointer is only compared until it is found on a list, and the ref is read afresh,
        // since a callback may have ended the operation while its owner stayed scheduled.
        DNSServiceRef ref = nullptr;
        if (std::find(browsers.begin(), browsers.end(), owners[i]) != browsers.end())
            ref = static_cast<__CFNetServiceBrowser*>(const_cast<void*>(owners[i]))->ref;
        else if (std::find(services.begin(), services.end(), owners[i]) != services.end())
            ref = static_cast<__CFNetService*>(const_cast<void*>(owners[i]))->ref;
        if (!ref)
            continue;
        // Runs the matching reply function, and with it the client's callback, before returning.
        g_dnssd.DNSServiceProcessResult(ref);
        handled = true;
        // The remaining ready sockets keep their data and are picked up by the next run.
        if (returnAfterSourceHandled)
            break;
    }
    return handled ? kCFRunLoopRunHandledSource : kCFRunLoopRunTimedOut;
}

CFNetServiceBrowserRef CFNetServiceBrowserCreate(CFAllocatorRef, CFNetServiceBrowserClientCallBack clientCB,
                                                 CFNetServiceClientContext* clientContext)
{
    if (!clientCB)
        return nullptr;
    auto* browser = new __CFNetServiceBrowser;
    browser->callback = clientCB;
    browser->info = clientContext ? clientContext->info : nullptr;
    return browser;
}

void CFNetServiceBrowserScheduleWithRunLoop(CFNetServiceBrowserRef browser, CFRunLoopRef, CFStringRef)
{
    if (browser && !browser->scheduled) {
        browser->scheduled = true;
        schedule_list().browsers.push_back(browser);
    }
}

void CFNetServiceBrowserUnscheduleFromRunLoop(CFNetServiceBrowserRef browser, CFRunLoopRef, CFStringRef)
{
    if (browser && browser->scheduled) {
        // The search itself goes on; its replies just wait unread until the browser is scheduled
        // again.
        browser->scheduled = false;
        std::erase(schedule_list().browsers, browser);
    }
}

Boolean CFNetServiceBrowserSearchForServices(CFNetServiceBrowserRef browser, CFStringRef domain,
                                             CFStringRef serviceType, CFStreamError* error)
{
    fail(error, 0);
    if (!browser || !serviceType || browser->invalid) {
        fail(error, kCFNetServicesErrorBadArgument);
        return false;
    }
    if (browser->ref) {
        fail(error, kCFNetServicesErrorInProgress);
        return false;
    }
    if (!dnssd_available()) {
        fail(error, kDNSServiceErrServiceNotRunning);
        return false;
    }
    browser->type = utf8(serviceType);
    const std::string d = utf8(domain);
    // An empty domain is passed as null, which lets DNS-SD choose its default domains. The browser
    // goes along as context and comes back in browse_reply.
    const DNSServiceErrorType status = g_dnssd.DNSServiceBrowse(&browser->ref, 0, 0, browser->type.c_str(),
                                                                d.empty() ? nullptr : d.c_str(), browse_reply, browser);
    if (status != kDNSServiceErr_NoError) {
        // A ref left over from a failed start would make the next search look as if one were in
        // progress.
        browser->ref = nullptr;
        fail(error, SInt32(status));
        return false;
    }
    return true;
}

void CFNetServiceBrowserStopSearch(CFNetServiceBrowserRef browser, CFStreamError* error)
{
    if (error)
        *error = CFStreamError{ 0, 0 };
    // The callback stays, so the browser can search again, unlike after
    // CFNetServiceBrowserInvalidate.
    if (browser)
        end_ref(browser->ref);
}

void CFNetServiceBrowserInvalidate(CFNetServiceBrowserRef browser)
{
    if (!browser)
        return;
    browser->invalid = true;
    browser->callback = nullptr;
    end_ref(browser->ref);
}

CFNetServiceRef CFNetServiceCreate(CFAllocatorRef, CFStringRef domain, CFStringRef serviceType, CFStringRef name,
                                   SInt32 port)
{
    // The domain may be null and is then stored as empty, which each operation replaces with its
    // own default.
    if (!serviceType || !name)
        return nullptr;
    auto* service = new __CFNetService;
    service->domain = utf8(domain);
    service->type = utf8(serviceType);
    service->name = utf8(name);
    service->port = port;
    // Made from the service's own UTF-8 copies, so the caller may release its strings straight
    // away.
    service->nameString = CFStringCreateWithCString(nullptr, service->name.c_str(), kCFStringEncodingUTF8);
    service->typeString = CFStringCreateWithCString(nullptr, service->type.c_str(), kCFStringEncodingUTF8);
    return service;
}

Boolean CFNetServiceSetClient(CFNetServiceRef service, CFNetServiceClientCallBack clientCB,
                              CFNetServiceClientContext* clientContext)
{
    if (!service)
        return false;
    // A null callback detaches the client and drops its info pointer as well.
    service->callback = clientCB;
    service->info = clientCB && clientContext ? clientContext->info : nullptr;
    return true;
}

void CFNetServiceScheduleWithRunLoop(CFNetServiceRef service, CFRunLoopRef, CFStringRef)
{
    if (service && !service->scheduled) {
        service->scheduled = true;
        schedule_list().services.push_back(service);
    }
}

void CFNetServiceUnscheduleFromRunLoop(CFNetServiceRef service, CFRunLoopRef, CFStringRef)
{
    if (service && service->scheduled) {
        service->scheduled = false;
        std::erase(schedule_list().services, service);
    }
}

Boolean CFNetServiceRegister(CFNetServiceRef service, CFStreamError* error)
{
    fail(error, 0);
    // One test covers two cases, and the error code tells them apart: a service that is busy, or
    // none given.
    if (!service || service->ref) {
        fail(error, service ? kCFNetServicesErrorInProgress : kCFNetServicesErrorBadArgument);
        return false;
    }
    if (!dnssd_available()) {
        fail(error, kDNSServiceErrServiceNotRunning);
        return false;
    }
    // DNS-SD wants the port in network byte order: 8080 is 0x1F90 and has to lie in memory as 1F
    // 90. A null host stands for this machine.
    const DNSServiceErrorType status =
        g_dnssd.DNSServiceRegister(&service->ref, 0, 0, service->name.c_str(), service->type.c_str(),
                                   service->domain.empty() ? nullptr : service->domain.c_str(), nullptr,
                                   htons(std::uint16_t(service->port)), 0, nullptr, register_reply, service);
    if (status != kDNSServiceErr_NoError) {
        service->ref = nullptr;
        fail(error, SInt32(status));
        return false;
    }
    return true;
}

Boolean CFNetServiceResolve(CFNetServiceRef service, CFStreamError* error)
{
    fail(error, 0);
    if (!service || service->ref) {
        fail(error, service ? kCFNetServicesErrorInProgress : kCFNetServicesErrorBadArgument);
        return false;
    }
    if (!dnssd_available()) {
        fail(error, kDNSServiceErrServiceNotRunning);
        return false;
    }
    // Unlike registering, resolving needs a definite domain, so an empty one becomes "local.".
    const DNSServiceErrorType status =
        g_dnssd.DNSServiceResolve(&service->ref, 0, 0, service->name.c_str(), service->type.c_str(),
                                  service->domain.empty() ? "local." : service->domain.c_str(), resolve_reply, service);
    if (status != kDNSServiceErr_NoError) {
        service->ref = nullptr;
        fail(error, SInt32(status));
        return false;
    }
    return true;
}

void CFNetServiceCancel(CFNetServiceRef service)
{
    // The ref also outlives a reply, so a finished resolve has to be cancelled before the service
    // can resolve or register again.
    if (service)
        end_ref(service->ref);
}

CFStringRef CFNetServiceGetName(CFNetServiceRef service) { return service ? service->nameString : nullptr; }
CFStringRef CFNetServiceGetType(CFNetServiceRef service) { return service ? service->typeString : nullptr; }
// Lends the live array, not a copy, so a later reply adds to what the caller holds.
CFArrayRef CFNetServiceGetAddressing(CFNetServiceRef service) { return service ? service->addressing : nullptr; }
CFDataRef CFNetServiceGetProtocolSpecificInfo(CFNetServiceRef service) { return service ? service->text : nullptr; }

// Counts scheduled objects, started or not: one browser and two services give 3.
std::size_t lv::net_services_scheduled() { return schedule_list().browsers.size() + schedule_list().services.size(); }
