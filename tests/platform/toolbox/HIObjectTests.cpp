/*
 * Registers a subclass of the basic view class and follows its instances from construction to
 * destruction. One class handler receives all the lifecycle events and writes what it did to a
 * global log, which the test clears before each stage and compares after it. The class must be
 * registered before an instance is created, and can be unregistered only once its instances are
 * gone.
 */
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// The subclass's own data for one view, allocated at construction and deleted by the same handler
// at destruction.
struct Instance {
    HIObjectRef self;
};

// The data pointer changes its meaning: during construction it is the value given at registration,
// and at destruction it is the Instance made here.
OSStatus class_handler(EventHandlerCallRef call, EventRef e, void* data)
{
    switch (GetEventKind(e)) {
    case kEventHIObjectConstruct: {
        HIObjectRef self = nullptr;
        // The base object arrives in the same parameter that takes the new instance pointer below,
        // so it has to be read before that is written.
        GetEventParameter(e, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof self, nullptr, &self);
        auto* inst = new Instance { self };
        g_log.push_back(std::string("construct data=") + static_cast<const char*>(data));
        SetEventParameter(e, kEventParamHIObjectInstance, typeVoidPtr, sizeof inst, &inst);
        return noErr;
    }
    case kEventHIObjectInitialize: {
        // The base class initializes first, and its result is logged and passed on unless a
        // failure was asked for.
        OSStatus r = CallNextEventHandler(call, e);
        g_log.push_back("initialize base=" + std::to_string(r));
        // Stays 0 when the parameter is absent, as in the first creation, which passes no event.
        UInt32 fail = 0;
        GetEventParameter(e, FOUR_CHAR_CODE("fail"), typeUInt32, nullptr, 4, nullptr, &fail);
        return fail ? OSStatus(paramErr) : r;
    }
    case kEventHIObjectDestruct:
        g_log.push_back("destruct");
        delete static_cast<Instance*>(data);
        return eventNotHandledErr;
    }
    return eventNotHandledErr;
}

TEST(HIObject, SubclassLifecycleAndInstanceData)
{
    lv::input::begin_script();
    static const EventTypeSpec events[] = {
        { kEventClassHIObject, kEventHIObjectConstruct },
        { kEventClassHIObject, kEventHIObjectInitialize },
        { kEventClassHIObject, kEventHIObjectDestruct },
    };
    // Not const, because the handler data is passed as a plain void pointer.
    static char tag[] = "reg";
    HIObjectClassRef cls = nullptr;
    ASSERT_EQ(HIObjectRegisterSubclass(CFSTR("com.brellansoftware.test.Lifecycle"), kHIViewClassID, 0, class_handler, 3,
                  events, tag, &cls),
        noErr);
    EXPECT_EQ(HIObjectRegisterSubclass(CFSTR("com.brellansoftware.test.Lifecycle"), kHIViewClassID, 0, class_handler, 3,
                  events, tag, nullptr),
        hiObjectClassExistsErr);

    g_log.clear();
    HIObjectRef view = nullptr;
    ASSERT_EQ(HIObjectCreate(CFSTR("com.brellansoftware.test.Lifecycle"), nullptr, &view), noErr);
    EXPECT_EQ(g_log, (std::vector<std::string> { "construct data=reg", "initialize base=0" }));
    EXPECT_TRUE(HIObjectIsOfClass(view, CFSTR("com.apple.hiview")));
    auto* inst = static_cast<Instance*>(HIObjectDynamicCast(view, CFSTR("com.brellansoftware.test.Lifecycle")));
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->self, view);
    EXPECT_FALSE(HIViewIsVisible(view));  // views made this way start hidden
    EXPECT_EQ(HIObjectUnregisterClass(cls), hiObjectClassHasInstancesErr);

    // Destroying the window destroys its views, once.
    WindowRef w = nullptr;
    Rect r { 0, 0, 100, 100 };
    CreateNewWindow(kDocumentWindowClass, 0, &r, &w);
    ControlRef root = nullptr;
    GetRootControl(w, &root);
    // The view now belongs to the window's hierarchy, so the test does not release it itself.
    HIViewAddSubview(root, view);
    g_log.clear();
    DisposeWindow(w);
    EXPECT_EQ(g_log, std::vector<std::string> { "destruct" });

    // A failed initialize destroys the half-made view and answers the error.
    EventRef init = nullptr;
    CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, 0, 0, &init);
    UInt32 fail = 1;
    SetEventParameter(init, FOUR_CHAR_CODE("fail"), typeUInt32, 4, &fail);
    g_log.clear();
    HIObjectRef bad = nullptr;
    EXPECT_EQ(HIObjectCreate(CFSTR("com.brellansoftware.test.Lifecycle"), init, &bad), paramErr);
    EXPECT_EQ(bad, nullptr);
    // The handler fails only after construction has allocated an Instance, so destruct has to run
    // to free it.
    EXPECT_EQ(g_log.back(), "destruct");
    // Creation must not keep a reference to the caller's event, whether it succeeds or fails.
    EXPECT_EQ(GetEventRetainCount(init), 1u);
    ReleaseEvent(init);
    // Accepted now, where the earlier attempt was refused: both the disposed view and the failed
    // one are gone.
    EXPECT_EQ(HIObjectUnregisterClass(cls), noErr);
    lv::input::end_script();
}

}
