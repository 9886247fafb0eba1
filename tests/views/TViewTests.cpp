/*
 * Drives the TView framework class through a small counting subclass, and checks which Carbon
 * events reach its virtual methods and what comes back in the event's parameters. The subclass
 * registers itself before its first view is created, and an initialization event carries a
 * starting value into the new object. The fixture puts one such view in a shown window; tests then
 * send events straight to it or play scripted mouse input through the event loop. The registration
 * and instance counters are static and so span tests, which means every view has to go away with
 * its window.
 */
#include "views/framework/TView.h"

#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Sound.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A test view: a 'TtsV' kind, part 1 over its whole frame, counters for the operations.
class TTestView : public TView {
public:
    // Kept for the life of the process, so later tests reuse the registered class instead of
    // registering the same identifier again.
    static inline bool registered = false;
    static inline int registrations = 0;
    static inline int instances = 0;
    int draws = 0;
    int hits = 0;
    int valueChanges = 0;
    bool acceptDrag = false;
    // Negative means GetOptimalBounds leaves the caller's baseline untouched, which lets a test
    // see the framework's own default.
    float baseline = -1;
    OSStatus hitAnswer = eventNotHandledErr;
    SInt32 initialValue = 0;

    explicit TTestView(HIViewRef view)
        : TView(view)
    {
        ++instances;
        // The value-change test relies on the first of these bits: with it set, a new value marks
        // the view for redrawing without any code in the subclass.
        ChangeAutoInvalidateFlags(kAutoInvalidateOnValueChange | kAutoInvalidateOnHilite, 0);
    }
    ~TTestView() override { --instances; }

    ControlKind GetKind() override { return { FOUR_CHAR_CODE("TtsV"), FOUR_CHAR_CODE("TtsV") }; }
    void Draw(RgnHandle, CGContextRef) override { ++draws; }
    // Part 1 for any point asked about, so a press on the view has a part to track.
    ControlPartCode HitTest(const HIPoint&) override { return 1; }
    OSStatus ControlHit(ControlPartCode, UInt32) override
    {
        ++hits;
        return hitAnswer;
    }
    bool DragEnter(DragRef) override { return acceptDrag; }
    OSStatus GetOptimalBounds(HISize* size, float* outBaseline) override
    {
        *size = { 40.7f, 20.2f };
        if (baseline >= 0)
            *outBaseline = baseline;
        return noErr;
    }
    OSStatus Initialize(TCarbonEvent& e) override
    {
        SInt32 v = 0;
        // When the parameter is missing, initialValue stays 0 and creation still succeeds.
        if (e.GetParameter(FOUR_CHAR_CODE("tVal"), typeSInt32, sizeof v, &v) == noErr)
            initialValue = v;
        return noErr;
    }

    // The factory handed to RegisterSubclass. The object it makes is destroyed along with its
    // view, so callers do not delete it.
    static OSStatus Construct(HIViewRef view, TView** out)
    {
        *out = new TTestView(view);
        return noErr;
    }
    static void Register()
    {
        if (!registered) {
            TView::RegisterSubclass(CFSTR("com.brellansoftware.lettrovane.TTestView"), Construct);
            ++registrations;
            registered = true;
        }
    }
    // Makes a view whose starting value travels in the initialization event. The class must be
    // registered before HIObjectCreate looks it up by identifier. With a null window the view is
    // left without a parent; the event is released whether or not creation worked.
    static OSStatus Create(WindowRef window, const HIRect& frame, SInt32 value, HIViewRef* outView)
    {
        EventRef init = TView::CreateInitializationEvent();
        if (!init)
            return eventInternalErr;
        Register();
        OSStatus err = SetEventParameter(init, FOUR_CHAR_CODE("tVal"), typeSInt32, sizeof value, &value);
        if (!err)
            err = HIObjectCreate(CFSTR("com.brellansoftware.lettrovane.TTestView"), init, outView);
        if (!err) {
            if (window) {
                ControlRef root = nullptr;
                GetRootControl(window, &root);
                HIViewAddSubview(root, *outView);
            }
            HIViewSetFrame(*outView, &frame);
            // Gives the control a range that holds the value 30 set later.
            SetControl32BitMaximum(*outView, 100);
        }
        ReleaseEvent(init);
        return err;
    }
    // Gets the C++ object behind a view, or null when the view is not of this class.
    static TTestView* Of(HIViewRef v)
    {
        return static_cast<TTestView*>(HIObjectDynamicCast(v, CFSTR("com.brellansoftware.lettrovane.TTestView")));
    }
};

// The content starts at 100, 100 on the screen and the view at 10, 10 inside it, 50 points square,
// so it covers 110 to 160 in both directions. The scripted clicks at 120, 120 depend on this.
struct TViewTest : ::testing::Test {
    WindowRef window = nullptr;
    HIViewRef view = nullptr;
    TTestView* object = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        Rect r { 100, 100, 300, 400 };
        CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window);
        ShowWindow(window);
        ASSERT_EQ(TTestView::Create(window, HIRectMake(10, 10, 50, 50), 42, &view), noErr);
        HIViewSetVisible(view, true);
        object = TTestView::Of(view);
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        lv::input::end_script();
    }
    // Propagation is off so that the status is the view's own answer and not that of a parent or
    // the window.
    OSStatus send(TCarbonEvent& e) { return SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate); }
};

TEST_F(TViewTest, CreationRegistersOnceInitializesAndDestroysWithTheWindow)
{
    EXPECT_EQ(object->initialValue, 42);
    HIViewRef second = nullptr;
    ASSERT_EQ(TTestView::Create(window, HIRectMake(70, 10, 20, 20), 1, &second), noErr);
    EXPECT_EQ(TTestView::registrations, 1);
    EXPECT_EQ(TTestView::instances, 2);
    DisposeWindow(window);
    EXPECT_EQ(TTestView::instances, 0);
    // The window is already disposed of, so TearDown must not be handed the old reference.
    window = nullptr;
}

TEST_F(TViewTest, KindDataRequests)
{
    Size size = 0;
    EXPECT_EQ(GetControlDataSize(view, 0, kControlKindTag, &size), noErr);
    // Two four-byte codes, signature and kind. A buffer of 4 is refused outright and not filled in
    // part.
    EXPECT_EQ(size, 8);
    ControlKind kind {};
    UInt32 small = 0;
    EXPECT_EQ(GetControlData(view, 0, kControlKindTag, 4, &small, &size), errDataSizeMismatch);
    ASSERT_EQ(GetControlKind(view, &kind), noErr);
    EXPECT_EQ(kind.signature, FOUR_CHAR_CODE("TtsV"));
}

TEST_F(TViewTest, DrawNeedsAContext)
{
    TCarbonEvent draw(kEventClassControl, kEventControlDraw);
    EXPECT_EQ(send(draw), eventNotHandledErr);
    EXPECT_EQ(object->draws, 0);
    // The test view's Draw just counts, so a made-up pointer is enough to show that the
    // parameter's presence decides.
    CGContextRef fake = reinterpret_cast<CGContextRef>(0x1000);
    draw.SetParameter(kEventParamCGContextRef, typeCGContextRef, sizeof fake, &fake);
    EXPECT_EQ(send(draw), noErr);
    EXPECT_EQ(object->draws, 1);
}

TEST_F(TViewTest, DragEnterRefusedSetsNoAcceptance)
{
    object->ActivateInterface(kInterfaceDragAndDrop);
    TCarbonEvent enter(kEventClassControl, kEventControlDragEnter);
    EXPECT_EQ(send(enter), eventNotHandledErr);
    UInt32 size = 0;
    // A refusal leaves the parameter out altogether instead of storing false. The same event is
    // then sent again, so the value read below comes from the accepted pass.
    EXPECT_EQ(enter.GetParameterSize(kEventParamControlWouldAcceptDrop, &size), eventParameterNotFoundErr);
    object->acceptDrag = true;
    EXPECT_EQ(send(enter), noErr);
    Boolean accepted = false;
    enter.GetBooleanParameter(kEventParamControlWouldAcceptDrop, &accepted);
    EXPECT_TRUE(accepted);
}

TEST_F(TViewTest, ClickEventsAreNeverHandledAndMouseDownIsSilent)
{
    for (UInt32 kind : { kEventControlClick, kEventControlInterceptSubviewClick, kEventControlGetClickActivation }) {
        TCarbonEvent e(kEventClassControl, kind);
        TCarbonEvent* p = &e;
        EXPECT_EQ(SendEventToEventTargetWithOptions(*p, GetControlEventTarget(view), kEventTargetDontPropagate | 0), eventNotHandledErr)
            << kind;
    }
    lv::reset_beep_count();
    TCarbonEvent down(kEventClassMouse, kEventMouseDown);
    EXPECT_EQ(send(down), eventNotHandledErr);
    EXPECT_EQ(lv::beep_count(), 0);
}

TEST_F(TViewTest, ValueChangeRedrawsThroughTheAutoInvalidateBit)
{
    Rect all { 0, 0, 200, 300 };
    // Clears the update left by showing the window; the pending update checked below then has to
    // come from the new value.
    ValidWindowRect(window, &all);
    SetControl32BitValue(view, 30);
    EXPECT_TRUE(HIViewGetNeedsDisplay(view));
    EXPECT_TRUE(IsWindowUpdatePending(window));
    TCarbonEvent changed(kEventClassControl, kEventControlValueFieldChanged);
    EXPECT_EQ(send(changed), eventNotHandledErr);  // ValueChanged is not overridden
}

TEST_F(TViewTest, OptimalBoundsTruncateAndDefaultBaselineIsZero)
{
    TCarbonEvent e(kEventClassControl, kEventControlGetOptimalBounds);
    ASSERT_EQ(send(e), noErr);
    Rect r {};
    e.GetRectParameter(kEventParamControlOptimalBounds, &r);
    // The view's corner is at 10, 10 and the fractions are dropped: 10 + 40 = 50 and 10 + 20 = 30,
    // where rounding 40.7 would give 51.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 30);
    // Starts at -1 so that the 0 has to be written by the framework; the test view supplies no
    // baseline here.
    SInt16 offset = -1;
    e.GetParameter(kEventParamControlOptimalBaselineOffset, typeSInt16, sizeof offset, &offset);
    EXPECT_EQ(offset, 0);
}

struct CommandCount {
    int count = 0;
};

OSStatus count_commands(EventHandlerCallRef, EventRef, void* data)
{
    ++static_cast<CommandCount*>(data)->count;
    return noErr;
}

TEST_F(TViewTest, ClickTracksByDefaultAndReachesControlHit)
{
    SetControlCommandID(view, FOUR_CHAR_CODE("test"));
    CommandCount commands;
    const EventTypeSpec typeSpec { kEventClassCommand, kEventCommandProcess };
    EventHandlerRef h;
    InstallWindowEventHandler(window, count_commands, 1, &typeSpec, &commands, &h);
    lv::reset_beep_count();
    lv::input::mouse_down({ 120, 120 });
    lv::input::mouse_up({ 121, 121 });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(object->hits, 1);
    EXPECT_EQ(commands.count, 1);  // ControlHit answered not handled: the command follows
    EXPECT_EQ(lv::beep_count(), 0);
    // Now ControlHit reports the click as handled, so the hit count rises to 2 while the command
    // count stays at 1.
    object->hitAnswer = noErr;
    lv::input::mouse_down({ 120, 120 });
    lv::input::mouse_up({ 121, 121 });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(object->hits, 2);
    EXPECT_EQ(commands.count, 1);
}

}
