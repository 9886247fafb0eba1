// The printing tests' shared set-up: the resources printing keeps loaded, read before
// handles are counted; modal dialogs driven by scripts (the printers and papers they
// list, clicks at points of the dialog shown, typed keys, menu choices); the jobs a
// printer would have been sent; and the separated document (process colours and a custom
// colour of a colour list of the test's own).
#pragma once

#include "render/RenderFixture.h"

#include "model/ObjectAccess.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "styles/ColorListRecord.h"
#include "styles/DocumentColorList.h"

#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace lv::test {

// Two printers, the second the default, both with US Letter and A4.
inline std::vector<lv::PrinterDestination> two_printers() { return { { "Proofer", false }, { "Office", true } }; }
inline std::vector<lv::PrinterMedia> letter_and_a4(const std::string&)
{
    return { { "na_letter_8.5x11in", 612, 792 }, { "iso_a4_210x297mm", 595.28, 841.89 } };
}

// A test whose dialogs run scripts: every dialog shown records where its content lies
// (s_origin) and runs the next script of s_scripts, or s_script when none is queued. The
// dialogs list two_printers() with letter_and_a4() until the test says otherwise.
template<class Base>
class ScriptedDialogTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        lv::g_print_dialog_printers = two_printers;
        lv::g_print_dialog_papers = letter_and_a4;
        lv::input::begin_script();
        s_script = nullptr;
        s_scripts.clear();
        lv::g_dialog_shown = [](DialogRef d) {
            Rect content {};
            GetWindowBounds(GetDialogWindow(d), kWindowContentRgn, &content);
            s_origin = Point { content.top, content.left };
            if (!s_scripts.empty()) {
                auto script = s_scripts.front();
                s_scripts.pop_front();
                script();
            } else if (s_script) {
                s_script();
            }
        };
    }
    void TearDown() override
    {
        lv::input::end_script();
        Base::TearDown();
    }
    // Clicks at a point of the dialog's content (known only once it is shown).
    static void click(SInt16 h, SInt16 v)
    {
        const Point p { SInt16(s_origin.v + v), SInt16(s_origin.h + h) };
        lv::input::push_mouse_down(p, 0);
        lv::input::push_mouse_up(p, 0);
    }
    static void type(const std::string& keys)
    {
        for (char c : keys) {
            lv::input::push_key(true, 0, UInt8(c), 0);
            lv::input::push_key(false, 0, UInt8(c), 0);
        }
    }
    // Item `item` of popup menu `menu`, chosen by a click on the popup at (h, v).
    static void choose(MenuID menu, MenuItemIndex item, SInt16 h, SInt16 v)
    {
        lv::input::menu_choice(menu, item);
        click(h, v);
    }
    // Clicks in the dialog under the one shown, whose origin a script kept in s_outer.
    static void on_outer(void (*clicks)())
    {
        const Point inner = s_origin;
        s_origin = s_outer;
        clicks();
        s_origin = inner;
    }
    static inline Point s_origin {};
    static inline Point s_outer {};
    static inline std::function<void()> s_script;
    static inline std::deque<std::function<void()>> s_scripts;
};

// What the printer was sent: each job's request and the file as it was at the send.
struct SentJob {
    lv::PrintJobRequest request;
    std::string text;
};

inline std::vector<SentJob>& sent_jobs()
{
    static std::vector<SentJob> jobs;
    return jobs;
}

// From now on sends land in sent_jobs() (emptied here) instead of a printer.
inline void capture_sends()
{
    sent_jobs().clear();
    lv::set_print_sender([](const lv::PrintJobRequest& request, std::string*) {
        std::ifstream in(request.file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        sent_jobs().push_back({ request, text.str() });
        return OSErr(noErr);
    });
}

// A test of printing: the procedure set and the separation head stay loaded once read,
// so they are read before handles are counted; the page rectangle is put back afterwards.
class PrintTest : public RenderTest {
protected:
    void SetUp() override
    {
        Str255 item;
        GetIndString(item, 270, 1);
        GetIndString(item, 276, 1);
        RenderTest::SetUp();
        m_page = gPageRect;
    }
    void TearDown() override
    {
        gPageRect = m_page;
        RenderTest::TearDown();
    }
    Rect m_page {};
};

// A document for separations: panels in process colours and one in a custom colour of
// a colour list of the test's own (the program's list is put back afterwards).
class SeparatedDocumentTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        m_savedList = gColorList;
        gColorList = ColorListHandle(NewHandleClear(Size(kColorListHeaderSize)));
        ASSERT_TRUE(gColorList);
    }
    void TearDown() override
    {
        DisposeHandle(gColorList);
        gColorList = m_savedList;
        PrintTest::TearDown();
    }
    // Appends a colour to the list; answers its index.
    SInt16 add_colour(const char* name, SInt16 model, UInt16 c0, UInt16 c1, UInt16 c2, UInt16 c3)
    {
        Str255 p;
        lv::set_pstring(p, name);
        EXPECT_EQ(AppendColorListRecord(0, model, c0, c1, c2, c3, p), noErr);
        return SInt16(ColorListCount(gColorList) - 1);
    }
    // Red at (20, 20, 80, 100), grey of `grey` at (20, 120, 80, 200), with `blue` a blue
    // at (100, 20, 160, 100), and orange in custom colour `spot` at `tint` percent at
    // (100, 120, 160, 200).
    void make_separated_document(UInt16 grey, bool blue, SInt16 spot, SInt16 tint)
    {
        StyleSpec red;
        red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        panel({ 20, 20, 80, 100 }, red);
        StyleSpec greyStyle;
        greyStyle.fill = { 1, { grey, grey, grey }, {}, 0 };
        panel({ 20, 120, 80, 200 }, greyStyle);
        if (blue) {
            StyleSpec blueStyle;
            blueStyle.fill = { 1, { 0, 0x8000, 0xFFFF }, {}, 0 };
            panel({ 100, 20, 160, 100 }, blueStyle);
        }
        StyleSpec orange;
        orange.fill = { 1, { 0xFFFF, 0x8000, 0 }, {}, 0 };
        ObjectRecHandle h = panel({ 100, 120, 160, 200 }, orange);
        StyleRecord& s = lv::styled_prefix(h)->style;
        s.slotColorInfo(0).bits = 0;
        s.slotColorInfo(0).set_spotColor(1);
        s.slotColorInfo(0).set_tint(tint);
        s.slotColorIndex(0) = spot;
    }
    ColorListHandle m_savedList = nullptr;
};

} // namespace lv::test
