/*
 * Exercises state badges, button numbering, image series group ids and web links on objects in a
 * document. Mouse clicks, keys and menu choices are queued as a script before a call, because the
 * dialog or popup consumes them while that call runs. Results are then read from the objects, the
 * shared link and group lists, the last menu command and the text a dialog showed on opening. The
 * fixture installs and removes the dialog hook and releases those shared lists after each test.
 */
#include "foundation/strings/MessageStrings.h"
#include "model/ImageSeries.h"
#include "model/Grouping.h"
#include "model/ObjectListUtilities.h"
#include "model/commands/ObjectPopupCommands.h"
#include "model/ObjectWebLinks.h"
#include "model/SeriesBadges.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "render/StateBadges.h"
#include "shell/menus/MenuCommands.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "platform/toolbox/WindowHost.h"
#include "tools/OptionsDialog.h"

#include "support/DocumentFixture.h"
#include "support/ProgramState.h"

#include <cstring>
#include <string>

using lv::test::DocumentTest;

namespace {

std::string ps(ConstStr255Param s) { return lv::pstring_to_std(s); }

// What the web link dialog's field showed when it opened.
std::string g_dialog_text;

// Installed as the hook that runs when a dialog is shown, so it captures the field before any
// scripted key changes it. Item 7 is the link field.
void note_dialog_text(DialogRef dialog)
{
    Str255 text;
    GetDialogItemTextByNumber(dialog, 7, text);
    g_dialog_text = ps(text);
}

// The user's part in the web link dialog (its window opens at 100, 100): keys typed into
// the field, clicks on its items.
void type_into_dialog(const char* keys)
{
    // Each character is sent with the same key code, so only the character value tells the keys
    // apart. A carriage return in the string accepts the dialog.
    for (const char* k = keys; *k; ++k) {
        lv::input::key_down(0x12, UInt8(*k));
        lv::input::key_up(0x12);
    }
}

// Takes dialog coordinates with the horizontal one first and adds the window origin. Point stores
// the vertical value first, so click_dialog(220, 20) clicks at v 120, h 320.
void click_dialog(SInt16 h, SInt16 v)
{
    lv::input::mouse_down(Point { SInt16(v + 100), SInt16(h + 100) });
    lv::input::mouse_up(Point { SInt16(v + 100), SInt16(h + 100) });
}

// The badge menu as it was last filled.
std::vector<std::string> badge_menu_items()
{
    std::vector<std::string> items;
    MenuRef menu = GetMenuHandle(kStateBadgeMenuID);
    // Menu items count from 1, and a missing menu gives an empty list.
    for (MenuItemIndex i = 1; menu && i <= CountMenuItems(menu); ++i) {
        Str255 s;
        GetMenuItemText(menu, i, s);
        // A disabled item gets a leading parenthesis, so a disabled separator reads as "(-".
        items.push_back((IsMenuItemEnabled(menu, i) ? "" : "(") + ps(s));
    }
    return items;
}

// Entries start at byte 16 and take eight bytes each, so id 5 begins at 16 + 40 = 56, and i picks
// one of its four 16-bit words. The list must be allocated, and the reference should not be kept
// across calls that could move the block.
UInt16& group_word(SInt32 id, int i) { return reinterpret_cast<UInt16*>(*gImageSeriesGroupList + 16 + 8 * id)[i]; }

}

// Gives each test the application's resources, the dialog hook and an input script on top of the
// document fixture.
class SeriesBadgesTest : public DocumentTest {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // The directory has to be set before the resources are reopened, and both come before the
        // strings below are read.
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::reopen_application_resources();
        DocumentTest::SetUp();
        // The message and link lists stay loaded once read.
        GetMessageString(243);
        Str255 s;
        GetIndString(s, kWebLinkStringListID, kDefaultWebLinkItem);
        // Counted after the two loads above, so the handles they keep are already part of the
        // baseline.
        m_handles = lv::live_handle_count();
        lv::g_dialog_shown = note_dialog_text;
        lv::input::begin_script();
    }

    void TearDown() override
    {
        lv::g_dialog_shown = nullptr;
        lv::input::end_script();
        // Both lists are globals filled by the tests. They are freed and set to null so the next
        // test starts without links or groups.
        if (gObjectURLList)
            DisposeStringList(gObjectURLList);
        gObjectURLList = nullptr;
        if (gImageSeriesGroupList)
            DisposeHandle(gImageSeriesGroupList);
        gImageSeriesGroupList = nullptr;
        DocumentTest::TearDown();
    }

    // Returns the object in slot i of a series. The object must have an alternate states handle;
    // slot 0 is the object the series was made from.
    ObjectRecHandle state(ObjectRecHandle h, int i) { return (*(*h)->alternateStatesH)->states[i]; }

    // Passes on the result of SetObjectURL, which is false for an empty link and for a refused
    // one.
    Boolean url(ObjectRecHandle h, const char* text)
    {
        Str255 s;
        lv::set_pstring(s, text);
        return SetObjectURL(h, s);
    }
};

TEST_F(SeriesBadgesTest, PositionCountAndMenuItem)
{
    ObjectRecHandle h = make(kPanelObject);
    // The flags tell which slots are filled. Here slot 1 is empty, so the series has four slots
    // but three states.
    make_series(h, 1, { true, false, true, true });
    SInt16 count = 0, item = 0;
    // The result is the slot number, while the menu item counts filled slots only. Slot 2 is the
    // second filled one, and state entries follow three fixed items, so its item is 3 + 2 = 5.
    EXPECT_EQ(GetAlternateStateIndex(state(h, 2), &count, &item), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(item, 5) << "the second state entry of the badge menu";

    ObjectRecHandle plain = make(kTextObject);
    EXPECT_EQ(GetAlternateStateIndex(plain, &count, &item), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(item, 1);
    ObjectRecHandle frame = make(kFrameObject);
    // The item pointer may be null when only the count is wanted; a frame object counts no states.
    GetAlternateStateIndex(frame, &count, nullptr);
    EXPECT_EQ(count, 0);

    ObjectRecHandle anim = make(kPanelObject);
    make_series(anim, 2, { true, true, true });
    EXPECT_EQ(GetAlternateStateIndex(state(anim, 1), &count, &item), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(item, 5);
    RecordAlternateStateIndexes();
    // Slot 0 is recorded, although slot 1 was the one queried above. The unary plus makes a plain
    // copy, because EXPECT_EQ takes references and this packed field cannot be bound to one.
    EXPECT_EQ(+(*(*anim)->alternateStatesH)->savedStateIndex, 0u);
}

TEST_F(SeriesBadgesTest, BadgeClicksAtEveryZoom)
{
    set_zoom(200);
    ObjectRecHandle h = make(kPanelObject, { 100, 100, 200, 300 });
    make_series(h, 1, { true, false, true, true });
    const Rect r = (*h)->totalImageRect;
    Rect popup, previous, next;
    // Supplies the three badge rectangles, so the clicks below are derived from the drawing code
    // rather than from fixed numbers.
    DrawAlternateStateTabs(&r, 1, 3, true, &popup, &previous, &next, false);
    // The odd starting value shows that item is set to 0 even when the click misses the badge.
    UInt16 item = 99;
    Boolean button = false;
    Point outside { SInt16(r.bottom + 50), SInt16(r.right + 50) };
    EXPECT_FALSE(TrackAlternateStateBadge(h, &item, &button, &outside));
    EXPECT_EQ(item, 0);

    // The badge stands on the object's view rectangle as it is (no second mapping).
    lv::input::menu_choice(kStateBadgeMenuID, 5);
    Point inPopup { SInt16(popup.top + 1), SInt16(popup.left + 1) };
    ASSERT_TRUE(TrackAlternateStateBadge(h, &item, &button, &inPopup));
    EXPECT_EQ(item, 5);
    EXPECT_TRUE(button);
    EXPECT_EQ(lv::input::last_popup_item(), 4) << "the shown state is preselected";
    EXPECT_EQ(badge_menu_items(),
        (std::vector<std::string> { "Web Link...", "Button States...", "(-", "Normal", "Pressed", "Released" }));
    // The separator cannot be chosen; dismissing chooses nothing.
    lv::input::menu_choice(kStateBadgeMenuID, 3);
    ASSERT_TRUE(TrackAlternateStateBadge(h, &item, &button, &inPopup));
    EXPECT_EQ(item, 0);
    // A choice of 0 stands for dismissing the menu. The click still counts as handled, so the call
    // returns true with item 0.
    lv::input::menu_choice(kStateBadgeMenuID, 0);
    ASSERT_TRUE(TrackAlternateStateBadge(h, &item, &button, &inPopup));
    EXPECT_EQ(item, 0);

    Point inNext { SInt16(next.top + 1), SInt16(next.left + 1) };
    ASSERT_TRUE(TrackAlternateStateBadge(h, &item, &button, &inNext));
    EXPECT_EQ(item, 0);
    // The menu number is in the high word and the item in the low word: menu 135, item 6.
    EXPECT_EQ(lv::last_menu_command(), (135 << 16) | 6);
    // The series has no state in slot 1, so stepping on from slot 0 must reach slot 2.
    EXPECT_TRUE(ObjectIsInList(state(h, 2))) << "the next filled state is shown";
}

TEST_F(SeriesBadgesTest, LinksAreSharedAndCompacted)
{
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kTextObject);
    ASSERT_TRUE(url(a, "example.org/one"));
    ASSERT_TRUE(url(b, "EXAMPLE.org/two"));
    ObjectRecHandle c = make(kPanelObject);
    ASSERT_TRUE(url(c, "example.ORG/ONE"));
    // The comparison ignores letter case, so the third link reuses the first one's key.
    EXPECT_EQ(+(*c)->URLKey, +(*a)->URLKey) << "equal links are kept once";
    EXPECT_EQ(CountStringListItems(gObjectURLList), 2);
    EXPECT_FALSE(url(a, "")) << "an empty link detaches";
    EXPECT_FALSE((*a)->urlIsAttached());
    (*c)->set_urlIsAttached(0); // the last user of "one" goes
    // Removes entries that no object uses any more and renumbers the rest. The second link becomes
    // entry 1, so the key held by b must change with it while its text keeps its original case.
    CompactURLList();
    ASSERT_EQ(CountStringListItems(gObjectURLList), 1);
    Str255 s;
    ASSERT_TRUE(GetObjectURL(b, s));
    EXPECT_EQ(ps(s), "EXAMPLE.org/two");
    EXPECT_EQ(+(*b)->URLKey, 1u);
}

TEST_F(SeriesBadgesTest, OverlappingButtonSeriesShareANumber)
{
    ObjectRecHandle lone = make(kPanelObject, { 500, 500, 520, 520 });
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 100, 100 });
    make_series(a, 1, { true, true });
    // This rectangle overlaps the first between 50 and 100 both ways, which is what joins the two
    // series under one number. The third series touches neither and gets its own.
    ObjectRecHandle b = make(kPanelObject, { 50, 50, 150, 150 });
    make_series(b, 1, { true, true });
    ObjectRecHandle far = make(kPanelObject, { 300, 300, 350, 350 });
    make_series(far, 1, { true, true });
    (void)lone;
    AssignButtonIndexes();
    EXPECT_EQ((*a)->buttonIndex(), (*b)->buttonIndex());
    // The number is also given to the states that are not showing, so switching state does not
    // change it.
    EXPECT_EQ((*state(b, 1))->buttonIndex(), (*a)->buttonIndex());
    EXPECT_NE((*far)->buttonIndex(), (*a)->buttonIndex());
    EXPECT_EQ((*a)->buttonIndex(), 1u) << "the tail-most object without states advanced the counter";
}

TEST_F(SeriesBadgesTest, ImportedSeriesTakeFreeIdsAndKeepTheirTargets)
{
    // The document already uses ids 5 and 7, and the incoming objects, marked by tempFlag, carry
    // the same two. Merging must give only the marked ones new ids and adjust the references
    // between them.
    gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    ObjectRecHandle mine = make(kPanelObject);
    make_series(mine, 1, { true, true, true, true });
    (*(*mine)->alternateStatesH)->targetGroupID = 5;
    // The top bit of an entry's first word marks the id as in use.
    group_word(5, 0) = 0x8000;
    ObjectRecHandle myTarget = make(kPanelObject);
    make_series(myTarget, 3, { true, true });
    (*(*myTarget)->alternateStatesH)->targetGroupID = 7;

    ObjectRecHandle button = make(kPanelObject);
    make_series(button, 1, { true, true, true, true });
    (*(*button)->alternateStatesH)->targetGroupID = 5;
    (*button)->set_tempFlag(1);
    ObjectRecHandle target = make(kPanelObject);
    make_series(target, 3, { true, true });
    (*(*target)->alternateStatesH)->targetGroupID = 7;
    (*target)->set_tempFlag(1);

    Handle incoming = NewHandleClear(kImageSeriesGroupListSize);
    reinterpret_cast<UInt16*>(*incoming + 16 + 8 * 5)[0] = 0x8000;
    // A state word holds the target id from bit 7 up and the target's state value in the low seven
    // bits: 7 * 128 + 9 = 905.
    reinterpret_cast<UInt16*>(*incoming + 16 + 8 * 5)[1] = UInt16((7 << 7) | 9);
    MergeImageSeriesGroupList(incoming);

    UInt8 newTarget = (*(*target)->alternateStatesH)->targetGroupID;
    UInt8 newButton = (*(*button)->alternateStatesH)->targetGroupID;
    EXPECT_NE(newTarget, 7);
    EXPECT_NE(newTarget, 0);
    // The former id is kept beside the new one, so 7 can still be traced to its replacement.
    EXPECT_EQ((*(*target)->alternateStatesH)->savedTargetGroupID, 7);
    EXPECT_NE(newButton, 5);
    EXPECT_NE(newButton, 0);
    EXPECT_EQ((*(*mine)->alternateStatesH)->targetGroupID, 5) << "the document's own series keep their ids";
    EXPECT_EQ(group_word(newButton, 0), 0x8000) << "in use, nothing pending";
    EXPECT_EQ((group_word(newButton, 1) >> 7) & 0x3F, newTarget) << "the state word follows the renumbered target";
    EXPECT_EQ(group_word(newButton, 1) & 0x7F, 9);

    ObjectRecHandle found;
    SInt16 value, group;
    // Looks up the target through the renumbered entry, which shows that the list and the objects
    // agree after the merge.
    ASSERT_TRUE(FindButtonTargetObject(button, 1, &found, &value, &group));
    EXPECT_TRUE(found == target);
    EXPECT_EQ(value, 9);
}

TEST_F(SeriesBadgesTest, ImportWithEveryEntryInUseGivesNoGroup)
{
    gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    // A target id has six bits, and 0 means no group, so ids 1 to 63 fill the list completely.
    for (int id = 1; id <= 63; ++id) {
        ObjectRecHandle mine = make(kPanelObject);
        make_series(mine, 1, { true, true });
        (*(*mine)->alternateStatesH)->targetGroupID = UInt8(id);
        group_word(id, 0) = 0x8000;
    }
    ObjectRecHandle button = make(kPanelObject);
    make_series(button, 1, { true, true });
    (*(*button)->alternateStatesH)->targetGroupID = 3;
    (*button)->set_tempFlag(1);
    ObjectRecHandle target = make(kPanelObject);
    make_series(target, 3, { true, true });
    (*(*target)->alternateStatesH)->targetGroupID = 2;
    (*target)->set_tempFlag(1);
    MergeImageSeriesGroupList(NewHandleClear(kImageSeriesGroupListSize));
    // With no free id the series ends up without a group instead of sharing id 3 with a series of
    // the document.
    EXPECT_EQ((*(*button)->alternateStatesH)->targetGroupID, 0);
}

TEST_F(SeriesBadgesTest, PopupEditsTheWebLink)
{
    ObjectRecHandle h = make(kPanelObject);
    // The keys are queued first because the dialog opens and closes inside the next call.
    type_into_dialog("www.example.net/mine\r");
    HandleObjectPopupItem(h, 1, 0);
    EXPECT_EQ(g_dialog_text, "") << "an object without a link starts with none";
    Str255 s;
    ASSERT_TRUE(GetObjectURL(h, s));
    EXPECT_EQ(ps(s), "www.example.net/mine");
    EXPECT_EQ(gWebLinkAttached, 1);

    // "No link" leaves none, and the next edit starts empty again.
    click_dialog(220, 20);
    type_into_dialog("\r");
    HandleObjectPopupItem(h, 1, 0);
    EXPECT_EQ(g_dialog_text, "www.example.net/mine") << "a linked object shows its link";
    EXPECT_FALSE((*h)->urlIsAttached());
    // The buffer still holds text after the link is removed, so the next edit must look at the
    // object's attached flag to start empty.
    EXPECT_NE(ps(gWebLinkBuffer), "");
    type_into_dialog("\r");
    HandleObjectPopupItem(h, 1, 0);
    EXPECT_EQ(g_dialog_text, "");
    EXPECT_FALSE((*h)->urlIsAttached());

    // Cancelling changes nothing.
    type_into_dialog("ignored");
    // This click lands on Cancel, so the typed text is dropped.
    click_dialog(260, 130);
    HandleObjectPopupItem(h, 1, 0);
    EXPECT_FALSE((*h)->urlIsAttached());
}

TEST_F(SeriesBadgesTest, LinksThatRunCodeAreRefused)
{
    // Pairs a link with whether it counts as script. Leading spaces, a tab or line break inside
    // the scheme and upper case must not hide it, while the same word later in an address or in a
    // page name is harmless to the check.
    struct Case {
        const char* link;
        bool script;
    } cases[] = {
        { "javascript:alert(1)", true }, { "  JavaScript:alert(1)", true }, { "java\tscript:x", true },
        { "jav\nascript:x", true }, { "VBSCRIPT:x", true }, { "data:text/html,x", true },
        { "http://x.test/javascript:", false }, { "https://x.test", false }, { "mailto:a@x.test", false },
        { "#", false }, { "page.html", false }, { "javascripts.html", false },
    };
    ObjectRecHandle h = make(kPanelObject);
    for (const Case& c : cases) {
        EXPECT_EQ(lv::is_script_link(c.link), c.script) << c.link;
        EXPECT_EQ(url(h, c.link), !c.script) << c.link;
    }
    // The dialog keeps a script link from being attached: OK does not close it, and the
    // dialog ends as Cancel does when the user gives up.
    ASSERT_TRUE(url(h, "https://x.test/kept"));
    click_dialog(220, 20); // "No link" empties the field
    type_into_dialog("javascript:alert(1)\r");
    HandleObjectPopupItem(h, 1, 0);
    EXPECT_EQ(g_dialog_text, "https://x.test/kept");
    EXPECT_EQ(gWebLinkAttached, 1) << "the dialog did not take the script link";
    Str255 s;
    ASSERT_TRUE(GetObjectURL(h, s));
    EXPECT_EQ(ps(s), "https://x.test/kept");
}

TEST_F(SeriesBadgesTest, GroupLinkReachesEveryMember)
{
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kTextObject);
    SetAllObjectsSelected(true);
    GroupSelection();
    ObjectRecHandle begin = gTopObjectHandle;
    // Grouping adds the marker objects itself, so the begin marker is found by walking the list
    // from the top.
    while (begin && lv::kind_of(begin) != kGroupBeginMarker)
        begin = lv::next_of(begin);
    ASSERT_TRUE(begin);
    type_into_dialog("example.org/group\r");
    HandleObjectPopupItem(begin, 1, 0);
    EXPECT_TRUE((*a)->urlIsAttached());
    EXPECT_TRUE((*b)->urlIsAttached());
    // The members refer to the same list entry as the marker, not to copies of the link.
    EXPECT_EQ(+(*a)->URLKey, +(*begin)->URLKey);
}

TEST_F(SeriesBadgesTest, SeriesCommandByType)
{
    // The command is what is checked: its dialog answers Cancel at once.
    lv::set_series_dialog_answer(nullptr);
    ObjectRecHandle h = make(kPanelObject);
    SInt32 before = lv::last_menu_command();
    HandleObjectPopupItem(h, 2, 0);
    // Item 2 picks its command from the series type, so an object without a series must leave the
    // last command as it was.
    EXPECT_EQ(lv::last_menu_command(), before) << "type 0 does nothing";
    (*h)->set_imageSeriesType(2);
    HandleObjectPopupItem(h, 2, 0);
    EXPECT_EQ(lv::last_menu_command(), (135 << 16) | 25);
    (*h)->set_imageSeriesType(3);
    HandleObjectPopupItem(h, 2, 0);
    EXPECT_EQ(lv::last_menu_command(), (135 << 16) | 44);
}

TEST_F(SeriesBadgesTest, StateItemsPlainAndCompact)
{
    ObjectRecHandle h = make(kPanelObject);
    make_series(h, 1, { true, true, false, true });
    ObjectRecHandle s1 = state(h, 1);
    ObjectRecHandle s3 = state(h, 3);
    // Without the compact flag the item maps straight to a slot, so item 5 means slot 1.
    HandleObjectPopupItem(h, 5, 0); // plain: item − 4
    EXPECT_TRUE(ObjectIsInList(s1));
    HandleObjectPopupItem(s1, 4, 0);
    EXPECT_TRUE(ObjectIsInList(h)) << "item 4 without the compact flag shows position 0";

    // Compact: positions 1 and 3 are the filled ones once slot 0 is empty.
    (*(*h)->alternateStatesH)->states[0] = nullptr;
    HandleObjectPopupItem(h, 4, 1);
    EXPECT_TRUE(ObjectIsInList(s1));
    // With the compact flag, items count filled slots from item 4. Only slots 1 and 3 remain, so
    // item 5 now means slot 3, where the plain rule would give slot 1.
    HandleObjectPopupItem(s1, 5, 1);
    EXPECT_TRUE(ObjectIsInList(s3));
    HandleObjectPopupItem(s3, 6, 1);
    EXPECT_TRUE(ObjectIsInList(s3)) << "no slot reaches item 6";
    // h left its series: it is disposed of here.
    DisposeObject(h);
}
