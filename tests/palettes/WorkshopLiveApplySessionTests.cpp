// The workshop's live apply in the started program, as the user meets it: a star built on
// the page with the star tool, selected with the arrow, the workshop opened from the menu,
// then a click on one of its controls through the event loop. The star's stored style
// and its pixels on the page change at once, and Command-Z puts both back.
#include "../shell/PageClickFixture.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "model/ActiveObject.h"
#include "model/ObjectKinds.h"

#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/ToolPalette.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "support/ImagePredicate.h"
#include "support/SliderThumb.h"

#include "palettes/WindowSnapshot.h"

#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "platform/media/RasterFiles.h"
#include "views/lists/PhotoAlbumList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Pixels {
    std::vector<UInt32> data;
    int width = 0, height = 0;
    UInt32 at(Point p) const { return data[std::size_t(p.v) * std::size_t(width) + std::size_t(p.h)]; }
};

struct WorkshopLiveApplySession : lv::test::PageClickTest {
    void TearDown() override
    {
        lv::reset_style_workshop_window();
        PageClickTest::TearDown();
    }
    void click_global(Point where)
    {
        lv::input::mouse_down(where);
        lv::input::mouse_up(where);
        run();
    }
    void click_palette(SInt32 tool, SInt32 variant)
    {
        const Rect b = GetToolButtonRect(tool, variant);
        Rect content;
        GetWindowBounds(gToolPaletteWindow, kWindowContentRgn, &content);
        click_global({ SInt16(content.top + (b.top + b.bottom) / 2), SInt16(content.left + (b.left + b.right) / 2) });
    }
    // A click at a point of the workshop's content.
    void click_workshop(Point local)
    {
        Rect content {};
        GetWindowBounds(GetStyleWorkshopWindowRef(), kWindowContentRgn, &content);
        click_global({ SInt16(content.top + local.v), SInt16(content.left + local.h) });
    }
    void click_control(HIViewRef view)
    {
        ASSERT_TRUE(view);
        const Rect r = WorkshopViewRectInWindow(view);
        click_workshop({ SInt16((r.top + r.bottom) / 2), SInt16(r.left + 8) });
    }
    void show_page(SInt32 page)
    {
        const Rect selector = gWorkshopPageRects[1];
        click_workshop({ SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[page].left + 20) });
        ASSERT_EQ(gWorkshopPage, UInt32(page));
    }
    void show_element(SInt32 element)
    {
        const Rect tabs = WorkshopViewRectInWindow(gElementTabs);
        click_workshop({ SInt16(tabs.top + 12), SInt16(tabs.left + 4 + element * ((tabs.right - tabs.left - 8) / 3) + 20) });
        ASSERT_EQ(gWorkshopElement, UInt32(element));
    }
    void undo_key()
    {
        lv::input::key_down(kVK_Command);
        lv::input::key_down(kVK_ANSI_Z, 'z');
        lv::input::key_up(kVK_ANSI_Z);
        lv::input::key_up(kVK_Command);
        run();
    }
    // The document window as it shows now.
    Pixels page_pixels()
    {
        run();
        Pixels p;
        EXPECT_TRUE(lv::render_window_pixels(WindowOfBlock(m_doc), p.data, p.width, p.height));
        return p;
    }
    // Pixels of the star's body that differ between two pictures of the page.
    int changed_in_star(const Pixels& a, const Pixels& b) const
    {
        int changed = 0;
        for (SInt16 v = -40; v <= 40; v += 4)
            for (SInt16 h = -40; h <= 40; h += 4) {
                const Point p = window_point({ SInt16(kCentre.v + v), SInt16(kCentre.h + h) });
                changed += a.at(p) != b.at(p) ? 1 : 0;
            }
        return changed;
    }
    Point window_point(Point page) const
    {
        const Point g = global(page);
        Rect content;
        GetWindowBounds(WindowOfBlock(m_doc), kWindowContentRgn, &content);
        return { SInt16(g.v - content.top), SInt16(g.h - content.left) };
    }
    static StyleRecord& style(ObjectRecHandle h) { return lv::styled_prefix(h)->style; }

    // Builds the star with the palette's star tool, selects it with the arrow and opens
    // the workshop.
    ObjectRecHandle star_in_workshop()
    {
        click_palette(kShapeTool, kStarVariant);
        EXPECT_EQ(gCurrentShapeVariant, kStarVariant);
        drag({ 150, 150 }, { { 200, 200 }, { 250, 250 }, { 350, 350 } });
        const std::vector<ObjectRecHandle> made = live();
        EXPECT_EQ(made.size(), 1u);
        if (made.size() != 1)
            return nullptr;
        click_palette(kMoverTool, 0);
        drag(kCentre, {});
        EXPECT_TRUE((*made[0])->active());
        HandleMenuCommand(SInt32(kStyleLibraryMenuID) << 16 | 1);
        run();
        EXPECT_TRUE(GetStyleWorkshopWindowRef() && IsWindowVisible(GetStyleWorkshopWindowRef()));
        return made[0];
    }
    static constexpr Point kCentre { 250, 250 };
};

// Each edit: the page and element it is made on, the control clicked, and the stored
// field it changes.
struct Edit {
    const char* name;
    SInt32 page, element;
    std::function<HIViewRef()> control;
    std::function<SInt32(const StyleRecord&)> field;
};

TEST_F(WorkshopLiveApplySession, EachEditRedrawsTheStarAndOneUndoPutsItBack)
{
    const Edit edits[] = {
        { "colour-fill-kind", 0, 0, [] { return gFillKindRadios[0]; }, [](const StyleRecord& s) { return SInt32(s.mainFillType()); } },
        { "shader-fill-kind", 0, 0, [] { return gFillKindRadios[2]; }, [](const StyleRecord& s) { return SInt32(s.shaderFillInfo.fillShader_OnOff()); } },
        { "inline-on", 0, 1, [] { return gInlineCheck; }, [](const StyleRecord& s) { return SInt32(s.mainPinStripe); } },
        { "outline-off", 0, 2, [] { return gOutlineCheck; }, [](const StyleRecord& s) { return SInt32(s.mainOutline); } },
        { "emboss", 2, 0, [] { return gEffectChecks[0]; }, [](const StyleRecord& s) { return SInt32(s.extraStyleInfo.doEmboss()); } },
        { "shadow-off", 1, 0, [] { return gShadowOnOffCheck; }, [](const StyleRecord& s) { return SInt32(s.shadowOnOffSwitch()); } },
    };
    ObjectRecHandle star = star_in_workshop();
    ASSERT_TRUE(star);
    ASSERT_EQ(style(star).mainFillType(), 2u) << "the star is drawn with the default linear blend";
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        show_page(e.page);
        if (e.page == 0)
            show_element(e.element);
        const SInt32 before = e.field(style(star));
        const Pixels drawn = page_pixels();
        click_control(e.control());
        EXPECT_NE(e.field(style(star)), before) << "the edit reaches the star's style";
        const Pixels edited = page_pixels();
        EXPECT_GT(changed_in_star(drawn, edited), 0) << "the star is drawn again with it";
        lv::test::write_png(lv::test::test_output_dir() + "/live-apply-" + std::string(e.name) + ".png",
            lv::test::ImageView { edited.data.data(), edited.width, edited.height, edited.width });

        undo_key();
        ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
        star = gTopObjectHandle;
        EXPECT_EQ(e.field(style(star)), before) << "one undo puts the star back";
        EXPECT_EQ(changed_in_star(drawn, page_pixels()), 0) << "and draws it as it was";
        // The user picks the star again for the next edit.
        drag(kCentre, {});
        ASSERT_TRUE((*star)->active());
    }
}

}

namespace {

// The Edit menu opened with the mouse after a workshop edit offers to undo it, though no
// command ran since the menus were last brought up to date.
TEST_F(WorkshopLiveApplySession, TheEditMenuOpenedFromTheBarOffersToUndoTheEdit)
{
    ObjectRecHandle star = star_in_workshop();
    ASSERT_TRUE(star);
    show_page(0);
    show_element(0);
    click_control(gFillKindRadios[0]);
    ASSERT_NE(style(star).mainFillType(), 2u) << "the star is no longer drawn with the blend";

    if (!lv::host_menu_bar_press("Edit"))
        GTEST_SKIP() << "no menu bar shows";
    lv::ShownMenu shown;
    ASSERT_TRUE(lv::host_open_menu(shown));
    EXPECT_EQ(shown.title, "Edit");
    ASSERT_FALSE(shown.items.empty());
    EXPECT_TRUE(shown.items[0].enabled) << shown.items[0].text;
    // The edit is undone by restoring the document as it was, labelled as such.
    EXPECT_EQ(shown.items[0].text, "Undo Change");
}

}

namespace {

// A text with a zoom shadow, selected, on the workshop's shadow page: dragging the scale
// and the density sliders stores each value in the text's style and draws its shadow
// anew, the fill pane captions the values, and one undo puts the text back as it was.
TEST_F(WorkshopLiveApplySession, TheZoomShadowFollowsItsScaleAndDensitySlidersAndUndoes)
{
    const Rect box { 150, 150, 230, 330 };
    ASSERT_EQ(NewObject(box, kTextObject, nullptr, false, 0), 1);
    ObjectRecHandle text = gTopObjectHandle;
    lv::set_object_text(text, u"Zoom");
    StyleRecord& zoomed = style(text);
    zoomed.set_shadowOnOffSwitch(1);
    zoomed.ShadowFill = 1;
    zoomed.set_ShadowFillType(8);
    zoomed.auxInfo.set_threeDKind(4);
    zoomed.ShadowScale = 100;
    zoomed.ShadowDensity = 30;
    zoomed.shadowOffsetAngle = 315;
    zoomed.shadowOffsetDistance = 60;
    MarkObjectChanged(text, true);
    (*text)->set_active(1);
    SetActiveObject(text);
    HandleMenuCommand(SInt32(kStyleLibraryMenuID) << 16 | 1);
    run();
    ASSERT_TRUE(GetStyleWorkshopWindowRef() && IsWindowVisible(GetStyleWorkshopWindowRef()));
    show_page(1);
    ASSERT_TRUE(gShadowScaleSlider && gShadowDensitySlider);
    EXPECT_TRUE(IsControlVisible(gShadowScaleSlider)) << "a zoom shadow shows its scale";
    EXPECT_TRUE(IsControlVisible(gShadowDensitySlider));
    EXPECT_EQ(GetControl32BitValue(gShadowDensitySlider), 30) << "the sliders show the text's values";
    const Pixels drawn = page_pixels();

    // The slider's thumb dragged through the event loop to the value wanted.
    auto slide = [&](ControlRef slider, SInt32 value) {
        lv::test::script_slider_drag(slider, value);
        run();
    };
    slide(gShadowScaleSlider, 170);
    EXPECT_NEAR(style(text).ShadowScale, 170, 4) << "the scale reaches the text's style at once";
    slide(gShadowDensitySlider, 90);
    EXPECT_NEAR(style(text).ShadowDensity, 90, 3);
    EXPECT_EQ(gCurrentStyleSettings.shadowScale, style(text).ShadowScale);
    // Pixels that differ inside the text's box, clear of its selection frame.
    auto differing = [&](const Pixels& a, const Pixels& b) {
        int n = 0;
        for (SInt16 v = SInt16(box.top + 5); v < box.bottom - 5; ++v)
            for (SInt16 h = SInt16(box.left + 5); h < box.right - 5; ++h)
                n += a.at(window_point({ v, h })) != b.at(window_point({ v, h })) ? 1 : 0;
        return n;
    };
    const Pixels edited = page_pixels();
    EXPECT_GT(differing(drawn, edited), 200) << "the shadow is drawn anew, larger and denser";
    lv::test::write_png(lv::test::test_output_dir() + "/zoom-shadow-page.png",
        lv::test::ImageView { edited.data.data(), edited.width, edited.height, edited.width });
    lv::test::snapshot_window(GetStyleWorkshopWindowRef(), "shadow-page-zoom");

    undo_key();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    text = gTopObjectHandle;
    EXPECT_EQ(style(text).ShadowScale, 100) << "one undo puts the scale back";
    EXPECT_EQ(style(text).ShadowDensity, 30);
    EXPECT_EQ(differing(drawn, page_pixels()), 0) << "and draws the text as it was";
}

}

namespace {

// A photo of the desktop's album picked in the fill-type popup becomes the selected star's
// image: the file is copied into the document's package under a catalogue id the star's
// main fill names, the page shows the photo, and one undo puts the star's blend back.
TEST_F(WorkshopLiveApplySession, AnAlbumPhotoPickedInTheFillPopupBecomesTheStarsImageAndUndoes)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "lv-album-import-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    constexpr UInt32 kPhotoColours[2] = { 0xFFD02020u, 0xFF20A040u };
    for (int i = 0; i < 2; ++i) {
        std::vector<UInt32> pixels(64 * 48, kPhotoColours[i]);
        const std::string name = i == 0 ? "a-red.png" : "b-green.png";
        ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 64, 48, 64 }, {}, (folder / name).string()),
            noErr);
    }
    // No photo database: the pictures folder is the album.
    lv::set_photo_library_paths((folder / "none.db").string(), "", folder.string());

    ObjectRecHandle star = star_in_workshop();
    ASSERT_TRUE(star);
    show_page(0);
    show_element(0);
    const StyleRecord before = style(star);
    const Pixels drawn = page_pixels();

    ASSERT_TRUE(GetFillTypePopupWindow());
    gFillTypePopup->Show();
    gFillTypeTab = 1;
    ShowFillTypeTabPane();
    run();
    IPhotoListData* list = gIPhotoListData;
    ASSERT_TRUE(list && list->view);
    ASSERT_TRUE(LoadIPhotoAlbum());
    ASSERT_EQ(list->photoCount, 2u);
    ASSERT_EQ(fs::path(lv::photo_image_path(1)).filename(), "b-green.png");
    HIRect bounds {};
    HIViewGetBounds(list->view, &bounds);
    HIPoint second { bounds.origin.x + bounds.size.width / 5 * 1.5f, bounds.origin.y + list->rowHeight / 2 };
    HIViewConvertPoint(&second, list->view, nullptr);
    Rect content {};
    GetWindowBounds(gFillTypePopupWindow, kWindowContentRgn, &content);
    click_global({ SInt16(content.top + second.y), SInt16(content.left + second.x) });

    const SInt32 image = ~style(star).mainFillImage;
    const ImageCatalog* catalog = DocumentImageCatalog(m_doc);
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->images.count(image), 1u) << "the star names a catalogue image, not album photo " << image;
    EXPECT_EQ(style(star).mainFill, SInt16(image));
    EXPECT_EQ(style(star).mainFillTextureType.fillKind(), 2u);
    const fs::path copied = fs::path(lv::working_copy_path(m_doc)) / kContentsFolderName / catalog->images.at(image).name;
    EXPECT_TRUE(fs::is_regular_file(copied)) << copied;
    EXPECT_EQ(fs::file_size(copied), fs::file_size(folder / "b-green.png"));

    // The popup's tiling preview, below the list, shows the star's new image.
    Pixels popup;
    ASSERT_TRUE(lv::render_window_pixels(gFillTypePopupWindow, popup.data, popup.width, popup.height));
    lv::test::write_png(lv::test::test_output_dir() + "/album-photo-popup.png",
        lv::test::ImageView { popup.data.data(), popup.width, popup.height, popup.width });
    HIPoint listBottom { 0, bounds.origin.y + bounds.size.height };
    HIViewConvertPoint(&listBottom, list->view, nullptr);
    int green = 0;
    for (int y = int(listBottom.y) + 1; y < popup.height; ++y)
        for (int x = 0; x < popup.width; ++x)
            green += popup.at({ SInt16(y), SInt16(x) }) == kPhotoColours[1] ? 1 : 0;
    EXPECT_GT(green, 40 * 40) << "the tiling preview shows the photo";

    const Pixels shown = page_pixels();
    lv::test::write_png(lv::test::test_output_dir() + "/album-photo-star.png",
        lv::test::ImageView { shown.data.data(), shown.width, shown.height, shown.width });
    EXPECT_EQ(shown.at(window_point(kCentre)) | 0xFF000000u, kPhotoColours[1]) << "the page shows the green photo";

    undo_key();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    star = gTopObjectHandle;
    EXPECT_EQ(style(star).mainFill, before.mainFill) << "one undo puts the star's fill back";
    EXPECT_EQ(SInt32(style(star).mainFillImage), SInt32(before.mainFillImage));
    EXPECT_EQ(style(star).mainFillType(), before.mainFillType());
    EXPECT_EQ(changed_in_star(drawn, page_pixels()), 0) << "and draws it as it was";
    fs::remove_all(folder);
}

}
