// The workshop's drawers and the toolbar's opacity popup: what a choice writes into the
// current style part, how the popups map the pointer to a choice, and clicks through the
// event loop that re-render the selected object.
#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/FillChoices.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/OpacityPopup.h"

#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopColorExchange.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "render/ColorTableEntry.h"
#include "shell/prefs/PreferencesWindow.h"
#include "render/cache/LockedWorlds.h"
#include "styles/DocumentColorList.h"
#include "styles/ColorPalettes.h"
#include "platform/core/PascalStrings.h"
#include "support/ImagePredicate.h"
#include "support/InstalledLibrary.h"
#include "support/PortPixels.h"
#include "foundation/QDStateSavers.h"
#include "render/LibraryPictures.h"

#include "palettes/WindowSnapshot.h"
#include "documents/LibraryImages.h"
#include "palettes/PaletteTestMenus.h"
#include "platform/toolbox/MenuEvents.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/menus/MenuBar.h"
#include "documents/records/ResourceFlippers.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "platform/media/RasterFiles.h"
#include "views/lists/PhotoAlbumList.h"
#include "views/lists/ShaderListView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

struct PopupTest : lv::test::PaletteDocumentTest {
    void SetUp() override
    {
        PaletteDocumentTest::SetUp();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::reset_style_workshop_window();
        lv::reset_workshop_popup_state();
        lv::reset_opacity_popup();
        PaletteDocumentTest::TearDown();
    }
    static StyleRecord& style(ObjectRecHandle h) { return lv::styled_prefix(h)->style; }
    static CurrentStylePart& part(int p) { return gCurrentStyleSettings.parts[p]; }
    // A press and release at a point of the window's content, through the event loop.
    static void click(WindowRef window, Point local, double hold = 0)
    {
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        const Point where { SInt16(content.top + local.v), SInt16(content.left + local.h) };
        lv::input::mouse_down(where);
        if (hold > 0)
            lv::input::pause(hold);
        lv::input::mouse_up(where);
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    static void drag(WindowRef window, Point from, Point to)
    {
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        auto global = [&](Point p) { return Point { SInt16(content.top + p.v), SInt16(content.left + p.h) }; };
        lv::input::mouse_down(global(from));
        lv::input::pause(0.05);
        lv::input::mouse_move(global(to));
        lv::input::pause(0.05);
        lv::input::mouse_up(global(to));
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    // A press that moves to `to`, is held there and let go, through the event loop.
    static void press_and_hold(Point from, Point to, double hold)
    {
        lv::input::mouse_down(from);
        lv::input::pause(0.05);
        lv::input::mouse_move(to);
        lv::input::pause(hold);
        lv::input::mouse_up(to);
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    static void snapshot(WindowRef window, const char* name) { lv::test::snapshot_window(window, name); }
    // The workshop open on a selected panel, and the fill-type popup shown.
    ObjectRecHandle open_on_panel()
    {
        ObjectRecHandle panel = make(9);
        SetActiveObject(panel);
        ToggleStyleWorkshopWindow(false);
        return panel;
    }
    // The same with the fill-type popup shown on a tab, for the main fill.
    ObjectRecHandle open_on_tab(SInt32 tab)
    {
        ObjectRecHandle panel = open_on_panel();
        EXPECT_TRUE(GetFillTypePopupWindow());
        gWorkshopPage = 0;
        gWorkshopElement = 0;
        gFillTypePopup->Show();
        gFillTypeTab = tab;
        ShowFillTypeTabPane();
        return panel;
    }
};

// ---- Fill choices ----------------------------------------------------------------------

TEST_F(PopupTest, AFillChoiceSetsTheTextureTypeAndImageOfThePart)
{
    struct Case {
        UInt32 page, element;
        SInt16 value;
        int part;
        unsigned fillKind;
        SInt32 imageID;
    };
    const Case cases[] = {
        { 0, 0, 270, kPartMainFill, 2, 258 - 270 },
        { 0, 0, 2100, kPartMainFill, 2, -2101 },   // an album picture keeps its number
        { 0, 2, 2100, kPartMainOutline, 2, 258 - 2100 },
        { 1, 0, 2100, kPartShadowFill, 2, 258 - 2100 },  // no albums on the shadow page
        { 0, 0, 300, kPartMainFill, 2, 258 - 300 },
        { 0, 0, 40, kPartMainFill, 1, 77 },         // a pattern keeps the image it had
    };
    for (const Case& c : cases) {
        ResetCurrentStyleSettings();
        gWorkshopPage = c.page;
        gWorkshopElement = c.element;
        part(c.part).imageID = 77;
        gCurrentStyleSettings.mainFillType = 2;
        ApplyFillTypeChoice(0, c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(part(c.part).partValue, c.value);
        EXPECT_EQ(part(c.part).fillInfo.fillKind(), c.fillKind);
        EXPECT_EQ(part(c.part).imageID, c.imageID);
    }
    // A texture on the main fill turns a blend into a plain fill.
    ResetCurrentStyleSettings();
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    gCurrentStyleSettings.mainFillType = 2;
    ApplyFillTypeChoice(0, 270);
    EXPECT_EQ(gCurrentStyleSettings.mainFillType, 1);
    // The same value again changes nothing; 0 stands for the remembered setting.
    part(kPartMainFill).imageID = 5;
    SyncFillTextureFromSetting(270, 270);
    EXPECT_EQ(part(kPartMainFill).imageID, 5);
    gRememberedFillSetting = 280;
    ApplyFillTypeChoice(270, 0);
    EXPECT_EQ(part(kPartMainFill).partValue, 280);
}

TEST_F(PopupTest, TheShadowFillSwitchesTheShadowOnAndOff)
{
    gWorkshopPage = 1;
    gWorkshopElement = 0;
    gCurrentStyleSettings.shadowOn = 0;
    ApplyFillTypeChoice(0, 5);
    EXPECT_EQ(gCurrentStyleSettings.shadowOn, 1);
    ApplyFillTypeChoice(5, 0);
    gRememberedFillSetting = 0;
    part(kPartShadowOutline).partValue = part(kPartShadowPinStripe).partValue = 0;
    SetCurrentElementSetting(0);
    SyncFillTextureFromSetting(5, 0);
    EXPECT_EQ(gCurrentStyleSettings.shadowOn, 0);
}

TEST_F(PopupTest, ThePopupOpensOnTheTabOfTheElementsSetting)
{
    struct Case {
        UInt32 page;
        SInt32 setting;
        bool shader;
        SInt32 tab;
    };
    const Case cases[] = { { 0, 2000, false, 1 }, { 0, 1500, false, 2 }, { 0, 600, false, 3 }, { 0, 284, false, 0 },
        { 0, 284, true, 2 }, { 1, 2000, false, 0 } };
    for (const Case& c : cases) {
        gWorkshopPage = c.page;
        gWorkshopElement = 0;
        gCurElementSettingCache = c.setting;
        gCurrentStyleSettings.shaderFillInfo.set_fillShader_OnOff(c.shader ? 1 : 0);
        EXPECT_EQ(FillTypeTabForCurrentElement(), c.tab) << c.setting;
    }
}

// ---- The swatch grid ---------------------------------------------------------------------

TEST_F(PopupTest, TheSwatchGridMapsEachCellToItsSetting)
{
    gFillTypeLayout[1] = { 34, 7, 284, 303 };
    gFillTypeTab = 0;
    const SInt16 top = 34, left = 7;
    struct Case {
        SInt16 v, h;
        SInt16 value;
    };
    const Case cases[] = {
        { 20, 20, 0 }, { 20, 60, 1 }, { 20, 100, 2 },       // the plain choices
        { 20, 140, 259 }, { 60, 20, 264 },                   // textures: 256 + 8r + c
        { 130, 230, 298 }, { 130, 270, 303 },                // the last two cells
        { 155, 10, 2 }, { 155, 22, 3 }, { 167, 10, 26 },     // patterns: 2 + 24r + c
        { 1, 1, 0 },                                         // the rim pins to the nearest cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwatchValueAt({ SInt16(top + c.v), SInt16(left + c.h) }), c.value) << c.v << "," << c.h;
    EXPECT_EQ(SwatchValueAt({ SInt16(top - 1), left }), -1);
    EXPECT_EQ(SwatchValueAt({ 300, 300 }), -1);
    // The first pattern frames the third cell of the pattern rows; 300 has no cell on show.
    Rect r {};
    ASSERT_TRUE(SwatchCellRect(2, { top, left }, &r));
    EXPECT_EQ(r.left, left + 3 + 72);
    EXPECT_FALSE(SwatchCellRect(300, { top, left }, &r));
}

TEST_F(PopupTest, ClickingASwatchRerendersTheSelectedPanelAndUndoes)
{
    ObjectRecHandle panel = open_on_panel();
    ASSERT_TRUE(gStyleWorkshopWindow);
    ASSERT_TRUE(GetFillTypePopupWindow());
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    gFillTypePopup->Show();
    WindowRef popup = gFillTypePopupWindow;
    ASSERT_TRUE(IsWindowVisible(popup));
    EXPECT_EQ(gFillTypeTab, 0);
    snapshot(popup, "fill_type_popup");
    // The cell of pattern 40: row 1, column 14 of the patterns.
    const Rect g = gFillTypeLayout[1];
    click(popup, { SInt16(g.top + 4 + 144 + 12 + 5), SInt16(g.left + 4 + 14 * 12 + 5) });
    EXPECT_EQ(style(panel).mainFill, 2 + 24 + 14);
    EXPECT_EQ(gFileIsDirty, 1);
    // Then a texture.
    click(popup, { SInt16(g.top + 4 + 36 + 10), SInt16(g.left + 4 + 36 * 2 + 10) });
    EXPECT_EQ(style(panel).mainFill, 256 + 8 + 2);
    EXPECT_EQ(style(panel).mainFillTextureType.fillKind(), 2u);
    snapshot(popup, "fill_type_popup_texture");
    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    EXPECT_NE(style(gTopObjectHandle).mainFill, 256 + 8 + 2);
    // The close box only hides it; the tabs switch the panes.
    click(popup, { SInt16(gFillTypeLayout[0].top + 8), SInt16(gFillTypeLayout[0].left + 3 * 74 + 20) });
    EXPECT_EQ(gFillTypeTab, 3);
    EXPECT_TRUE(FillTypePopupGridHidden());
}

// While the pointer moves over the grid, the selected object follows it only when the
// preferences ask for updates during tracking; the element's setting follows it always.
TEST_F(PopupTest, TheGridAppliesWhilePointingOnlyWithLiveUpdates)
{
    ObjectRecHandle panel = open_on_panel();
    ASSERT_TRUE(GetFillTypePopupWindow());
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    gFillTypePopup->Show();
    const Rect g = gFillTypeLayout[1];
    // Window points of two pattern cells: row 1, columns 14 and 15 of the patterns.
    const Point cells[2] = { { SInt16(g.top + 4 + 144 + 12 + 5), SInt16(g.left + 4 + 14 * 12 + 5) },
        { SInt16(g.top + 4 + 144 + 12 + 5), SInt16(g.left + 4 + 15 * 12 + 5) } };
    for (const bool live : { false, true }) {
        SetHotUpdatesWhileMouseTracking(live);
        const SInt16 before = style(panel).mainFill;
        const SInt16 previous = GetCurrentElementSetting();
        const Point at = cells[live ? 1 : 0];
        HitSwatchGrid(at, previous, false);
        EXPECT_EQ(GetCurrentElementSetting(), SwatchValueAt(at)) << live;
        EXPECT_EQ(style(panel).mainFill, live ? SwatchValueAt(at) : before) << live;
    }
}

// A press in the album list follows the mouse: the photo under the release is chosen,
// the selected object shows the photo under the mouse while the press lasts only when the
// preferences ask for updates during tracking, and a press that ends outside the list,
// after holding below it long enough to scroll it, chooses nothing and leaves the object
// as it was.
TEST_F(PopupTest, AnAlbumPressFollowsTheMouseAndScrollsAndOnlyTheReleaseChooses)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "lv-album-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    // Two albums' worth of rows: 30 photos, six rows of five, more than the pane shows.
    std::vector<UInt32> pixels(40 * 30, 0xFF3080C0u);
    for (int i = 0; i < 30; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%02d.png", i);
        ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 40, 30, 40 }, {}, (folder / name).string()),
            noErr);
    }
    lv::set_photo_library_paths((folder / "none.db").string(), "", folder.string());
    ObjectRecHandle panel = open_on_tab(1);
    WindowRef popup = gFillTypePopupWindow;
    IPhotoListData* list = gIPhotoListData;
    ASSERT_TRUE(list && list->view);
    ASSERT_TRUE(LoadIPhotoAlbum());
    ASSERT_EQ(list->photoCount, 30u);
    HIRect bounds {};
    HIViewGetBounds(list->view, &bounds);
    ASSERT_LT(bounds.size.height, 6 * list->rowHeight) << "the list must be taller than its view";
    Rect content {};
    GetWindowBounds(popup, kWindowContentRgn, &content);
    // The global point of the middle of a photo's cell (the list not scrolled).
    auto photo = [&](int n) {
        HIPoint p { bounds.origin.x + bounds.size.width / 5 * (float(n % 5) + 0.5f),
            bounds.origin.y + list->rowHeight * (float(n / 5) + 0.5f) };
        HIViewConvertPoint(&p, list->view, nullptr);
        return Point { SInt16(content.top + p.y), SInt16(content.left + p.x) };
    };
    HIPoint below { bounds.origin.x + 20, bounds.origin.y + bounds.size.height + 30 };
    HIViewConvertPoint(&below, list->view, nullptr);
    const Point outside { SInt16(content.top + below.y), SInt16(content.left + below.x) };
    EXPECT_EQ(AlbumPhotoAt(list, { bounds.origin.x + 1, bounds.origin.y + bounds.size.height + 1 }), -1);

    // What the selected object shows half-way through the press.
    static SInt16 s_midway;
    static ObjectRecHandle s_panel;
    s_panel = panel;
    for (const bool live : { false, true }) {
        SetHotUpdatesWhileMouseTracking(live);
        list->originY = 0;
        const SInt16 before = style(panel).mainFill;
        s_midway = -1;
        EventLoopTimerRef probe = nullptr;
        ASSERT_EQ(InstallEventLoopTimer(
                      GetCurrentEventLoop(), 0.3, 0, [](EventLoopTimerRef, void*) { s_midway = style(s_panel).mainFill; },
                      nullptr, &probe),
            noErr);
        press_and_hold(photo(1), photo(7), 0.5);
        (void)RemoveEventLoopTimer(probe); // already fired
        EXPECT_EQ(s_midway, live ? 2007 : before) << live;
        EXPECT_EQ(style(panel).mainFill, 2007) << "the photo under the release, not under the press: " << live;
        EXPECT_EQ(gCurrentPhotoLibraryImageID, 2007) << live;
    }
    snapshot(popup, "fill_type_popup_album");

    // Held below the list it scrolls; let go there, nothing changes.
    SetHotUpdatesWhileMouseTracking(true);
    list->originY = 0;
    const SInt16 before = style(panel).mainFill;
    press_and_hold(photo(2), outside, 2.0);
    EXPECT_GT(list->originY, 0) << "held below the list, it scrolled";
    EXPECT_LE(list->originY, 6 * list->rowHeight - bounds.size.height);
    EXPECT_EQ(style(panel).mainFill, before) << "let go outside: the object keeps its photo";
    EXPECT_EQ(GetCurrentElementSetting(), before);
    SetHotUpdatesWhileMouseTracking(false);
    fs::remove_all(folder);
}

// The shader list follows a press the same way: the shader under the release is chosen,
// and a press that ends outside the list leaves the element and the object as they were,
// even after the selected object showed the shaders it passed over.
TEST_F(PopupTest, AShaderPressChoosesTheShaderUnderTheReleaseAndOutsideChoosesNothing)
{
    ObjectRecHandle panel = open_on_tab(2);
    WindowRef popup = gFillTypePopupWindow;
    ShaderListData* list = gShaderListData;
    ASSERT_TRUE(list && list->view && list->itemCount > 10);
    HIRect bounds {};
    HIViewGetBounds(list->view, &bounds);
    Rect content {};
    GetWindowBounds(popup, kWindowContentRgn, &content);
    auto global = [&](HIPoint p) {
        HIViewConvertPoint(&p, list->view, nullptr);
        return Point { SInt16(content.top + p.y), SInt16(content.left + p.x) };
    };
    auto cell = [&](int n) {
        const int columns = int(list->columnCount);
        return global({ bounds.origin.x + list->cellWidth * (float(n % columns) + 0.5f),
            bounds.origin.y + list->rowHeight * (float(n / columns) + 0.5f) });
    };
    const Point outside = global({ bounds.origin.x + 20, bounds.origin.y + bounds.size.height + 30 });

    SetHotUpdatesWhileMouseTracking(true);
    ASSERT_FALSE(GetCurrentShaderOnOff(0));
    const SInt16 fill = style(panel).mainFill;
    const UInt32 fillType = style(panel).mainFillType();
    press_and_hold(cell(1), outside, 1.0);
    EXPECT_GT(list->originY, 0) << "held below the list, it scrolled";
    EXPECT_FALSE(GetCurrentShaderOnOff(0)) << "let go outside: no shader";
    EXPECT_EQ(style(panel).mainFill, fill) << "the object is as it was";
    EXPECT_EQ(style(panel).mainFillType(), fillType);
    EXPECT_FALSE(style(panel).shaderFillInfo.fillShader_OnOff());

    list->originY = 0;
    press_and_hold(cell(1), cell(3), 0.2);
    EXPECT_TRUE(GetCurrentShaderOnOff(0));
    EXPECT_EQ(gCurrentShaderIndex, 3) << "the shader under the release";
    snapshot(popup, "fill_type_popup_shader");
    SetHotUpdatesWhileMouseTracking(false);
}

TEST_F(PopupTest, TheShaderTabIsShutOnTheShadowPage)
{
    open_on_panel();
    ASSERT_TRUE(GetFillTypePopupWindow());
    gWorkshopPage = 1;
    gFillTypeTab = 2;
    ShowFillTypeTabPane();
    EXPECT_EQ(gFillTypeTab, 0);
    click(gFillTypePopupWindow, { SInt16(gFillTypeLayout[0].top + 8), SInt16(gFillTypeLayout[0].left + 2 * 74 + 20) });
    EXPECT_EQ(gFillTypeTab, 0);
}

TEST_F(PopupTest, TheTilingSegmentsAndResetEditThePartsTiling)
{
    open_on_panel();
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    TilingMethodSegmentHit(3);
    EXPECT_EQ(part(kPartMainFill).tile.tilingMethod(), 2u);
    gTileEditingCopy.numHorTiles = 5;
    ResetTileControls();
    SyncTileControls();
    EXPECT_EQ(SInt32(part(kPartMainFill).tile.numHorTiles), 1);
    EXPECT_EQ(part(kPartMainFill).tile.tilingMethod(), 0u);
}

// ---- The fill options and album menus --------------------------------------------------

// Both fill options menus open marked from the fill of the page: Scale to Fit (1) or Tile
// (2), Overprint (4), Fill (6) or Stroke (7). The event reaches the window whose control
// opened the menu, here the one under the pointer; other menus are left to the
// application.
TEST_F(PopupTest, TheFillOptionsMenusAreMarkedFromTheFillOfThePage)
{
    MenuRef popupMenu = GetMenu(160), workshopMenu = GetMenu(260);
    ASSERT_TRUE(popupMenu && workshopMenu);
    gPopupMenus[kFillOptionsMenuSlot] = popupMenu;
    gPopupMenus[kWorkshopFillOptionsMenuSlot] = workshopMenu;
    for (MenuRef m : { popupMenu, workshopMenu })
        InsertMenu(m, kInsertHierarchicalMenu);
    static const EventTypeSpec kEnable[] = { { kEventClassMenu, kEventMenuEnableItems } };
    EventHandlerRef tracking = nullptr;
    ASSERT_EQ(InstallApplicationEventHandler(HandleMenuTrackingEvent, 1, kEnable, nullptr, &tracking), noErr);
    open_on_tab(0);
    WindowRef workshop = gStyleWorkshopWindow ? gStyleWorkshopWindow->GetWindowRef() : nullptr;
    ASSERT_TRUE(workshop && gFillTypePopupWindow);
    auto middle = [](WindowRef w) {
        Rect r {};
        GetWindowBounds(w, kWindowContentRgn, &r);
        return Point { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
    };
    auto open_over = [](WindowRef w, MenuRef m, Point where) {
        WindowRef found = nullptr;
        (void)FindWindow(where, &found);
        ASSERT_EQ(found, w) << "the menu opens over its window " << IsWindowVisible(w) << " " << (w == gFillTypePopupWindow) << " at " << where.v << "," << where.h;
        lv::input::set_mouse(where);
        lv::input::menu_choice(GetMenuID(m), 0);
        (void)PopUpMenuSelect(m, where.v, where.h, 1);
    };
    struct Case {
        UInt32 page;
        unsigned tileKind;
        UInt8 overPrint, stroke;
        std::vector<MenuItemIndex> marked;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, { 2, 6 } },
        { 0, 3, 1, 1, { 1, 4, 7 } },
        { 0, 1, 0, 1, { 2, 7 } },
        { 1, 2, 1, 0, { 1, 4, 6 } },
        { 2, 0, 0, 1, { 2, 7 } }, // the effects page reads the shadow fill too
    };
    for (const Case& c : cases) {
        gWorkshopPage = c.page;
        // The other page's fill says the opposite, so that reading the wrong one shows.
        CurrentStylePart& read = part(c.page == 0 ? kPartMainFill : kPartShadowFill);
        CurrentStylePart& other = part(c.page == 0 ? kPartShadowFill : kPartMainFill);
        read.fillInfo.set_tileKind(c.tileKind);
        read.overPrint = c.overPrint;
        other.fillInfo.set_tileKind(c.tileKind <= 1 ? 3 : 0);
        other.overPrint = UInt8(!c.overPrint);
        (c.page == 0 ? gCurrentStyleSettings.fillIsStroke : gCurrentStyleSettings.shadowFillIsStroke) = c.stroke;
        (c.page == 0 ? gCurrentStyleSettings.shadowFillIsStroke : gCurrentStyleSettings.fillIsStroke) = UInt8(!c.stroke);
        open_over(gFillTypePopupWindow, popupMenu, middle(gFillTypePopupWindow));
        open_over(workshop, workshopMenu, middle(workshop));
        for (MenuRef m : { popupMenu, workshopMenu })
            for (MenuItemIndex item = 1; item <= 7; ++item) {
                const bool expected = std::find(c.marked.begin(), c.marked.end(), item) != c.marked.end();
                EXPECT_EQ(lv::test::item_checked(m, item), expected)
                    << "menu " << GetMenuID(m) << ", page " << c.page << ", item " << item;
            }
    }
    // Each window marks only its own menu: the workshop's handler leaves menu 160 alone
    // and passes it on.
    gWorkshopPage = 0;
    CheckMenuItem(popupMenu, 3, true);
    EventRef e = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassMenu, kEventMenuEnableItems, GetCurrentEventTime(), 0, &e), noErr);
    SetEventParameter(e, kEventParamDirectObject, typeMenuRef, sizeof popupMenu, &popupMenu);
    EXPECT_EQ(SendEventToEventTargetWithOptions(e, GetWindowEventTarget(workshop), kEventTargetDontPropagate),
        eventNotHandledErr);
    ReleaseEvent(e);
    EXPECT_TRUE(lv::test::item_checked(popupMenu, 3));

    RemoveEventHandler(tracking);
    for (MenuRef m : { popupMenu, workshopMenu }) {
        DeleteMenu(GetMenuID(m));
        DisposeMenu(m);
    }
    gPopupMenus[kFillOptionsMenuSlot] = gPopupMenus[kWorkshopFillOptionsMenuSlot] = nullptr;
}

// Each refresh of the popup brings the album menu's names up to the library: the fixed
// items stay, and refreshing again adds no second copy.
TEST_F(PopupTest, TheAlbumMenuListsTheLibrarysAlbumsOnce)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "lv-albums-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    const fs::path pictures = folder / "Holiday";
    fs::create_directory(pictures);
    std::vector<UInt32> pixels(8 * 8, 0xFF3080C0u);
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 8, 8, 8 }, {}, (pictures / "a.png").string()),
        noErr);
    lv::set_photo_library_paths((folder / "none.db").string(), "", pictures.string());
    MenuRef menu = GetMenu(149);
    ASSERT_TRUE(menu);
    ASSERT_EQ(CountMenuItems(menu), 5);
    gPopupMenus[kAlbumMenuSlot] = menu;
    open_on_tab(1);
    RefreshFillTypePopup(true);
    RefreshFillTypePopup(true);
    ASSERT_EQ(CountMenuItems(menu), 6);
    Str255 name {};
    GetMenuItemText(menu, 6, name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Holiday");
    RebuildAlbumMenu(false);
    EXPECT_EQ(CountMenuItems(menu), 6) << "without rebuild nothing changes";
    gPopupMenus[kAlbumMenuSlot] = nullptr;
    DisposeMenu(menu);
    lv::set_photo_library_paths("", "", "");
    fs::remove_all(folder);
}

// The image list's name field shows a library picture's name, from an image library of
// two pictures.
TEST_F(PopupTest, APicturesNameGoesIntoTheStaticText)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "lv-image-names-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    InstallResourceTypeFlippers();
    FSSpec file {};
    (void)lv::spec_from_path((folder / "Images").string(), &file); // made just below
    FSpCreateResFile(&file, 0, 0, 0);
    const ResFileRefNum library = FSpOpenResFile(&file, fsRdWrPerm);
    ASSERT_GE(library, 0);
    // The list: a 10-byte head, its name, the count, then per picture 18 fixed bytes and
    // the picture's name.
    std::vector<UInt8> data(10, 0);
    data.insert(data.end(), { 4, 'L', 'i', 's', 't', 2, 0, 0, 0 });
    for (const char* name : { "Bricks", "Clouds" }) {
        data.resize(data.size() + 18, 0);
        data.push_back(UInt8(std::strlen(name)));
        data.insert(data.end(), name, name + std::strlen(name));
    }
    Handle list = NewHandle(Size(data.size()));
    std::memcpy(*list, data.data(), data.size());
    const ResFileRefNum previous = CurResFile();
    UseResFile(library);
    const UInt8 noName[1] = { 0 };
    AddResource(list, FOUR_CHAR_CODE("imgL"), 256, noName);
    UpdateResFile(library);
    UseResFile(previous);
    gImageLibraryRefNum2 = library;

    WindowRef window = nullptr;
    const Rect bounds { 100, 100, 200, 300 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &bounds, &window), noErr);
    ControlRef text = nullptr;
    const Rect field { 10, 10, 30, 190 };
    ASSERT_EQ(CreateStaticTextControl(window, &field, CFSTR(""), nullptr, &text), noErr);
    auto shown = [text] {
        CFStringRef string = nullptr;
        char bytes[256] {};
        if (GetControlData(text, 0, kControlStaticTextCFStringTag, sizeof string, &string, nullptr) == noErr && string) {
            CFStringGetCString(string, bytes, sizeof bytes, kCFStringEncodingMacRoman);
            CFRelease(string);
        }
        return std::string(bytes);
    };
    gUseBuiltInImageNames = 1;
    SetStaticTextToPictureName(1, text);
    EXPECT_EQ(shown(), "Clouds") << "the library's own name, not the built-in one";
    SetStaticTextToPictureName(0, text);
    EXPECT_EQ(shown(), "Bricks");
    DisposeWindow(window);
    gImageLibraryRefNum2 = -1;
    CloseResFile(library);
    fs::remove_all(folder);
}

// With the installed libraries, every texture cell of the swatch grid shows the picture
// its value fills with (259-285 the image library's entry value - 259, the last two cells
// the background library's entries 12 and 17), the Images tab lists the background
// library's pictures, and a texture cell fills the selected panel with that texture.
TEST_F(PopupTest, TheGridShowsTheTexturesItsCellsFillWithAndTheImagesTabListsThePictures)
{
    const lv::test::InstalledImageLibraries libraries;
    ASSERT_TRUE(libraries.open());
    ObjectRecHandle panel = open_on_tab(0);
    WindowRef popup = gFillTypePopupWindow;
    ASSERT_TRUE(popup && gSwatchGridGWorld);
    snapshot(popup, "fill_type_popup_textures");
    const Rect g = gFillTypeLayout[1];
    const Rect a = { SInt16(g.top + 4), SInt16(g.left + 4), SInt16(g.bottom - 4), SInt16(g.right - 4) };
    const Rect square = { 0, 0, 33, 33 };
    GWorldPtr scratch = nullptr;
    ASSERT_EQ(NewGWorld(&scratch, 32, &square, nullptr, nullptr, 0), noErr);
    for (SInt16 k = 3; k < 32; ++k) {
        const SInt16 row = SInt16(k / 8), column = SInt16(k % 8);
        const Rect cell = { SInt16(a.top + 1 + 36 * row), SInt16(a.left + 1 + 36 * column),
            SInt16(a.top + 34 + 36 * row), SInt16(a.left + 34 + 36 * column) };
        const SInt16 value = SwatchValueAt({ SInt16(cell.top + 16), SInt16(cell.left + 16) });
        SCOPED_TRACE(testing::Message() << "cell " << k << ", value " << value);
        const bool library = value >= kFirstLibraryPictureSetting;
        PicHandle picture = GetLibraryPicture(
            library ? value - kFirstLibraryPictureSetting : value - 259, false, library, nullptr, nullptr, nullptr);
        ASSERT_TRUE(picture);
        {
            StSaveGWorld keep;
            SetGWorld(scratch, nullptr);
            DrawPicture(picture, &square);
        }
        ReleaseLibraryPicture(picture);
        const lv::test::ImageView shown = lv::test::port_pixels(CGrafPtr(gSwatchGridGWorld), {}, &cell);
        const lv::test::ImageView expected = lv::test::port_pixels(CGrafPtr(scratch));
        int differing = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x)
                differing += (shown.at(x, y) & 0xFFFFFF) != (expected.at(x, y) & 0xFFFFFF) ? 1 : 0;
        EXPECT_LT(differing, 33 * 33 / 20);
    }
    DisposeGWorld(scratch);
    // A texture cell (row 1, column 2: setting 266, the image library's entry 7) fills
    // the panel with a repeating picture.
    click(popup, { SInt16(a.top + 36 + 16), SInt16(a.left + 36 * 2 + 16) });
    EXPECT_EQ(style(panel).mainFill, 266);
    EXPECT_EQ(style(panel).mainFillTextureType.fillKind(), 2u);
    EXPECT_EQ(style(panel).mainFillTextureType.tileKind(), 1u);
    EXPECT_EQ(SInt32(style(panel).mainFillImage), -8); // by value: the field is packed
    snapshot(popup, "fill_type_popup_texture_chosen");
    // The Images tab lists the background library's pictures by name.
    gFillTypeTab = 3;
    ShowFillTypeTabPane();
    EXPECT_EQ(CountLibraryImages(0), 18);
    Str255 name;
    GetLibraryImageName(1, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Sunset");
    snapshot(popup, "fill_type_popup_images");
}

// The image pane holds the image list below a 15-pixel strip.
TEST_F(PopupTest, TheImageListSitsBelowTheImagePanesTopStrip)
{
    WindowRef window = nullptr;
    const Rect bounds { 100, 100, 300, 340 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &bounds, &window), noErr);
    ControlRef pane = MakeWorkshopPane(window, nullptr, Rect { 10, 20, 160, 220 });
    ASSERT_TRUE(pane);
    HIViewRef list = CreateFillImageListPane(window, pane);
    ASSERT_TRUE(list);
    EXPECT_EQ(HIViewGetSuperview(list), pane);
    HIRect frame {};
    HIViewGetFrame(list, &frame);
    EXPECT_EQ(frame.origin.y, 15);
    EXPECT_EQ(frame.size.width, 200);
    EXPECT_EQ(frame.size.height, 135);
    DisposeWindow(window);
}

// ---- The colour popup ----------------------------------------------------------------------

TEST_F(PopupTest, TheColourGridAndReadout)
{
    gColorGridRect = { 50, 20, 198, 168 };
    EXPECT_EQ(ColorGridCellAt({ SInt16(50 + 2 + 9 * 3 + 3), SInt16(20 + 2 + 9 * 5 + 3) }), 53);
    EXPECT_EQ(ColorGridCellAt({ 51, 21 }), 0) << "the rim pins to the nearest cell";
    EXPECT_EQ(ColorGridCellAt({ 197, 167 }), 255);
    EXPECT_EQ(ColorGridCellAt({ 49, 21 }), -1);
    gColorPopupRGB = { 65535, 32768, 0 };
    EXPECT_EQ(ColorReadoutText(false, 0, 0x40), "R: 100%  G: 50%  B: 0%");
    EXPECT_EQ(ColorReadoutText(false, 0, 0x20), "R: 255  G: 127  B: 0");
    EXPECT_EQ(ColorReadoutText(false, 0, 0x00), "HTML: #FF7F00");
    EXPECT_EQ(ColorReadoutText(false, 0, 0x60), "HTML: #FF7F00");
}

// A colour list of the test's own, the program's put back afterwards.
struct OwnColorList {
    ColorListHandle saved = gColorList;
    OwnColorList() { gColorList = ColorListHandle(NewHandleClear(Size(kColorListHeaderSize))); }
    ~OwnColorList()
    {
        DisposeHandle(Handle(gColorList));
        gColorList = saved;
    }
};

// The system's 256-colour table as the screen's, put back afterwards.
struct ScreenTable {
    CTabHandle saved = gScreenColorTable;
    ScreenTable()
    {
        gScreenColorTable = nullptr;
        LoadColorTable(8, false, nullptr);
    }
    ~ScreenTable()
    {
        if (gScreenColorTable)
            DisposeCTable(gScreenColorTable);
        gScreenColorTable = saved;
    }
};

// The table is loaded before the test counts its handles.
struct ColourPopupTest : PopupTest {
    std::unique_ptr<ScreenTable> table;
    void SetUp() override
    {
        table = std::make_unique<ScreenTable>();
        PopupTest::SetUp();
    }
    void TearDown() override
    {
        // Reading colours with a screen table makes the private colour port.
        lv::reset_locked_worlds();
        PopupTest::TearDown();
        table.reset();
    }
};

TEST_F(ColourPopupTest, ChoosingColoursReachesTheSelectedPanel)
{
    OwnColorList own;
    ASSERT_TRUE(gScreenColorTable);
    const char* names[] = { "Signal Red", "Moss", "Harbour Blue", "Saffron" };
    const UInt16 rgb[4][3] = { { 0xDDDD, 0x1111, 0x1111 }, { 0x4444, 0x8888, 0x2222 }, { 0x1111, 0x4444, 0xBBBB },
        { 0xFFFF, 0xAAAA, 0x0000 } };
    for (int i = 0; i < 4; ++i) {
        Str255 name;
        lv::set_pstring(name, names[i]);
        ASSERT_EQ(AppendColorListRecord(0, kColorModelRGB, rgb[i][0], rgb[i][1], rgb[i][2], 0, name), noErr);
    }
    ObjectRecHandle panel = open_on_panel();
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    style(panel).mainFill = 300;
    style(panel).mainFillTextureType.set_fillKind(2);
    LoadWorkshopFromSelection();
    ShowColorPopup(true);
    WindowRef popup = gColorPopupWindow;
    ASSERT_TRUE(popup && IsWindowVisible(popup));
    ASSERT_EQ(gColorPopupTab, 0);
    // Row 3, column 5 of the grid.
    click(popup, { SInt16(gColorGridRect.top + 2 + 27 + 3), SInt16(gColorGridRect.left + 2 + 45 + 3) });
    EXPECT_EQ(gColorPopupIndex, 53);
    EXPECT_EQ(part(kPartMainFill).fore.colorIndex, 53);
    EXPECT_EQ(part(kPartMainFill).fore.isSpot, 0);
    // The object stores the plain colour as the screen table's match of its RGB.
    RGBColor expected {};
    (void)GetCustomColorTableEntry(&expected, 53);
    EXPECT_EQ(style(panel).mainFillForeColor, ColorToIndexWithError(&expected) + 8);
    // A picture part becomes a plain one.
    EXPECT_EQ(style(panel).mainFillTextureType.fillKind(), 1u);
    EXPECT_FALSE(IsControlVisible(gColorTintSlider));
    snapshot(popup, "colour_popup_grid");
    // The named colours: the second tab, then the list's third row.
    ASSERT_GE(ColorListCount(gColorList), 3);
    click(popup, { SInt16(gColorPopupLayout[0].top + 8), SInt16(gColorPopupLayout[0].right - 20) });
    ASSERT_EQ(gColorPopupTab, 1);
    const Rect list = WorkshopViewRectInWindow(gColorListView);
    click(popup, { SInt16(list.top + 2 * 16 + 6), SInt16(list.left + 40) });
    EXPECT_EQ(gColorPopupIndex, 2);
    EXPECT_EQ(gForeColorKind, 1);
    EXPECT_TRUE(IsControlVisible(gColorTintSlider));
    snapshot(popup, "colour_popup_list");
    // A press far below the last row picks the last colour, never one past the list.
    EXPECT_EQ(ColorListRowAt(10000, 0), ColorListCount(gColorList) - 1);
    EXPECT_EQ(style(panel).mainFillForeColor, 2);
    EXPECT_EQ(style(panel).mainFillForeColorInfo.spotColor(), 1u);
}

// ---- The opacity popup ---------------------------------------------------------------------

TEST_F(PopupTest, TheOpacitySliderMapsThePointerToSteps)
{
    gOpacityPopupLayout[1] = { 12, 18, 32, 618 };
    EXPECT_EQ(OpacityValueAtX(18 + 300, 0), 300);
    EXPECT_EQ(OpacityPercentForValue(300), 50);
    EXPECT_EQ(OpacityPercentForValue(599), 99);
    EXPECT_EQ(OpacityValueAtX(-500, 7), 0);
    EXPECT_EQ(OpacityValueAtX(5000, 7), 600);
    gOpacityPopupLayout[1] = {};
    EXPECT_EQ(OpacityValueAtX(300, 7), 7) << "a track without width keeps the value";
}

TEST_F(PopupTest, DraggingTheOpacitySliderSetsTheSelectedObjectsAndUndoes)
{
    ObjectRecHandle chosen = make(9, { 10, 20, 60, 120 });
    ObjectRecHandle other = make(9, { 80, 20, 120, 120 }, false);
    (*chosen)->set_opacity(100);
    (*other)->set_opacity(100);
    SetActiveObject(chosen);
    WindowRef popup = GetOpacityPopupWindow();
    ASSERT_TRUE(popup);
    EXPECT_EQ(gOpacitySliderValue, 450);
    ToggleOpacityPopup(HIRectMake(300, 40, 30, 20));
    ASSERT_TRUE(IsWindowVisible(popup));
    EXPECT_EQ(gOpacitySliderValue, 600) << "the popup shows the current object's opacity";
    const Rect track = gOpacityPopupLayout[1];
    drag(popup, { SInt16(track.top + 5), SInt16(track.right - 2) }, { SInt16(track.top + 5), SInt16(track.left + 300) });
    EXPECT_EQ((*chosen)->opacity(), 50u);
    EXPECT_EQ((*other)->opacity(), 100u);
    EXPECT_EQ(gFileIsDirty, 1);
    snapshot(popup, "opacity_popup");
    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    bool anyHalf = false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        anyHalf = anyHalf || (*h)->opacity() == 50;
    EXPECT_FALSE(anyHalf) << "the drag undoes at once";
}

}
