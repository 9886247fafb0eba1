/*
 * Exercises the TWindow framework class through a subclass that writes its callbacks into a log
 * owned by the fixture. As all windows of a test share that log, the order of events between two
 * windows can be compared with one expected list. Tests change a window through the wrapper's
 * methods or send Carbon events to its target, then look at the log, the returned status or the
 * toolbox's own state. Windows are deleted by the test, except where a close event deletes the
 * object itself.
 */
#include "views/framework/TWindow.h"

#include "platform/toolbox/InputScript.h"
#include "model/CurrentObject.h"
#include "model/WindowControlBlock.h"
#include "support/ProgramState.h"

#include <memory>

#include <gtest/gtest.h>

#include <vector>

namespace {

class TTestWindow : public TWindow {
public:
    // Points at the running fixture's vector and is used without a null check, so it must be set
    // before a window is made, and no window may outlive its test.
    static inline std::vector<std::string>* log = nullptr;
    static inline int alive = 0;
    Point ideal { 0, 0 };

    // Asks for the close box alone, which lets a test show that the standard handler is added by
    // the base class. kBounds is static, so its address is valid while the base is still being
    // built.
    TTestWindow()
        : TWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &kBounds)
    {
        ++alive;
    }
    ~TTestWindow() override { --alive; }
    void Moved() override { log->push_back("moved"); }
    void Resized() override { log->push_back("resized"); }
    void Activated() override { log->push_back("activated"); }
    void Deactivated() override { log->push_back("deactivated"); }
    void DrawContent() override { log->push_back("draw"); }
    Point GetIdealSize() override { return ideal; }
    // True marks the command as handled; false lets it go on to whoever comes next.
    Boolean HandleCommand(const HICommand& c) override
    {
        if (c.commandID == FOUR_CHAR_CODE("mine")) {
            log->push_back("command");
            return true;
        }
        return false;
    }

    static constexpr Rect kBounds { 100, 100, 300, 400 };
};

struct TWindowTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        TTestWindow::log = &log;
    }
    void TearDown() override { lv::input::end_script(); }
};

TEST_F(TWindowTest, AttachSetsKindRefConAndStandardHandler)
{
    auto* w = new TTestWindow;
    ASSERT_NE(w->GetWindowRef(), nullptr);
    EXPECT_EQ(GetWindowKind(w->GetWindowRef()), 2001);
    // The cast comes first because the reference constant holds the address of the TWindow part,
    // which need not equal that of the derived object.
    EXPECT_EQ(GetWRefCon(w->GetWindowRef()), SRefCon(static_cast<TWindow*>(w)));
    WindowAttributes attrs = 0;
    GetWindowAttributes(w->GetWindowRef(), &attrs);
    EXPECT_TRUE(attrs & kWindowStandardHandlerAttribute);
    EXPECT_EQ(GetWindowFromPort(w->GetPort()), w->GetWindowRef());
    delete w;
}

TEST_F(TWindowTest, BoundsChangesRouteToMovedOrResized)
{
    auto* w = new TTestWindow;
    w->MoveTo(120, 130);
    w->Resize(50, 60);
    // Changes position and size at once; the log gets a single "resized" and no "moved".
    Rect both { 10, 10, 20, 20 };
    w->SetBounds(&both);
    EXPECT_EQ(log, (std::vector<std::string> { "moved", "resized", "resized" }));
    delete w;
}

TEST_F(TWindowTest, IdealSizeNeedsBothDimensions)
{
    auto* w = new TTestWindow;
    struct Case {
        Point size;
        // A zero in either dimension means there is no ideal size, so { 10, 0 } is refused just
        // like { 0, 0 }. The accepted { 30, 40 } also shows that v and h are not swapped.
        OSStatus result;
    } cases[] = { { { 0, 0 }, eventNotHandledErr }, { { 10, 0 }, eventNotHandledErr }, { { 0, 10 }, eventNotHandledErr },
        { { 30, 40 }, noErr } };
    for (auto c : cases) {
        w->ideal = c.size;
        TCarbonEvent e(kEventClassWindow, kEventWindowGetIdealSize);
        OSStatus r = SendEventToEventTargetWithOptions(e, GetWindowEventTarget(w->GetWindowRef()), kEventTargetDontPropagate);
        EXPECT_EQ(r, c.result);
        if (r == noErr) {
            Point dims {};
            e.GetPointParameter(kEventParamDimensions, &dims);
            EXPECT_EQ(dims.v, 30);
            EXPECT_EQ(dims.h, 40);
        }
    }
    delete w;
}

TEST_F(TWindowTest, CommandsActivationAndCloseStatus)
{
    auto* w = new TTestWindow;
    auto* other = new TTestWindow;
    w->Show();
    other->Show();
    // Brings w back to the front, which adds the last deactivated and activated pair to the log.
    w->Select();
    // w, then the other window, then w again.
    EXPECT_EQ(log, (std::vector<std::string> { "activated", "deactivated", "activated", "deactivated", "activated" }));

    HICommand mine {};
    mine.commandID = FOUR_CHAR_CODE("mine");
    EXPECT_EQ(ProcessHICommand(&mine), noErr);
    EXPECT_EQ(log.back(), "command");

    HICommand close {};
    close.commandID = kHICommandClose;
    TCarbonEvent status(kEventClassCommand, kEventCommandUpdateStatus);
    status.SetCommandParameter(kEventParamDirectObject, close);
    // Disabled beforehand, so the enabled state checked below can only be the work of the status
    // event.
    DisableMenuCommand(nullptr, kHICommandClose);
    EXPECT_EQ(SendEventToEventTargetWithOptions(status, GetWindowEventTarget(w->GetWindowRef()), kEventTargetDontPropagate), noErr);
    EXPECT_TRUE(IsMenuCommandEnabled(nullptr, kHICommandClose));
    HICommand other_cmd {};
    other_cmd.commandID = FOUR_CHAR_CODE("othr");
    // Replaces the command in the same event; one that the window does not know is left unhandled.
    status.SetCommandParameter(kEventParamDirectObject, other_cmd);
    EXPECT_EQ(SendEventToEventTargetWithOptions(status, GetWindowEventTarget(w->GetWindowRef()), kEventTargetDontPropagate), eventNotHandledErr);
    delete other;
    delete w;
}

TEST_F(TWindowTest, CloseEventDeletesTheObjectAndItsWindow)
{
    auto* w = new TTestWindow;
    // Saved now because the close event deletes w; after it neither w nor a delete of it is
    // allowed.
    WindowRef ref = w->GetWindowRef();
    EXPECT_EQ(TTestWindow::alive, 1);
    TCarbonEvent close(kEventClassWindow, kEventWindowClose);
    close.SetWindowParameter(kEventParamDirectObject, ref);
    EXPECT_EQ(SendEventToEventTarget(close, GetWindowEventTarget(ref)), noErr);
    EXPECT_EQ(TTestWindow::alive, 0);
    EXPECT_FALSE(IsValidWindowPtr(ref));
}

TEST_F(TWindowTest, SheetHangsFromTheCurrentDocumentsWindow)
{
    auto* document = new TTestWindow;
    auto* sheet = new TTestWindow;
    document->Show();
    auto block = std::make_unique<WindowControlBlock>();
    block->wWindow.ref = lv::window_reference(document->GetWindowRef());
    // A plain pointer to a block this test owns; it gives ShowSheet the document window to hang
    // from, and is cleared before the block is destroyed.
    gCurDocControlBlock = block.get();
    sheet->ShowSheet();
    WindowRef parent = nullptr;
    GetSheetWindowParent(sheet->GetWindowRef(), &parent);
    EXPECT_EQ(parent, document->GetWindowRef());
    EXPECT_TRUE(sheet->IsVisible());
    sheet->HideSheet();
    EXPECT_FALSE(sheet->IsVisible());
    gCurDocControlBlock = nullptr;
    delete sheet;
    delete document;
}

TEST_F(TWindowTest, ControlsByIDAndFlushUpdate)
{
    auto* w = new TTestWindow;
    ControlRef button = nullptr;
    Rect r { 10, 10, 30, 80 };
    CreatePushButtonControl(w->GetWindowRef(), &r, CFSTR("B"), &button);
    ControlID id { FOUR_CHAR_CODE("butn"), 3 };
    SetControlID(button, &id);
    w->DisableControlByID(id);
    EXPECT_FALSE(IsControlEnabled(button));
    w->HideControlByID(id);
    EXPECT_FALSE(IsControlVisible(button));
    w->EnableControlByID(ControlID { FOUR_CHAR_CODE("none"), 1 });  // missing: nothing happens
    w->ShowControlByID(id);
    w->EnableControlByID(id);
    EXPECT_TRUE(IsControlEnabled(button) && IsControlVisible(button));

    int updates = 0;
    const EventTypeSpec typeSpec { kEventClassWindow, kEventWindowUpdate };
    EventHandlerRef h;
    // A lambda without captures converts to a plain handler function, so the counter travels as
    // the user data pointer.
    InstallWindowEventHandler(w->GetWindowRef(), [](EventHandlerCallRef, EventRef, void* d) -> OSStatus {
        ++*static_cast<int*>(d);
        return noErr;
    }, 1, &typeSpec, &updates, &h);
    Rect all { 0, 0, 200, 300 };
    // Wipes out whatever still needs drawing. With nothing invalid FlushUpdate sends no update
    // event, and after InvalidateRect it sends exactly one.
    w->ValidateRect(&all);
    w->FlushUpdate();
    EXPECT_EQ(updates, 0);
    w->InvalidateRect(&r);
    w->FlushUpdate();
    EXPECT_EQ(updates, 1);
    delete w;
}

}
