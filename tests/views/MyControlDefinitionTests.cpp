// The classic control definition "MyControl": its collection from a control resource, its
// messages, and its face (the title framed by the bounds) whether made by procedure or
// by class.
#include "views/framework/MyControlDefinition.h"

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/InputScript.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tests a control definition against a real window: each test starts from reset program state, an
// input script and one shown window, and undoes them afterwards. Controls are made in that window
// from a procedure, a class or a control resource, with their values passing through a tagged
// collection in two of the tests. Drawing is judged from rendered pixels, by counting the dark
// ones inside a control's bounds and following its frame.
class MyControlDefinition : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        RegisterMyControlDefinition();
        // Rect fields run top, left, bottom, right, so the window is 300 wide and 100 high.
        // Controls in the tests have to fit that height.
        const Rect r { 100, 100, 200, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window), noErr);
        ShowWindow(window);
    }
    void TearDown() override
    {
        // The window goes first, while the script and program state that SetUp prepared before it
        // are still in place.
        DisposeWindow(window);
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // Dark pixels inside the rectangle (window-local), its edges left out; and whether
    // its frame is drawn all round.
    struct Face {
        int inner;
        bool framed;
    };
    // Renders the whole window afresh on each call. The rectangle must lie within the image,
    // because pixel indexes are not checked.
    Face face_at(const Rect& r)
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        // Only the lowest byte of the pixel is compared, which is enough for telling black strokes
        // from a light ground.
        auto dark = [&](int h, int v) { return (pixels[std::size_t(v * width + h)] & 0xFF) < 0x80; };
        Face f { 0, true };
        // Bottom and right are exclusive. For bounds 10, 20, 34, 200 the frame lies on rows 10 and
        // 33 and columns 20 and 199, leaving rows 11 to 32 and columns 21 to 198 to count.
        for (int v = r.top + 1; v < r.bottom - 1; ++v)
            for (int h = r.left + 1; h < r.right - 1; ++h)
                f.inner += dark(h, v);
        // One light pixel on any side clears the flag for good.
        for (int h = r.left; h < r.right; ++h)
            f.framed = f.framed && dark(h, r.top) && dark(h, r.bottom - 1);
        for (int v = r.top; v < r.bottom; ++v)
            f.framed = f.framed && dark(r.left, v) && dark(r.right - 1, v);
        return f;
    }
};

TEST_F(MyControlDefinition, AResourcesFieldsGoIntoTheCollectionInOrder)
{
    const Rect bounds { 10, 20, 40, 180 };
    const UInt8 title[] = { 5, 'H', 'e', 'l', 'l', 'o' };
    Collection c = NewCollection();
    ASSERT_EQ(MyControlCNTLToCollection(&bounds, 3, true, 9, 1, 8000, 77, title, c), noErr);
    // This order differs from the argument order: visibility comes before the maximum. The 8000
    // passed in gets no item of its own, hence seven items.
    const FourCharCode order[] = { FOUR_CHAR_CODE("boun"), FOUR_CHAR_CODE("valu"), FOUR_CHAR_CODE("visi"),
        FOUR_CHAR_CODE("max "), FOUR_CHAR_CODE("min "), FOUR_CHAR_CODE("refc"), FOUR_CHAR_CODE("titl") };
    // The bounds are four 16-bit fields, 8 bytes; visibility is a single byte; the title is 5
    // because its length byte is not stored.
    const SInt32 sizes[] = { 8, 4, 1, 4, 4, 4, 5 };
    ASSERT_EQ(CountCollectionItems(c), 7);
    for (SInt32 i = 0; i < 7; ++i) {
        FourCharCode tag = 0;
        SInt32 id = -1, size = 0;
        // Collection indexes start at 1, so the loop counter is shifted by one.
        ASSERT_EQ(GetIndexedCollectionItemInfo(c, i + 1, &tag, &id, &size), noErr);
        EXPECT_EQ(tag, order[i]) << i;
        EXPECT_EQ(id, 0);
        EXPECT_EQ(size, sizes[i]) << i;
    }
    char text[5] = {};
    // The size goes in as the room available in the buffer.
    SInt32 size = sizeof text;
    GetCollectionItem(c, FOUR_CHAR_CODE("titl"), 0, &size, text);
    EXPECT_EQ(std::string(text, 5), "Hello");
    DisposeCollection(c);
    EXPECT_EQ(MyControlCNTLToCollection(&bounds, 3, true, 9, 1, 8000, 77, title, nullptr), paramErr)
        << "the first failure is answered";
}

TEST_F(MyControlDefinition, TheProcedureAnswersItsMessages)
{
    const Rect bounds { 10, 20, 40, 180 };
    ControlDefSpec definition {};
    definition.defType = kControlDefProcPtr;
    definition.u.defProc = MyControlDefProc;
    ControlRef control = nullptr;
    ASSERT_EQ(CreateCustomControl(window, &bounds, &definition, nullptr, &control), noErr);
    EXPECT_EQ(MyControlDefProc(0, control, kControlMsgTestNewMsgSupport, 0), SInt32(FOUR_CHAR_CODE(" ok ")));
    RgnHandle region = NewRgn();
    // The message parameter is a 32-bit integer, so the region travels as its reference and the
    // procedure fills it in place.
    EXPECT_EQ(MyControlDefProc(0, control, calcCntlRgn, SInt32(region.ref())), 0);
    Rect got {};
    GetRegionBounds(region, &got);
    EXPECT_EQ(got.top, 10);
    EXPECT_EQ(got.right, 180);
    // A zero parameter is the point 0, 0, which lies outside bounds starting at 10, 20, so no part
    // is hit.
    EXPECT_EQ(MyControlDefProc(0, control, testCntl, 0), 0);
    RgnHandle viaToolbox = NewRgn();
    // Asks for the same region through the toolbox instead of calling the procedure directly.
    EXPECT_EQ(GetControlRegion(control, kControlStructureMetaPart, viaToolbox), noErr);
    GetRegionBounds(viaToolbox, &got);
    EXPECT_EQ(got.left, 20);
    DisposeRgn(region);
    DisposeRgn(viaToolbox);
}

TEST_F(MyControlDefinition, TheFaceIsTheTitleFramedByTheBoundsByProcedureAndByClass)
{
    const UInt8 title[] = { 8, 'M', 'y', ' ', 'T', 'i', 't', 'l', 'e' };
    struct Case {
        const char* what;
        bool byClass;
        bool titled;
    } cases[] = { { "procedure", false, true }, { "class", true, true }, { "empty title", false, false } };
    // Tops run 10, 40, 70: each control is 24 high with a gap of 6, so no face spills into
    // another's count, and the last ends at 94, inside the window's 100.
    SInt16 top = 10;
    for (const Case& c : cases) {
        const Rect bounds { top, 20, SInt16(top + 24), 200 };
        Collection data = NewCollection();
        MyControlCNTLToCollection(&bounds, 0, true, 0, 0, 8000, 0, c.titled ? title : nullptr, data);
        ControlDefSpec definition {};
        definition.defType = c.byClass ? kControlDefObjectClass : kControlDefProcPtr;
        if (c.byClass)
            definition.u.classRef = gMyControlClass;
        else
            definition.u.defProc = MyControlDefProc;
        ControlRef control = nullptr;
        ASSERT_EQ(CreateCustomControl(window, &bounds, &definition, data, &control), noErr) << c.what;
        // Released before the face is read, so the control must draw without the caller's
        // collection.
        DisposeCollection(data);
        const Face f = face_at(bounds);
        EXPECT_TRUE(f.framed) << c.what;
        if (c.titled)
            EXPECT_GT(f.inner, 20) << c.what << ": the title's strokes";
        else
            EXPECT_EQ(f.inner, 0) << c.what << ": only the frame";
        top = SInt16(top + 30);
    }
    // Leaves a picture of all three controls for viewing; nothing is checked against it.
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    if (lv::render_window_pixels(window, pixels, width, height))
        lv::test::write_png(lv::test::test_output_dir() + "/my-controls.png", { pixels.data(), width, height, width });
}

TEST_F(MyControlDefinition, AControlResourceOfTheDefinitionIsMadeByIt)
{
    // 'CNTL' 9100 and 9101: bounds, value, visible, max, min, procID (definition 500,
    // variation 2, then an unregistered definition 501), refCon, title.
    auto control_resource = [](SInt16 proc) {
        std::vector<UInt8> bytes;
        // Resource words are stored high byte first: 8002 becomes 0x1F, 0x42.
        auto word = [&](SInt16 v) { bytes.push_back(UInt8(UInt16(v) >> 8)); bytes.push_back(UInt8(v)); };
        for (SInt16 v : { 20, 30, 50, 150 })
            word(v);
        word(1);
        // The visible flag takes one byte and a filler byte keeps the next word aligned.
        bytes.push_back(1);
        bytes.push_back(0);
        word(5);
        word(0);
        word(proc);
        for (UInt8 b : { 0, 0, 0, 42 })
            bytes.push_back(b);
        const std::string title = "From resource";
        // The title is a Pascal string: a length byte, here 13, then the letters.
        bytes.push_back(UInt8(title.size()));
        bytes.insert(bytes.end(), title.begin(), title.end());
        Handle h = NewHandle(Size(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    };
    const std::filesystem::path file = std::filesystem::path(lv::test::test_output_dir()) / "controls.rsrc";
    // A file left by an earlier run would still hold resources 9100 and 9101.
    std::filesystem::remove(file);
    FSSpec fsSpec {};
    (void)lv::spec_from_path(file.string(), &fsSpec);  // the file does not exist yet
    FSpCreateResFile(&fsSpec, 0, 0, 0);
    // Opening a resource file makes it the current one, so the former is noted first and put back
    // after closing.
    const ResFileRefNum previous = CurResFile();
    const ResFileRefNum refNum = FSpOpenResFile(&fsSpec, fsRdWrPerm);
    ASSERT_GE(refNum, 0);
    const UInt8 noName[1] = { 0 };
    // The procID is the definition times 16 plus the variation: 500 * 16 + 2 = 8002. AddResource
    // takes over the handle, so it is not disposed here.
    AddResource(control_resource(500 * 16 + 2), FOUR_CHAR_CODE("CNTL"), 9100, noName);
    AddResource(control_resource(501 * 16), FOUR_CHAR_CODE("CNTL"), 9101, noName);
    // Both controls are made while the file is open; the checks below run after it closes, so they
    // rely on what the controls kept.
    ControlRef control = GetNewControl(9100, window);
    ControlRef other = GetNewControl(9101, window);
    CloseResFile(refNum);
    UseResFile(previous);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetControlReference(control), 42);
    EXPECT_EQ(GetControl32BitMaximum(control), 5);
    EXPECT_EQ(GetControl32BitValue(control), 1);
    Str255 title;
    GetControlTitle(control, title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "From resource");
    const Face f = face_at(Rect { 20, 30, 50, 150 });
    EXPECT_TRUE(f.framed) << "drawn by the definition";
    ASSERT_NE(other, nullptr) << "an unregistered definition still makes a plain control";
    // The class tells the two paths apart, since only a control made through a registered
    // procedure belongs to it.
    EXPECT_FALSE(HIObjectIsOfClass(other, CFSTR("lv.toolbox.ProcedureControl")));
    EXPECT_TRUE(HIObjectIsOfClass(control, CFSTR("lv.toolbox.ProcedureControl")));
    std::filesystem::remove(file);
}

}
