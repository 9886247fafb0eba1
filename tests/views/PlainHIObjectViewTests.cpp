/*
 * Drives the shared plain_view functions with a small sample control class, from registration to
 * release. create_plain_view registers the class and makes a view, SampleFactoryHandler has
 * plain_view_factory allocate the record, and SampleEventHandler passes the view's initialize,
 * destruct and draw events to the matching helpers. The class and the last window are written back
 * through pointers held in kSample, while two more globals count destructions and force a failed
 * allocation. The single test runs its stages in order and relies on the state left by the earlier
 * ones.
 */
#include "views/framework/PlainHIObjectView.h"

#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/InputScript.h"
#include "platform/core/Memory.h"

#include <gtest/gtest.h>

namespace {

// A class in the shared shape: a 12-byte record of the view and two label views.
struct SampleData {
    HIViewRef view;
    HIViewRef leftLabel;
    HIViewRef rightLabel;
};

HIObjectClassRef gSampleClass = nullptr;
WindowRef gSampleWindow = nullptr;
int gDestructs = 0;
// While set, the factory asks for a record that cannot be allocated. The test clears it again
// right after the one creation that is meant to fail.
bool gFailCalloc = false;

OSStatus SampleEventHandler(EventHandlerCallRef callRef, EventRef event, void* data);
OSStatus SampleFactoryHandler(EventHandlerCallRef, EventRef event, void*);

const EventTypeSpec kSampleEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlDraw },
};

// The 3 is the length of kSampleEvents and has to change with it. The factory's name is given as
// text because it appears in the message about a failed allocation.
const PlainViewClass kSample {
    CFSTR("com.brellansoftware.SampleControl"), "SampleFactoryHandler", sizeof(SampleData), SampleFactoryHandler,
    SampleEventHandler, kSampleEvents, 3, &gSampleClass, &gSampleWindow,
};

OSStatus SampleFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    if (gFailCalloc) {
        PlainViewClass huge = kSample;
        // Half the address range is more than calloc can provide, so it fails at once without
        // using up memory. Only the local copy is changed, and kSample stays valid for other
        // views.
        huge.recordSize = ~std::size_t(0) / 2;
        return plain_view_factory(huge, event);
    }
    return plain_view_factory(kSample, event);
}

OSStatus SampleEventHandler(EventHandlerCallRef callRef, EventRef event, void* data)
{
    if (GetEventClass(event) == kEventClassHIObject && GetEventKind(event) == kEventHIObjectInitialize) {
        // Has to come first: the record's view is used just below, and on an error the record is
        // not touched.
        OSStatus err = plain_view_initialize(callRef, event);
        if (err)
            return err;
        auto* record = static_cast<SampleData*>(data);
        SetControlMinimum(record->view, 0);
        SetControlMaximum(record->view, 2);
        return noErr;
    }
    if (GetEventClass(event) == kEventClassHIObject && GetEventKind(event) == kEventHIObjectDestruct) {
        ++gDestructs;
        // Frees the record, so nothing may read data after this call.
        return plain_view_destruct(data);
    }
    if (GetEventClass(event) == kEventClassControl && GetEventKind(event) == kEventControlDraw) {
        CGContextRef context = nullptr;
        // Only the status matters here. The context is dropped, and a missing one comes back as
        // the event's error.
        return plain_view_draw_context(event, &context);
    }
    return eventNotHandledErr;
}

// Sets a maximum of 1 where initialize set 2, so the value left over shows which of the two ran
// last.
OSStatus two_state(HIViewRef view, void*)
{
    SetControlMaximum(view, 1);
    return noErr;
}

TEST(PlainHIObjectView, CreateRegistersOnceAndFreesTheRecordOnce)
{
    lv::input::begin_script();
    WindowRef w1 = nullptr, w2 = nullptr;
    Rect r { 0, 0, 100, 100 };
    CreateNewWindow(kDocumentWindowClass, 0, &r, &w1);
    CreateNewWindow(kDocumentWindowClass, 0, &r, &w2);
    ControlRef root1 = nullptr, root2 = nullptr;
    GetRootControl(w1, &root1);
    GetRootControl(w2, &root2);
    HIRect frame = HIRectMake(0, 0, 30, 30);
    HIViewRef a = nullptr, b = nullptr;
    ASSERT_EQ(create_plain_view(kSample, w1, root1, &frame, nullptr, nullptr, &a), noErr);
    HIObjectClassRef first = gSampleClass;
    ASSERT_EQ(create_plain_view(kSample, w2, root2, &frame, two_state, nullptr, &b), noErr);
    EXPECT_EQ(gSampleClass, first);
    EXPECT_EQ(gSampleWindow, w2);  // the last create call's window
    EXPECT_EQ(GetControlMaximum(a), 2);
    EXPECT_EQ(GetControlMaximum(b), 1);  // the create function's setting comes after initialize
    // The cast answers the class's own record, not the view. The label fields are still null since
    // the record starts out zeroed.
    auto* record = static_cast<SampleData*>(HIObjectDynamicCast(a, CFSTR("com.brellansoftware.SampleControl")));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->view, a);
    EXPECT_EQ(record->leftLabel, nullptr);

    // A draw without a context is reported and answered.
    lv::clear_debugger_messages();
    EventRef draw = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlDraw, 0, 0, &draw);
    // Without propagation the answer comes from the sample's own handler, and no parent view can
    // change it.
    EXPECT_EQ(SendEventToEventTargetWithOptions(draw, GetControlEventTarget(a), kEventTargetDontPropagate), eventParameterNotFoundErr);
    ReleaseEvent(draw);
    ASSERT_EQ(lv::debugger_messages().size(), 1u);
    EXPECT_EQ(lv::debugger_messages()[0], "GetEventParameter failed for kEventControlDraw");

    gDestructs = 0;
    DisposeWindow(w1);
    DisposeWindow(w2);
    // The views are never released by hand. Disposing each window destroys the one view in it,
    // once.
    EXPECT_EQ(gDestructs, 2);

    // A frame that cannot be set is answered, and the (added) view is still handed back.
    WindowRef w3 = nullptr;
    CreateNewWindow(kDocumentWindowClass, 0, &r, &w3);
    ControlRef root3 = nullptr;
    GetRootControl(w3, &root3);
    HIViewRef c = nullptr;
    EXPECT_EQ(create_plain_view(kSample, w3, root3, nullptr, nullptr, nullptr, &c), paramErr);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(HIViewGetSuperview(c), root3);

#if !defined(__SANITIZE_ADDRESS__)
    // A failed allocation is reported, and the creation fails with a null view.
    lv::clear_debugger_messages();
    gFailCalloc = true;
    // Starts as a value that is not null, so the null found later proves that the failing call
    // wrote it.
    HIViewRef d = reinterpret_cast<HIViewRef>(1);
    EXPECT_EQ(create_plain_view(kSample, w3, root3, &frame, nullptr, nullptr, &d), eventNotHandledErr);
    gFailCalloc = false;
    EXPECT_EQ(d, nullptr);
    ASSERT_FALSE(lv::debugger_messages().empty());
    EXPECT_EQ(lv::debugger_messages()[0], "calloc fsailed in SampleFactoryHandler");
#endif
    DisposeWindow(w3);
    lv::input::end_script();
}

}
