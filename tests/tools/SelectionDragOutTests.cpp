// The object drag carried out of its window: the flavours a drag of the selection offers
// by the clipboard format preference and the keys, a drag taken by another program (the
// objects stay where they started, the promised EPS and picture are delivered), a drag
// brought back to its own window (the objects land where it is let go), and the S and F
// keys and the cast-shadow drawer, which move the shadow or the fill's image instead.
#include "ToolTestSupport.h"

#include "cocoa/DelayedAlerts.h"
#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "model/ActiveObject.h"
#include "model/ImageFills.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "platform/toolbox/Drag.h"
#include "render/SelectionServices.h"
#include "platform/toolbox/Scrap.h"
#include "foundation/PreferencesRecord.h"
#include "styles/CurrentStyleSettings.h"
#include "tools/SelectionDragOut.h"
#include "tools/SelectionTracking.h"
#include "shell/events/DragAndDrop.h"
#include "support/CatalogueImages.h"
#include "support/OutsideTools.h"
#include "platform/files/PackageSwap.h"
#include "views/CastShadowDrawer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using lv::test::equal_rect;

void set_format_preference(UInt16 field)
{
    UInt16 word = 0;
    std::memcpy(&word, gPreferencesRecord + 34, 2);
    word = UInt16((word & ~0x380) | field);
    std::memcpy(gPreferencesRecord + 34, &word, 2);
}

std::string mime(const char (&code)[5]) { return lv::scrap_mime_type(FOUR_CHAR_CODE(code)); }

bool offers(const std::vector<std::string>& types, const std::string& type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The rule both drags follow: by the preference field and Option without Command.
TEST(SelectionDragFlavorRule, PreferenceAndKeysPickTheEPSAndThePicture)
{
    struct Case {
        UInt16 preference;
        bool option, command;
        bool eps, picture;
    } cases[] = {
        { 0, false, false, true, true },
        { 0, true, false, true, false }, // Option alone: the EPS only
        { 0, false, true, true, true },
        { 0, true, true, true, true },   // with Command, Option asks for nothing
        { 0x80, false, false, false, true },
        { 0x80, true, false, true, false },
        { 0x80, true, true, false, true },
        { 0x100, false, false, true, false },
        { 0x100, true, false, true, false },
        { 0x100, false, true, true, false },
    };
    for (const Case& c : cases) {
        const SelectionDragFlavors f = SelectionDragFlavorsFor(c.preference, c.option, c.command);
        EXPECT_EQ(f.eps, c.eps) << c.preference << " option " << c.option << " command " << c.command;
        EXPECT_EQ(f.picture, c.picture) << c.preference << " option " << c.option << " command " << c.command;
    }
    // Only the field counts.
    EXPECT_TRUE(SelectionDragFlavorsFor(0x80 | 0x1F, false, false).picture);
    EXPECT_FALSE(SelectionDragFlavorsFor(0x80 | 0x1F, false, false).eps);
}

struct SelectionDragOut : lv::test::ToolTest {
    void TearDown() override
    {
        lv::set_desktop_drag_handler(nullptr);
        lv::forget_tracked_drag();
        ResetCurrentStyleSettings();
        ToolTest::TearDown();
    }
    // A page point that lies on no window (global), right of the document window.
    bool desk_point(Point* desk) const
    {
        Rect doc {};
        GetWindowBounds(window(), kWindowStructureRgn, &doc);
        WindowRef under = nullptr;
        for (Point p : { Point { SInt16(doc.top + 50), SInt16(doc.right + 8) }, Point { SInt16(doc.bottom + 8), SInt16(doc.left + 50) } })
            if (FindWindow(p, &under) == inDesk) {
                *desk = p;
                return true;
            }
        return false;
    }
    // A second document whose window stands right of the first, which is current and in
    // front; the drop point (global) and the point on the way out (page) of a drag to it.
    struct Target {
        WindowControlBlock* block = nullptr;
        Point dropGlobal {};
        Point edge {};
    };
    Target open_target_beside()
    {
        Target t;
        t.block = lv::test::new_document();
        if (!t.block)
            return t;
        LayoutDocumentWindowViews(t.block, true);
        Rect doc {};
        GetWindowBounds(window(), kWindowStructureRgn, &doc);
        EXPECT_EQ(MoveWindowStructure(WindowOfBlock(t.block), SInt16(doc.right + 20), doc.top), noErr);
        MakeDocumentCurrent(m_doc, true);
        SelectWindow(window());
        Rect content {};
        GetWindowBounds(WindowOfBlock(t.block), kWindowContentRgn, &content);
        t.dropGlobal = { SInt16(content.top + 200), SInt16(content.left + 250) };
        t.edge = page_of({ SInt16(content.top + 150), SInt16(doc.right + 5) });
        return t;
    }
    // Page point of a global one.
    Point page_of(Point global) const
    {
        const Point g0 = this->global({ 0, 0 });
        return { SInt16(global.v - g0.v), SInt16(global.h - g0.h) };
    }
    // Drags the selection from `from` (page) through `inside` (page), out to the desk and
    // on, taken there by another program; what it offered is returned.
    std::vector<std::string> drag_to_other_program(Point from, Point inside, std::initializer_list<UInt16> keys,
        std::string* eps = nullptr, std::string* png = nullptr)
    {
        Point desk {};
        EXPECT_TRUE(desk_point(&desk));
        std::vector<std::string> types;
        lv::set_desktop_drag_handler([&](const lv::DesktopDragOffer& offer) {
            types = offer.types;
            if (eps)
                *eps = offer.data(mime("AICB"));
            if (png)
                *png = offer.data("image/png");
            return true;
        });
        const Point out = page_of(desk);
        press_and_script(from, { inside, out, { SInt16(out.v + 5), SInt16(out.h + 5) } }, keys);
        EXPECT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local(from).h, local(from).v), noErr);
        release_keys();
        lv::set_desktop_drag_handler(nullptr);
        return types;
    }
};

TEST_F(SelectionDragOut, CarriedToAnotherProgramItOffersWhatThePreferenceAsksAndTheObjectsStay)
{
    struct Case {
        UInt16 preference;
        bool option;
        bool eps, picture;
    } cases[] = {
        { 0, false, true, true },
        { 0x80, false, false, true },
        { 0x100, false, true, false },
        { 0x80, true, true, false }, // Option held: the EPS alone
    };
    for (const Case& c : cases) {
        SelectAllObjects(false);
        ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
        lv::test::paint_for_look(h);
        set_format_preference(c.preference);
        gFileIsDirty = 0;
        std::string eps, png;
        const std::vector<std::string> types = drag_to_other_program({ 120, 120 }, { 140, 160 },
            c.option ? std::initializer_list<UInt16> { kVK_Option } : std::initializer_list<UInt16> {}, &eps, &png);
        SCOPED_TRACE(testing::Message() << "preference " << c.preference << " option " << c.option);
        EXPECT_EQ(offers(types, mime("AICB")), c.eps);
        EXPECT_EQ(offers(types, mime("PICT")), c.picture);
        EXPECT_EQ(offers(types, "image/png"), c.picture) << "the picture's PNG goes with it";
        EXPECT_FALSE(offers(types, mime("ZQLR"))) << "the objects themselves stay in the program";
        // The promises are kept: the whole EPS of the selection, a PNG image.
        if (c.eps) {
            EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u) << eps.substr(0, 40);
            EXPECT_NE(eps.find("%%EOF"), std::string::npos);
            // Ghostscript draws the panel: ink over most of a box a little larger than it.
            const std::string path = lv::test::test_output_dir() + "/dragged-selection-" + std::to_string(c.preference) + ".eps";
            std::ofstream(path, std::ios::binary).write(eps.data(), std::streamsize(eps.size()));
            lv::test::Image drawn;
            ASSERT_TRUE(lv::test::rasterise_eps(path, path + ".png", drawn));
            EXPECT_GE(drawn.width, 100);
            EXPECT_LE(drawn.width, 100 + 8);
            EXPECT_GE(drawn.height, 50);
            EXPECT_LE(drawn.height, 50 + 8);
            const auto marked = std::count_if(drawn.pixels.begin(), drawn.pixels.end(),
                [](std::uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
            EXPECT_GT(marked, std::ptrdiff_t(drawn.pixels.size() / 2)) << "Ghostscript drew next to nothing";
        }
        if (c.picture) {
            EXPECT_EQ(png.substr(1, 3), "PNG");
        }
        EXPECT_EQ(lv::last_tracked_flavor(FOUR_CHAR_CODE("ZQLR")).size(), 0u);
        // The object the drag started from is where it started; nothing changed.
        if (!c.option) {
            EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 150, 200 })) << (*h)->rect;
            EXPECT_EQ(gFileIsDirty, 0);
        }
        EXPECT_EQ(gDragOutActive, 0);
        EXPECT_EQ(gObjectDragActive, 0);
    }
}

TEST_F(SelectionDragOut, LetGoOverNothingOutsideChangesNothing)
{
    ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
    Point desk {};
    ASSERT_TRUE(desk_point(&desk));
    const Point out = page_of(desk);
    gFileIsDirty = 0;
    // No other program takes drags here: the release on the desk drops it on nothing.
    press_and_script({ 120, 120 }, { { 140, 160 }, out, { SInt16(out.v + 5), SInt16(out.h + 5) } });
    EXPECT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local({ 120, 120 }).h, local({ 120, 120 }).v), noErr);
    EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 150, 200 })) << (*h)->rect;
    EXPECT_EQ(gFileIsDirty, 0);
    EXPECT_EQ(lv::last_tracked_flavor(FOUR_CHAR_CODE("ZQLR")).size(), 0u) << "the drag was made";
}

TEST_F(SelectionDragOut, BroughtBackToItsWindowTheObjectsLandWhereItIsLetGo)
{
    ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
    ObjectRecHandle other = make_panel({ 300, 300, 340, 340 }, false);
    Point desk {};
    ASSERT_TRUE(desk_point(&desk));
    const Point out = page_of(desk);
    press_and_script({ 120, 120 }, { { 140, 160 }, out, { SInt16(out.v + 5), SInt16(out.h + 5) }, { 200, 250 } });
    EXPECT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local({ 120, 120 }).h, local({ 120, 120 }).v), noErr);
    // Let go at 200,250: 80 down and 130 right of the press.
    EXPECT_TRUE(equal_rect((*h)->rect, { 180, 230, 230, 330 })) << (*h)->rect;
    EXPECT_TRUE(equal_rect((*other)->rect, { 300, 300, 340, 340 }));
    EXPECT_EQ(gFileIsDirty, 1);
    PerformUndo();
    EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 150, 200 })) << "one undo step: " << (*h)->rect;
}

// Let go on another document's page: the objects stay where the drag started, and where
// it landed is left for the mover's click, which copies the selection there.
TEST_F(SelectionDragOut, LetGoOnAnotherDocumentsPageTheDropIsLeftForTheMover)
{
    ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
    WindowControlBlock* source = m_doc;
    const Target t = open_target_beside();
    WindowControlBlock* target = t.block;
    ASSERT_TRUE(target);
    const Point dropGlobal = t.dropGlobal, edge = t.edge;
    const Point drop = page_of(dropGlobal);
    press_and_script({ 120, 120 }, { { 130, 140 }, edge, { SInt16(drop.v - 10), SInt16(drop.h - 10) }, drop });
    gDropTargetWindow = nullptr;
    EXPECT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local({ 120, 120 }).h, local({ 120, 120 }).v), noErr);
    EXPECT_EQ(gDropTargetWindow, WindowOfBlock(target));
    EXPECT_EQ(gDropPointGlobal.h, dropGlobal.h);
    EXPECT_EQ(gDropPointGlobal.v, dropGlobal.v);
    gDropTargetWindow = nullptr;
    MakeDocumentCurrent(source, false);
    EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 150, 200 })) << "the original stays: " << (*h)->rect;
}

// The same gesture as a user makes it, through the event loop: the mover's click takes
// the drop and a copy lands in the other document, whose window comes to the front.
TEST_F(SelectionDragOut, ThroughTheEventLoopADropOnAnotherDocumentCopiesThere)
{
    ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
    WindowControlBlock* source = m_doc;
    const Target t = open_target_beside();
    WindowControlBlock* target = t.block;
    ASSERT_TRUE(target);
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    const Point drop = page_of(t.dropGlobal);
    drag_in_loop({ 120, 120 }, { { 130, 140 }, t.edge, { SInt16(drop.v - 10), SInt16(drop.h - 10) }, drop });
    EXPECT_EQ(lv::input::pending(), 0u);
    EXPECT_EQ(gCurDocControlBlock, target) << "the copy's document is the current one";
    size_t copies = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = (*o)->NextObjectRecH)
        copies += !(*o)->deleted();
    EXPECT_EQ(copies, 1u) << "one copy in the target";
    lv::test::dispose_current_list();
    MakeDocumentCurrent(source, false);
    EXPECT_EQ(gTopObjectHandle, h) << "the source document keeps its own list";
    EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 150, 200 })) << "the original stays: " << (*h)->rect;
}

// Each document with a working copy and a catalogue of its own; all of it goes at the end.
struct DocumentPackages {
    std::vector<WindowControlBlock*> documents;
    std::string dir;
    DocumentPackages()
    {
        EXPECT_EQ(CreateTemporaryFolder(), 1);
        char tmpl[] = "/tmp/lv-drop-images-XXXXXX";
        EXPECT_TRUE(::mkdtemp(tmpl));
        dir = tmpl;
    }
    ~DocumentPackages()
    {
        for (WindowControlBlock* block : documents) {
            MakeDocumentCurrent(block, false);
            EXPECT_EQ(DeleteDocumentWorkingCopy(block), noErr);
            DisposeImageCatalog(block);
        }
        lv::release_temporary_folder();
        EXPECT_EQ(lv::delete_item_recursively(dir), noErr);
    }
    void start(WindowControlBlock* block, const char* name)
    {
        lv::test::start_document_package(block, name);
        documents.push_back(block);
    }
};

// A dropped selection brings the catalogue images it uses into the target's catalogue,
// under an id of their own there (the target already has an image of the same id), and
// the drag's package is gone once the drop is done.
TEST_F(SelectionDragOut, ADropOnAnotherDocumentBringsTheCatalogueImagesAlong)
{
    DocumentPackages packages;
    packages.start(m_doc, "\x01" "A");
    std::string sourceBytes, targetBytes;
    const SInt32 id = lv::test::add_catalogue_image(packages.dir, "photo.png", 0xFF2040C0, 24, &sourceBytes);
    ASSERT_EQ(id, kHighestImageID);
    ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
    gWorkshopPage = gWorkshopElement = 0;
    SetElementImageFill(h, id, false);
    const Target t = open_target_beside();
    ASSERT_TRUE(t.block);
    packages.start(t.block, "\x01" "B");
    ASSERT_EQ(lv::test::add_catalogue_image(packages.dir, "other.png", 0xFF20A040, 30, &targetBytes), kHighestImageID);
    MakeDocumentCurrent(m_doc, true);
    SelectWindow(window());

    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    const Point drop = page_of(t.dropGlobal);
    drag_in_loop({ 120, 120 }, { { 130, 140 }, t.edge, { SInt16(drop.v - 10), SInt16(drop.h - 10) }, drop });
    ASSERT_EQ(gCurDocControlBlock, t.block);
    ObjectRecHandle copy = nullptr;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = (*o)->NextObjectRecH)
        if (!(*o)->deleted())
            copy = o;
    ASSERT_TRUE(copy) << "a copy lands in the target";
    const ImageCatalog& catalog = *DocumentImageCatalog(t.block);
    ASSERT_EQ(catalog.images.size(), 2u);
    const SInt32 newID = lv::panel_data(copy)->style.mainFill;
    ASSERT_TRUE(catalog.images.count(newID)) << newID;
    EXPECT_NE(newID, kHighestImageID) << "never the target's own image of that id";
    EXPECT_EQ(SInt32(lv::panel_data(copy)->style.mainFillImage), ~newID);
    std::string brought;
    EXPECT_EQ(lv::read_whole_file(lv::working_copy_path(t.block) + "/contents/" + catalog.images.at(newID).name, &brought),
        noErr);
    EXPECT_EQ(brought, sourceBytes) << "the dragged image's own file";
    std::string own;
    EXPECT_EQ(lv::read_whole_file(lv::working_copy_path(t.block) + "/contents/other.png", &own), noErr);
    EXPECT_EQ(own, targetBytes) << "the target's image is untouched";
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 0) << "nothing was lost";
    EXPECT_TRUE(lv::snapshot_package_path(kDragSnapshotSlot).empty()) << "the drag's package is gone";
    // Nor is its private folder left in the temporary folder beside the working copies.
    const std::string copy_of_a = lv::working_copy_path(m_doc);
    const std::string temporary = copy_of_a.substr(0, copy_of_a.find_last_of('/', copy_of_a.find_last_of('/') - 1));
    for (const auto& entry : std::filesystem::directory_iterator(temporary))
        EXPECT_NE(entry.path().filename().string().rfind("drag-", 0), 0u) << entry.path();

    lv::test::dispose_current_list();
    MakeDocumentCurrent(m_doc, false);
    EXPECT_EQ(lv::panel_data(h)->style.mainFill, id) << "the original keeps its image";
}

TEST_F(SelectionDragOut, TheDragInputKeepsTheOutlineWhereTheObjectsWere)
{
    SelectionDragOutRecord record;
    record.startMouse = { 300, 400 };
    record.currentPoint = { 290, 395 };
    Point mouse { 500, 600 };
    EXPECT_EQ(OffsetDragInputMouse(&mouse, nullptr, &record, nullptr), noErr);
    EXPECT_EQ(mouse.v, 510);
    EXPECT_EQ(mouse.h, 605);
    EXPECT_EQ(DragSendOnlyDocumentFlavor(FOUR_CHAR_CODE("ZQDC"), nullptr, 1, nullptr), noErr);
    EXPECT_EQ(DragSendOnlyDocumentFlavor(FOUR_CHAR_CODE("TEXT"), nullptr, 1, nullptr), cantGetFlavorErr);
}

// S held, or the cast-shadow drawer open, moves the active object's shadow; F its fill's
// image; the object stays in both cases.
TEST_F(SelectionDragOut, SAndTheShadowDrawerMoveTheShadowFTheFillImage)
{
    WindowRef drawer = nullptr;
    const Rect bounds { 50, 900, 200, 1100 };
    ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &bounds, &drawer), noErr);
    struct Case {
        const char* what;
        std::initializer_list<UInt16> keys;
        bool drawerOpen;
        bool shadow, image;
    } cases[] = {
        { "S", { kVK_ANSI_S }, false, true, false },
        { "drawer", {}, true, true, false },
        { "F", { kVK_ANSI_F }, false, false, true },
        { "F with the drawer", { kVK_ANSI_F }, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectAllObjects(false);
        ObjectRecHandle h = make_panel({ 100, 100, 150, 200 });
        SetActiveObject(h);
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.shadowHorOffset = 3;
        s.shadowVertOffset = 4;
        s.cropSrcReferenceRect = {};
        s.imageSrcReferenceRect = { 5, 5, 15, 15 };
        gCastShadowWindow = c.drawerOpen ? drawer : nullptr;
        if (c.drawerOpen)
            ShowWindow(drawer);
        press_and_script({ 120, 120 }, { { 125, 126 }, { 130, 132 } }, c.keys);
        EXPECT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local({ 120, 120 }).h, local({ 120, 120 }).v), noErr);
        release_keys();
        gCastShadowWindow = nullptr;
        HideWindow(drawer);
        EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 150, 200 })) << "the object stays: " << (*h)->rect;
        EXPECT_EQ(s.shadowHorOffset != 3 || s.shadowVertOffset != 4, c.shadow) << s.shadowHorOffset << "," << s.shadowVertOffset;
        EXPECT_EQ(s.imageSrcReferenceRect.left == 17 && s.imageSrcReferenceRect.top == 15, c.image)
            << s.imageSrcReferenceRect;
    }
    DisposeWindow(drawer);
}

}
