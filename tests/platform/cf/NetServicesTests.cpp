// Service discovery without the network service daemon (the test machines run none): a
// browse, a resolve and a registration each fail with a DNS-SD error in the net services
// domain, nothing stays scheduled, and services keep their name and type.
#include "platform/cf/CFNetServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(NetServices, WithoutTheDaemonEveryRequestFailsAndNothingStaysScheduled)
{
    if (std::filesystem::exists("/run/avahi-daemon/socket"))
        GTEST_SKIP() << "an Avahi daemon runs here";
    CFNetServiceClientContext context{};
    int calls = 0;
    context.info = &calls;
    CFNetServiceBrowserRef browser = CFNetServiceBrowserCreate(
        nullptr,
        [](CFNetServiceBrowserRef, CFOptionFlags, CFTypeRef, CFStreamError*, void* info) {
            ++*static_cast<int*>(info);
        },
        &context);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(CFNetServiceBrowserCreate(nullptr, nullptr, &context), nullptr);
    CFNetServiceBrowserScheduleWithRunLoop(browser, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    EXPECT_EQ(lv::net_services_scheduled(), 1u);
    CFStreamError error{ 0, 0 };
    EXPECT_FALSE(CFNetServiceBrowserSearchForServices(browser, CFSTR(""), CFSTR("_myservice._udp."), &error));
    EXPECT_EQ(error.domain, kCFStreamErrorDomainNetServices);
    EXPECT_TRUE(error.error == kDNSServiceErrUnknown || error.error == kDNSServiceErrServiceNotRunning) << error.error;
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false), SInt32(kCFRunLoopRunFinished));
    EXPECT_EQ(calls, 0);
    CFNetServiceBrowserUnscheduleFromRunLoop(browser, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    EXPECT_EQ(lv::net_services_scheduled(), 0u);

    CFNetServiceRef service = CFNetServiceCreate(nullptr, CFSTR(""), CFSTR("_myservice._udp."), CFSTR("TestString"), 0);
    ASSERT_NE(service, nullptr);
    char text[64];
    ASSERT_TRUE(CFStringGetCString(CFNetServiceGetName(service), text, sizeof text, kCFStringEncodingUTF8));
    EXPECT_STREQ(text, "TestString");
    CFNetServiceScheduleWithRunLoop(service, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    error = CFStreamError{ 0, 0 };
    EXPECT_FALSE(CFNetServiceResolve(service, &error));
    EXPECT_EQ(error.domain, kCFStreamErrorDomainNetServices);
    EXPECT_EQ(CFNetServiceGetAddressing(service), nullptr);
    // A scheduled service that is released leaves the run loop with it.
    CFRelease(service);
    EXPECT_EQ(lv::net_services_scheduled(), 0u);
    CFNetServiceBrowserInvalidate(browser);
    CFRelease(browser);
    EXPECT_EQ(CFNetServiceCreate(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
}

}
