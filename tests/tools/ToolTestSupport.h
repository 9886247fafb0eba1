// A document window for the canvas tools' tests: a page at 100 %, objects made by code,
// and mouse drags scripted through the toolbox's input source in page points, the
// space the objects' rectangles are kept in.
#pragma once

#include "shell/ShellTestSupport.h"
#include "support/DocumentFixture.h"

#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "paths/PathNodeList.h"
#include "platform/toolbox/Events.h"
#include "shell/window/DocumentWindowViews.h"
#include "foundation/Keyboard.h"
#include "shell/events/MainEventLoop.h"
#include "shell/pageview/ScalingScroller.h"
#include "shell/menus/WindowCommands.h"
#include "tools/state/ToolState.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"

#include <initializer_list>

namespace lv::test {

// Input events only: update events of the window would come back for ever.
constexpr EventMask kInputMask = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;

struct ToolTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        m_doc = new_document();
        ASSERT_TRUE(m_doc);
        LayoutDocumentWindowViews(m_doc, true);
        lv::input::begin_script();
    }
    void TearDown() override
    {
        // The objects go with their handles, so that later tests count handles from zero.
        if (m_doc && IsControlBlockInUse(m_doc)) {
            MakeDocumentCurrent(m_doc, false);
            dispose_current_list();
        }
        for (RgnHandle* rgn : { &gInvalRgn, &gPreviousSelectionRgn }) {
            if (*rgn)
                DisposeRgn(*rgn);
            *rgn = nullptr;
        }
        ReleasePathNodeArrays();
        ShellTest::TearDown();
    }

    WindowRef window() const { return WindowOfBlock(m_doc); }

    // Page point to window-local point and back.
    Point local(Point page) const
    {
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(scroller(m_doc), &h, &v);
        return { SInt16(page.v + v), SInt16(page.h + h) };
    }
    Point global(Point page) const
    {
        Point l = local(page);
        Rect content {};
        GetWindowBounds(window(), kWindowContentRgn, &content);
        return { SInt16(l.v + content.top), SInt16(l.h + content.left) };
    }

    // Holds the keys, presses the button at `from` and consumes the press as the event
    // loop would, then scripts the moves through `path` and the release at its last point
    // (the release at `from` when the path is empty). The loop under test runs next.
    void press_and_script(Point from, std::initializer_list<Point> path, std::initializer_list<UInt16> keys = {})
    {
        for (UInt16 k : keys)
            lv::input::key_down(k);
        lv::input::mouse_down(global(from));
        EventRecord e {};
        while (GetNextEvent(kInputMask, &e) && e.what != mouseDown) { }
        Point last = from;
        for (Point p : path) {
            lv::input::mouse_move(global(p));
            last = p;
        }
        lv::input::mouse_up(global(last));
        m_releaseKeys.assign(keys.begin(), keys.end());
    }
    // Lets go of the keys held by the last drag.
    void release_keys()
    {
        for (UInt16 k : m_releaseKeys)
            lv::input::key_up(k);
        EventRecord e {};
        while (GetNextEvent(kInputMask, &e)) { }
        m_releaseKeys.clear();
    }

    // The whole click through the event loop, as a user makes it: the keys go down, the
    // button goes down at `from`, the mouse moves through the path (Shift going down
    // before the move with index `shiftAt`, when given), the button comes up at the last
    // point and the keys go up; the loop runs until the input is used up.
    void drag_in_loop(Point from, std::initializer_list<Point> path, std::initializer_list<UInt16> keys = {},
        int shiftAt = -1)
    {
        for (UInt16 k : keys)
            lv::input::key_down(k);
        lv::input::mouse_down(global(from));
        Point last = from;
        int index = 0;
        for (Point p : path) {
            if (index++ == shiftAt)
                lv::input::key_down(kVK_Shift);
            lv::input::mouse_move(global(p));
            last = p;
        }
        lv::input::mouse_up(global(last));
        if (shiftAt >= 0)
            lv::input::key_up(kVK_Shift);
        for (UInt16 k : keys)
            lv::input::key_up(k);
        for (int pass = 0; pass < 200 && lv::input::pending() > 0; ++pass)
            RunEventLoopPass(0);
    }

    ObjectRecHandle make_panel(Rect r, bool selected = true)
    {
        EXPECT_EQ(NewObject(r, kPanelObject, nullptr, selected, 0), 1);
        ObjectRecHandle h = gTopObjectHandle;
        (*h)->set_active(selected ? 1 : 0);
        return h;
    }

    WindowControlBlock* m_doc = nullptr;
    std::vector<UInt16> m_releaseKeys;
};

// A solid blue fill with a dark outline, fully opaque, so that a render of the page shows
// the object's shape (the test library's entries draw nothing).
inline void paint_for_look(ObjectRecHandle h)
{
    StyleRecord& s = lv::styled_prefix(h)->style;
    s.styleVersion = kCurrentStyleVersion;
    SInt16* selectors = &s.mainFill;
    SInt16* thickness = &s.mainFillThickness;
    for (int p = 0; p < 6; ++p)
        selectors[p] = thickness[p] = 0;
    selectors[0] = selectors[1] = 1;
    thickness[1] = 2;
    for (int slot : { 0, 1, 2 }) {
        ColorInfo& info = s.slotColorInfo(slot);
        info.bits = 0;
        info.set_isSpecColor(1);
        info.set_colorSpecType(1);
        info.set_tint(100);
    }
    s.slotColorSpec(0).rgbColor = { 0x3000, 0x6000, 0xE000 };
    s.slotColorSpec(1).rgbColor = { 0x3000, 0x6000, 0xE000 };
    s.slotColorSpec(2).rgbColor = { 0x1000, 0x1000, 0x3000 };
    s.set_mainFillType(1);
    for (OpacityInfo* o = &s.mainFillOpacityInfo; o <= &s.shadowPinStripeOpacityInfo; ++o) {
        *o = {};
        o->set_startValue(100);
        o->set_endValue(100);
    }
    (*h)->set_dirty(1);
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
}

// The user's part in a modal dialog: keys typed, and clicks on its items. An item's place
// is known once the dialog is on the screen, so a script of clicks runs from there.
inline DialogRef g_shownDialog = nullptr;
inline void (*g_dialogScript)() = nullptr;

inline void type_keys(const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        const UInt16 code = *k == 8 ? UInt16(kVK_Delete) : UInt16(0x12); // the code does not matter to a field
        lv::input::key_down(code, UInt8(*k));
        lv::input::key_up(code);
    }
}

// A click on an item of the dialog being shown.
inline void click_dialog_item(DialogItemIndex item) { click_dialog_item(g_shownDialog, item); }

// Runs `script` when the next dialog is shown.
inline void when_dialog_shown(void (*script)())
{
    g_dialogScript = script;
    lv::g_dialog_shown = [](DialogRef d) {
        g_shownDialog = d;
        if (auto run = g_dialogScript) {
            g_dialogScript = nullptr;
            run();
        }
    };
}

inline void end_dialog_scripts()
{
    lv::g_dialog_shown = nullptr;
    g_shownDialog = nullptr;
    g_dialogScript = nullptr;
}

inline bool equal_rect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "{" << r.top << "," << r.left << "," << r.bottom << "," << r.right << "}";
}
