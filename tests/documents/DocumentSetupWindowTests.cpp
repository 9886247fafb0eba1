// The document setup dialog from its resources under the offscreen platform, driven by
// scripted clicks and keys: kinds, typed sizes, the layout check boxes, OK and Cancel,
// and a screenshot of the preview.
#include "documents/ui/DocumentSetupDialog.h"
#include "SetupDocumentFixture.h"

#include "documents/ui/DocumentKindPreview.h"
#include "documents/DocumentServices.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/MeasurementUnits.h"
#include "model/CurrentDocument.h"
#include "render/page/PageGeometry.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/ScalingScroller.h"
#include "documents/ConstructionTemplate.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"
#include "shell/events/ApplicationEvents.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/window/MenuItemPreview.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/WindowHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class SetupWindowTest : public lv::test::SetupDocumentTest {
protected:
    void SetUp() override
    {
        SetupDocumentTest::SetUp();
        gMeasurementUnit = 0; // inches
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        SetupDocumentTest::TearDown();
    }
    // Without a visible document window the dialog stands as a window at (80, 80).
    static void click(SInt16 h, SInt16 v)
    {
        const Point p {SInt16(v + 80), SInt16(h + 80)};
        lv::input::mouse_down(p);
        lv::input::mouse_up(p);
    }
    static void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            lv::input::key_down(UInt16(0x12), UInt8(*k));
            lv::input::key_up(UInt16(0x12));
        }
    }
    static void kind_radio(int index) { click(100, SInt16(39 + 24 * index)); }
    static void centre_marks() { click(60, 397); }
    static void ok() { click(520, 446); }
    static void cancel() { click(420, 446); }
    static std::string shown_width()
    {
        Str255 w, h, d;
        lv::setup_size_field_texts(kSetupUnitInches, w, h, d);
        return lv::pstring_to_std(w);
    }
};

} // namespace

TEST_F(SetupWindowTest, KindChosenByItsRadioIsKeptOnOKAndStored)
{
    kind_radio(1); // Poster
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(lv::input::pending(), 0u);
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 2);
    EXPECT_EQ(m_block->wDocumentWindow.wDocTemplate.docSetupDocKind, 2);
}

TEST_F(SetupWindowTest, CancelPutsBackKindSizeAndMarks)
{
    const DocTemplate before = gCurDocTemplate;
    kind_radio(3); // Video
    centre_marks();
    type("\t20");
    cancel();
    EXPECT_FALSE(DocumentSetupDialog());
    EXPECT_EQ(std::memcmp(&before, &gCurDocTemplate, sizeof before), 0);
}

TEST_F(SetupWindowTest, TypedWidthIsAppliedOnlyAboveTheMinimum)
{
    struct Case {
        const char* keys;
        const char* width;
    } cases[] = {
        {"10\r", "10.00"}, // the selected width is replaced
        {"0.5\r", nullptr}, // 36 points: not applied
        {"x\r", nullptr},   // letters never reach the field
    };
    for (const Case& c : cases) {
        gCurDocTemplate = lv::builtin_doc_template();
        const std::string before = shown_width();
        type(c.keys);
        ASSERT_TRUE(DocumentSetupDialog()) << c.keys;
        EXPECT_EQ(shown_width(), c.width ? c.width : before) << c.keys;
    }
}

TEST_F(SetupWindowTest, CentreMarksClearTheLayoutGrid)
{
    gCurDocTemplate.set_showCenterMarks(0);
    gCurDocTemplate.set_showLayoutGrid(1);
    centre_marks();
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(gCurDocTemplate.showCenterMarks(), 1u);
    EXPECT_EQ(gCurDocTemplate.showLayoutGrid(), 0u);
}

TEST_F(SetupWindowTest, ScreenshotShowsThePageInItsBackgroundColour)
{
    gCurDocTemplate.backColor = {0xFFFF, 0xE000, 0x8000};
    gCurDocTemplate.set_showCenterMarks(1);
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    // The offscreen platform cannot always grab a fresh window; under Xvfb (QT_QPA_PLATFORM=xcb) it can.
    if (pixels.empty())
        GTEST_SKIP() << "no window grab on this platform";
    lv::test::write_png(lv::test::test_output_dir() + "/document-setup.png", {pixels.data(), width, height, width});
    // The preview item (30, 270, 336, 560) holds the page in its background colour.
    int page = 0;
    for (int y = 30; y < 336 && y < height; ++y)
        for (int x = 270; x < 560 && x < width; ++x)
            page += (pixels[size_t(y * width + x)] & 0xFFFFFF) == 0xFFE080;
    EXPECT_GT(page, 10000);
}

TEST_F(SetupWindowTest, TheBackgroundComesFromThePickerOrItsSwatchAndCancelPutsItBack)
{
    gCurDocTemplate.imageType = 2;
    const RGBColor chosen {0x1000, 0x2000, 0x3000};
    lv::set_color_picker_answer(true, chosen);
    click(85, 346); // the Background… button (item 30)
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(lv::input::pending(), 0u);
    EXPECT_EQ(gCurDocTemplate.backColor.red, chosen.red);
    EXPECT_EQ(gCurDocTemplate.backColor.blue, chosen.blue);
    EXPECT_EQ(gCurDocTemplate.imageType, 0) << "a chosen colour replaces the background image";

    // The swatch (item 48) opens the picker too; Cancel puts the colour back.
    const DocTemplate before = gCurDocTemplate;
    lv::set_color_picker_answer(true, {0xFFFF, 0, 0});
    click(176, 346);
    cancel();
    EXPECT_FALSE(DocumentSetupDialog());
    EXPECT_EQ(std::memcmp(&before, &gCurDocTemplate, sizeof before), 0);

    // A cancelled picker changes nothing.
    lv::set_color_picker_answer(false, {0xFFFF, 0xFFFF, 0});
    click(85, 346);
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(gCurDocTemplate.backColor.red, chosen.red);
    lv::clear_color_picker_answer();
}

TEST_F(SetupWindowTest, PopupsChooseTheUnitTheTemplateShownAndASavedSetup)
{
    lv::input::menu_choice(kSetupUnitsMenuID, 3); // centimetres
    click(300, 404);                               // the units popup (item 45)
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(lv::input::last_popup_item(), kSetupUnitInches + 1) << "opened at the unit in use";
    EXPECT_EQ(gSetupDialogUnit, kSetupUnitCentimeters);

    // The template popup changes what it shows only.
    const SInt32 type = gCurDocTemplate.foldUpDescription.templateType;
    lv::input::menu_choice(kConstructionTemplatesMenuID, 3);
    click(450, 404); // item 46
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateType, type);

    // A saved setup (the first after the menu's four fixed items) is applied.
    lv::input::menu_choice(kSavedSetupsMenuID, 5);
    click(400, 378); // item 44
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(gCurDocTemplate.templateMenuItemNum, 5);
    EXPECT_EQ(gCurDocTemplate.customSizeDocBasis(), 0u);
}

// The saved-setups popup previews the setup under the pointer in the dialog: the record
// and the preview page take it while the menu is open. Leaving the menu without a choice
// puts the dialog's own setup back; choosing the setup keeps it.
TEST_F(SetupWindowTest, TheSavedSetupUnderThePointerIsPreviewedUntilTheMenuCloses)
{
    // What the dialog showed as the menu closed: the record's setup and the extent of the
    // preview page's drop shadow, which follows the page's shape.
    struct AtClose {
        bool noted = false;
        bool grabbed = false;
        UInt8 item = 0;
        Rect page {};
        Rect shadow {};
    };
    static AtClose atClose;
    static DialogRef shown = nullptr;
    lv::g_dialog_shown = [](DialogRef d) { shown = d; };
    auto note = [](EventHandlerCallRef, EventRef, void*) -> OSStatus {
        atClose.noted = true;
        atClose.item = gCurDocTemplate.templateMenuItemNum;
        atClose.page = gCurDocTemplate.overallBounds;
        atClose.shadow = {32767, 32767, -32768, -32768};
        Rect preview {};
        GetDialogItemRectByNumber(shown, 35, &preview);
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        if (!lv::grab_window_pixels(GetDialogWindow(shown), pixels, width, height) || pixels.empty())
            return eventNotHandledErr;
        atClose.grabbed = true;
        lv::test::write_png(lv::test::test_output_dir() + "/setup-at-close.png", {pixels.data(), width, height, width});
        for (int y = std::max<int>(preview.top, 0); y < std::min<int>(preview.bottom, height); ++y)
            for (int x = std::max<int>(preview.left, 0); x < std::min<int>(preview.right, width); ++x)
                if ((pixels[size_t(y * width + x)] & 0xFFFFFF) == 0x505050) {
                    Rect& r = atClose.shadow;
                    r = {SInt16(std::min<int>(r.top, y)), SInt16(std::min<int>(r.left, x)),
                        SInt16(std::max<int>(r.bottom, y + 1)), SInt16(std::max<int>(r.right, x + 1))};
                }
        return eventNotHandledErr;
    };
    const EventTypeSpec kinds[] = {{kEventClassMenu, kEventMenuBeginTracking}, {kEventClassMenu, kEventMenuEndTracking},
        {kEventClassMenu, kEventMenuOpening}, {kEventClassMenu, kEventMenuClosed}, {kEventClassMenu, kEventMenuTargetItem}};
    const EventTypeSpec closed {kEventClassMenu, kEventMenuClosed};
    // The application's menu tracking, as the program installs it at start-up; taken away
    // again however the test ends.
    struct Tracking {
        EventHandlerRef tracking = nullptr, noting = nullptr;
        ~Tracking()
        {
            lv::g_dialog_shown = nullptr;
            RemoveEventHandler(noting);
            RemoveEventHandler(tracking);
            lv::reset_menu_item_preview();
        }
    } handlers;
    ASSERT_EQ(InstallApplicationEventHandler(HandleMenuTrackingEvent, 5, kinds, nullptr, &handlers.tracking), noErr);
    ASSERT_EQ(InstallApplicationEventHandler(note, 1, &closed, nullptr, &handlers.noting), noErr);
    ASSERT_EQ(CreateMenuItemPreviewWindow(), noErr);
    const DocTemplate own = gCurDocTemplate; // US Letter, upright
    constexpr MenuItemIndex kLandscape = 6;  // "US Letter Landscape"

    // Looked at, then left without a choice.
    lv::input::menu_hover(kSavedSetupsMenuID, 7);
    lv::input::menu_hover(kSavedSetupsMenuID, kLandscape);
    lv::input::menu_choice(kSavedSetupsMenuID, 0);
    click(400, 378); // item 44
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    ASSERT_TRUE(atClose.noted);
    EXPECT_EQ(atClose.item, kLandscape) << "the record follows the pointer";
    EXPECT_GT(atClose.page.right - atClose.page.left, atClose.page.bottom - atClose.page.top);
    // The offscreen platform cannot always grab a window; under Xvfb it can.
    if (atClose.grabbed) {
        EXPECT_GT(atClose.shadow.right - atClose.shadow.left, atClose.shadow.bottom - atClose.shadow.top)
            << "the preview shows the page lying";
    }
    EXPECT_EQ(std::memcmp(&own, &gCurDocTemplate, sizeof own), 0) << "nothing chosen: the dialog's own setup";
    EXPECT_EQ(std::memcmp(&own, &m_block->wDocumentWindow.wDocTemplate, sizeof own), 0);

    // Looked at and chosen.
    atClose = {};
    lv::input::menu_hover(kSavedSetupsMenuID, kLandscape);
    lv::input::menu_choice(kSavedSetupsMenuID, kLandscape);
    click(400, 378);
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(atClose.item, kLandscape);
    EXPECT_EQ(gCurDocTemplate.templateMenuItemNum, kLandscape);
    EXPECT_GT(gCurDocTemplate.overallBounds.right - gCurDocTemplate.overallBounds.left,
        gCurDocTemplate.overallBounds.bottom - gCurDocTemplate.overallBounds.top);

    // Without the dialog's popup open, the menu's items preview nothing.
    const DocTemplate kept = gCurDocTemplate;
    DrawDocumentKindPreview(kSavedSetupsMenuID, 7);
    EXPECT_EQ(std::memcmp(&kept, &gCurDocTemplate, sizeof kept), 0);
}

TEST_F(SetupWindowTest, TheEyedropperTakesTheColourUnderThePointerWhenClicked)
{
    gCurDocTemplate.backColor = {0xFFFF, 0, 0};
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::render_window_pixels(GetDialogWindow(d), pixels, width, height); };
    click(216, 346); // the eyedropper (item 49)
    // Over the page preview, then beside it on the dialog's own background, where it clicks.
    const Point over {SInt16(200 + 80), SInt16(400 + 80)};
    lv::input::mouse_move(over);
    const Point at {SInt16(100 + 80), SInt16(276 + 80)};
    lv::input::mouse_move(at);
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
    lv::input::pause(0.5);
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    lv::g_dialog_shown = nullptr;
    if (pixels.empty())
        GTEST_SKIP() << "no window pixels on this platform";
    lv::test::write_png(lv::test::test_output_dir() + "/document-setup-eyedropper.png", {pixels.data(), width, height, width});
    ASSERT_GT(width, 276);
    ASSERT_GT(height, 100);
    const UInt32 p = pixels[std::size_t(100 * width + 276)];
    EXPECT_EQ(gCurDocTemplate.backColor.red, ((p >> 16) & 0xFF) * 0x101);
    EXPECT_EQ(gCurDocTemplate.backColor.green, ((p >> 8) & 0xFF) * 0x101);
    EXPECT_EQ(gCurDocTemplate.backColor.blue, (p & 0xFF) * 0x101);
    EXPECT_NE(gCurDocTemplate.backColor.green, 0) << "the colour under the click, not the old one";
}

namespace {

// The current document's page as the page view draws it.
struct PageGeometry {
    Rect setup, page, view, area, background;
    Point zoomed;
};

PageGeometry page_geometry() { return {gPageSetupRect, gPageRect, gPageViewRect, gPageAreaRect, gBackgroundRect, gZoomedPageSize}; }

bool operator==(const PageGeometry& a, const PageGeometry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What a click on Cancel finds, and what it may do first: make another document current,
// as an event dispatched while the dialog runs can.
struct AtCancel {
    WindowControlBlock* makeCurrent = nullptr;
    bool seen = false;
    PageGeometry geometry {};
    EventHandlerRef handler = nullptr;
};
AtCancel s_atCancel;

OSStatus note_cancel_click(EventHandlerCallRef, EventRef event, void*)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (SInt16(where.x) != 420 + 80 || SInt16(where.y) != 446 + 80)
        return eventNotHandledErr;
    s_atCancel.seen = true;
    s_atCancel.geometry = page_geometry();
    if (s_atCancel.makeCurrent)
        MakeDocumentCurrent(s_atCancel.makeCurrent, false);
    return eventNotHandledErr;
}

} // namespace

// Cancel after a new kind and a typed size (both previewed on the page while the dialog is
// open) leaves the dialog's document as it was: its setup, its stored setup, its page and
// its change count; also when another document became current before the Cancel.
TEST_F(SetupWindowTest, CancelPutsBackTheSetupAndPageOfTheDialogsDocument)
{
    UpdatePageGeometryFromSetup();
    SaveDocStateToControlBlock(m_block.get());
    const DocTemplate before = gCurDocTemplate;
    const PageGeometry geometry = page_geometry();
    const SInt32 changes = m_block->wChangeCount;

    // Another document, on a lying page.
    WindowControlBlock other {};
    other.wWindowKind = kDocumentWindowKind;
    MakeDocumentCurrent(&other, false);
    gCurDocTemplate.overallBounds = gCurDocTemplate.businessBounds = {0, 0, 300, 900};
    UpdatePageGeometryFromSetup();
    const DocTemplate otherSetup = gCurDocTemplate;
    const PageGeometry otherGeometry = page_geometry();
    MakeDocumentCurrent(m_block.get(), false);
    ASSERT_TRUE(page_geometry() == geometry);

    for (WindowControlBlock* current : {static_cast<WindowControlBlock*>(nullptr), &other}) {
        SCOPED_TRACE(current ? "another document current at Cancel" : "the dialog's document current");
        s_atCancel = {};
        s_atCancel.makeCurrent = current;
        lv::g_dialog_shown = [](DialogRef d) {
            const EventTypeSpec down {kEventClassMouse, kEventMouseDown};
            InstallWindowEventHandler(GetDialogWindow(d), note_cancel_click, 1, &down, nullptr, &s_atCancel.handler);
        };
        kind_radio(3);  // Video
        type("12");     // the width field, selected at opening: 12 inches...
        centre_marks(); // ...applied as the next item is clicked
        cancel();
        EXPECT_FALSE(DocumentSetupDialog());
        lv::g_dialog_shown = nullptr;
        ASSERT_TRUE(s_atCancel.seen);
        EXPECT_FALSE(s_atCancel.geometry == geometry) << "the new kind was previewed on the page";

        EXPECT_EQ(std::memcmp(&before, &m_block->wDocumentWindow.wDocTemplate, sizeof before), 0);
        EXPECT_EQ(m_block->wChangeCount, changes);
        if (current) {
            ASSERT_EQ(gCurDocControlBlock, &other);
            EXPECT_EQ(std::memcmp(&otherSetup, &gCurDocTemplate, sizeof otherSetup), 0) << "the current one keeps its own";
            EXPECT_TRUE(page_geometry() == otherGeometry);
            MakeDocumentCurrent(m_block.get(), false);
        }
        ASSERT_EQ(gCurDocControlBlock, m_block.get());
        EXPECT_EQ(std::memcmp(&before, &gCurDocTemplate, sizeof before), 0);
        EXPECT_TRUE(page_geometry() == geometry);
    }
}

namespace {

// A picture of one pixel (the image copies the provider's bytes).
CGImageRef one_pixel_picture(uint32_t colour)
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, &colour, 4, nullptr);
    CGImageRef image = CGImageCreate(1, 1, 8, 32, 4, rgb, kCGImageAlphaNoneSkipFirst, provider, nullptr, false,
        kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(rgb);
    return image;
}

// The page view of the dialog's document, and what happens to its template picture while
// the dialog is open.
struct PictureCase {
    ScalingScrollerData* view = nullptr;
    CGImageRef previewed = nullptr;
    bool releasedWhileTracked = false;
};
PictureCase s_picture;

} // namespace

// The video template picture of the page view: while the saved setups are previewed each
// setup's own picture is loaded (the cached one is let go); Cancel gives the page view the
// picture it had at opening, OK keeps the one shown.
TEST_F(SetupWindowTest, CancelGivesThePageViewItsTemplatePictureBackAndOKKeepsTheOneShown)
{
    ScalingScrollerData view {};
    m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&view);
    CGImageRef opening = one_pixel_picture(0xFF102030);
    ASSERT_TRUE(opening);
    view.templateImage = opening;
    s_picture = {};
    s_picture.view = &view;
    // What a previewed setup does to the page view: its own picture in place of the kept one.
    lv::g_dialog_shown = [](DialogRef) {
        CGImageRelease(s_picture.view->templateImage);
        s_picture.view->templateImage = s_picture.previewed;
    };

    s_picture.previewed = one_pixel_picture(0xFF405060);
    cancel();
    EXPECT_FALSE(DocumentSetupDialog());
    EXPECT_EQ(view.templateImage, opening) << "the picture of the opening, kept alive by the dialog";
    EXPECT_EQ(lv::image_pixels(view.templateImage)[0], 0xFF102030u);

    CGImageRef shown = one_pixel_picture(0xFF708090);
    s_picture.previewed = shown;
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    EXPECT_EQ(view.templateImage, shown);

    // While the saved-setups menu is open, drawing the template lets the cached picture go.
    lv::g_dialog_shown = nullptr;
    auto closed = [](EventHandlerCallRef, EventRef, void*) -> OSStatus {
        if (SavedSetupsPopupTracked()) {
            DrawVideoTemplateImageCG(1, 1, s_picture.view, nullptr, 0);
            s_picture.releasedWhileTracked = s_picture.view->templateImage == nullptr;
        }
        return eventNotHandledErr;
    };
    const EventTypeSpec menuClosed {kEventClassMenu, kEventMenuClosed};
    EventHandlerRef handler = nullptr;
    ASSERT_EQ(InstallApplicationEventHandler(closed, 1, &menuClosed, nullptr, &handler), noErr);
    lv::input::menu_choice(kSavedSetupsMenuID, 0);
    click(400, 378); // item 44
    cancel();
    EXPECT_FALSE(DocumentSetupDialog());
    RemoveEventHandler(handler);
    EXPECT_TRUE(s_picture.releasedWhileTracked);
    EXPECT_EQ(view.templateImage, shown) << "Cancel puts the picture of the opening back";
    // Outside the dialog the cached picture stays.
    DrawVideoTemplateImageCG(1, 1, &view, nullptr, 0);
    EXPECT_EQ(view.templateImage, shown);

    CGImageRelease(view.templateImage);
    lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
    m_block->wDocumentWindow.wScalingScrollerData = {};
}

namespace {

// What the dialog shows as the OK button is pressed: the size caption and fields and the
// kind radio button that is on.
struct Shown {
    bool seen = false;
    std::string caption, width, height, depth;
    int kindRadio = -1;
    EventHandlerRef handler = nullptr;
};
Shown s_shown;

std::string dialog_text(DialogRef d, DialogItemIndex item)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(d, item, &type, &h, &r);
    Str255 text {};
    if (h)
        GetDialogItemText(h, text);
    return lv::pstring_to_std(text);
}

OSStatus note_ok_click(EventHandlerCallRef, EventRef event, void* dialog)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (SInt16(where.x) != 520 + 80 || SInt16(where.y) != 446 + 80)
        return eventNotHandledErr;
    auto d = static_cast<DialogRef>(dialog);
    s_shown.seen = true;
    s_shown.caption = dialog_text(d, 22);
    s_shown.width = dialog_text(d, kSetupWidthItem);
    s_shown.height = dialog_text(d, kSetupHeightItem);
    s_shown.depth = dialog_text(d, kSetupDepthItem);
    for (int i = 0; i < 8; ++i) {
        ControlRef radio = nullptr;
        if (GetDialogItemAsControl(d, DialogItemIndex(3 + i), &radio) == noErr && radio && GetControlValue(radio))
            s_shown.kindRadio = i;
    }
    return eventNotHandledErr;
}

// Notes what the dialog shows at the OK click of the next run.
void note_shown_at_ok()
{
    s_shown = {};
    lv::g_dialog_shown = [](DialogRef d) {
        const EventTypeSpec down {kEventClassMouse, kEventMouseDown};
        InstallWindowEventHandler(GetDialogWindow(d), note_ok_click, 1, &down, d, &s_shown.handler);
    };
}

// Kind radio buttons by index (the dialog's order of kinds) and the size fields.
constexpr int kPosterRadio = 1, kGiftBagRadio = 4, kFoldUpBoxRadio = 5, kLabelsRadio = 7;
constexpr SInt16 kFieldLeft = 124, kWidthFieldTop = 261, kHeightFieldTop = 287;

void command_key(UInt16 code, char c)
{
    lv::input::key_down(kVK_Command);
    lv::input::key_down(code, UInt8(c));
    lv::input::key_up(code);
    lv::input::key_up(kVK_Command);
}

} // namespace

// Choosing a kind applies the kind's default saved setup (the menu holds the application's
// setups), and the construction-template popup shows the kind's template.
TEST_F(SetupWindowTest, AKindChosenTakesItsDefaultSetupAndItsTemplate)
{
    struct Case {
        int radio;
        UInt8 kind;
        SInt16 templateItem;
    } cases[] = {
        {kGiftBagRadio, kDocKindGiftBag, 17},
        {kFoldUpBoxRadio, kDocKindFoldUpBox, 3},
        {kLabelsRadio, kDocKindLabels, 1},
        {kPosterRadio, kDocKindPoster, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        gCurDocTemplate = lv::builtin_doc_template();
        kind_radio(c.radio);
        lv::input::menu_choice(kConstructionTemplatesMenuID, 0);
        click(450, 404); // the template popup (item 46), left without a choice
        ok();
        ASSERT_TRUE(DocumentSetupDialog());
        EXPECT_EQ(lv::input::last_popup_item(), c.templateItem) << "the popup opens at the kind's template";
        const DocTemplate& t = gCurDocTemplate;
        EXPECT_EQ(t.docSetupDocKind, c.kind);
        EXPECT_GT(t.templateMenuItemNum, 4) << "a saved setup, not the custom size";
        EXPECT_EQ(t.templateMenuItemNum, gDocKindDefaultMenuItems[c.kind - 1]);
        EXPECT_EQ(t.customSizeDocBasis(), 0u);
        if (c.kind == kDocKindGiftBag || c.kind == kDocKindFoldUpBox) {
            const ConstructionDescription& box = t.foldUpDescription;
            EXPECT_GT(box.foldUpWidth, 0);
            EXPECT_GT(box.foldUpHeight, 0);
            EXPECT_GT(box.foldUpDepth, 0);
            EXPECT_TRUE(EqualRect(&t.overallBounds, &box.templateBounds)) << "the page is the template's";
        }
    }
}

// Box sizes typed one field after the other keep the box a box. A value
// the box cannot take is refused with a beep and its field shows the size again; the
// radio button, the caption and the fields always show the same kind.
TEST_F(SetupWindowTest, TypedBoxSizesKeepTheKindAndARefusedOneShowsTheSizeAgain)
{
    note_shown_at_ok();
    lv::reset_beep_count();
    kind_radio(kFoldUpBoxRadio);
    type("0\t");   // the width, selected: refused as Tab leaves it
    type("5\t2");  // the height, selected by Tab; then the depth
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    lv::g_dialog_shown = nullptr;
    ASSERT_TRUE(s_shown.seen);
    EXPECT_EQ(lv::beep_count(), 1);
    EXPECT_EQ(s_shown.kindRadio, kFoldUpBoxRadio);
    EXPECT_EQ(s_shown.caption.rfind("Box size", 0), 0u) << s_shown.caption;
    EXPECT_EQ(s_shown.width, "3.10") << "the default box's width again, as stored";
    EXPECT_EQ(s_shown.height, "5.00");
    const DocTemplate& t = gCurDocTemplate;
    EXPECT_EQ(t.docSetupDocKind, kDocKindFoldUpBox);
    EXPECT_FLOAT_EQ(t.foldUpDescription.foldUpWidth, 3.1f);
    EXPECT_FLOAT_EQ(t.foldUpDescription.foldUpHeight, 5);
    EXPECT_FLOAT_EQ(t.foldUpDescription.foldUpDepth, 2) << "typed last, applied by OK";
    EXPECT_TRUE(EqualRect(&t.overallBounds, &t.foldUpDescription.templateBounds));
    EXPECT_EQ(t.templateMenuItemNum, 1) << "a box of a size typed is a custom size, not the saved setup";
}

// A setup accepted with another kind, size or mark changes the document: closing it then
// asks to save, as for an object drawn. OK on the setup as it opened, and Cancel, leave
// the document as it was; a box whose derived lengths were not yet computed (as after
// it is read) is the same box.
TEST_F(SetupWindowTest, AnAcceptedChangeOfTheSetupIsAChangeOfTheDocument)
{
    struct Case {
        const char* what;
        bool box;
        void (*answer)();
        bool accepted, changed;
    } cases[] = {
        {"OK on the page as it opened", false, [] { ok(); }, true, false},
        {"OK on a box read from a file", true, [] { ok(); }, true, false},
        {"the box kind chosen", false, [] { kind_radio(kFoldUpBoxRadio); ok(); }, true, true},
        {"a width typed", false, [] { type("10\r"); }, true, true},
        {"a box's depth typed", true, [] { type("\t\t2\r"); }, true, true},
        {"centre marks", false, [] { centre_marks(); ok(); }, true, true},
        {"the box kind chosen, then Cancel", false, [] { kind_radio(kFoldUpBoxRadio); cancel(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurDocTemplate = lv::builtin_doc_template();
        if (c.box) {
            gCurDocTemplate.docSetupDocKind = kDocKindFoldUpBox;
            ConstructionDescription& box = gCurDocTemplate.foldUpDescription;
            box.templateType = 1;
            box.foldUpWidth = 3.1f;
            box.foldUpHeight = 4.3f;
            box.foldUpDepth = 1.7f;
            ComputeFoldUpTemplateGeometry();
            FitPageToTemplateBounds();
            box.totalTemplateWidth = box.totalTemplateHeight = 0; // as the reader leaves them
        }
        gFileIsDirty = 0;
        m_block->wDocumentWindow.wDocumentState.wFileIsDirty = 0;
        const SInt32 changes = m_block->wChangeCount;
        c.answer();
        ASSERT_EQ(bool(DocumentSetupDialog()), c.accepted);
        EXPECT_EQ(gFileIsDirty != 0, c.changed);
        EXPECT_EQ(m_block->wDocumentWindow.wDocumentState.wFileIsDirty != 0, c.changed) << "kept with the document";
        EXPECT_EQ(m_block->wChangeCount != changes, c.changed);
    }
}

// A key pressed with the Command key is never typed into a size field: Command-A selects
// the field's text (the next digit replaces it), other letters do nothing, Command-period
// cancels.
TEST_F(SetupWindowTest, CommandKeysAreCommandsNotCharactersOfTheSizes)
{
    note_shown_at_ok();
    click(kFieldLeft, kWidthFieldTop); // the caret in the width: its text no longer selected
    command_key(kVK_ANSI_A, 'a');
    type("7");
    click(kFieldLeft, kHeightFieldTop);
    command_key(kVK_ANSI_Z, 'z');
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    lv::g_dialog_shown = nullptr;
    ASSERT_TRUE(s_shown.seen);
    EXPECT_EQ(s_shown.width, "7.00");
    EXPECT_EQ(s_shown.height, "11.00");
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, 7 * 72);

    const DocTemplate before = gCurDocTemplate;
    type("20");
    command_key(kVK_ANSI_Period, '.');
    EXPECT_FALSE(DocumentSetupDialog());
    EXPECT_EQ(std::memcmp(&before, &gCurDocTemplate, sizeof before), 0);
}

// A fold-up box's preview page carries its die lines where the template's panels fall on
// it: the front panel's left fold, dashed, at the glue tab's width scaled to the preview.
TEST_F(SetupWindowTest, ThePreviewOfABoxShowsItsDieLinesOnThePanels)
{
    ScalingScrollerData view {};
    view.wPageZoomFactor = 1;
    view.wZoomPercent = 100;
    m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&view);
    gCurDocTemplate.docSetupDocKind = kDocKindFoldUpBox;
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    c.templateType = 1;
    c.foldUpWidth = 2;
    c.foldUpHeight = 3;
    c.foldUpDepth = 1;
    ComputeFoldUpTemplateGeometry();
    FitPageToTemplateBounds();
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    static Rect preview {};
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) {
        lv::render_window_pixels(GetDialogWindow(d), pixels, width, height);
        GetDialogItemRectByNumber(d, 35, &preview);
    };
    ok();
    ASSERT_TRUE(DocumentSetupDialog());
    lv::g_dialog_shown = nullptr;
    lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/document-setup-box.png", {pixels.data(), width, height, width});

    Rect page {}, artwork {};
    lv::setup_preview_rects(preview, gCurDocTemplate, &page, &artwork);
    const double scale = double(page.bottom - page.top) / (gCurDocTemplate.overallBounds.bottom - gCurDocTemplate.overallBounds.top);
    const double x = page.left + c.actualGlueTabLength * 72 * scale;
    const double top = page.top + (c.actualTuckTabLength + c.foldUpDepth) * 72 * scale;
    const double bottom = top + c.foldUpHeight * 72 * scale;
    const auto ink = [](UInt32 p) {
        const int r = (p >> 16) & 0xFF, b = p & 0xFF;
        return b > 200 && b - r > 20;
    };
    int rows = 0, on = 0, beside = 0;
    for (int y = int(top) + 2; y < int(bottom) - 2; ++y) {
        ++rows;
        bool hit = false;
        for (int dx = -1; dx <= 1; ++dx)
            hit |= ink(pixels[size_t(y * width + int(x) + dx)]);
        on += hit;
        beside += ink(pixels[size_t(y * width + int(x) + 5)]);
    }
    ASSERT_GT(rows, 50);
    EXPECT_GT(on, rows * 4 / 10) << "the fold is drawn along the panel's edge";
    EXPECT_LT(on, rows * 9 / 10) << "dashed, not solid";
    EXPECT_EQ(beside, 0) << "nothing within the front panel";
}
