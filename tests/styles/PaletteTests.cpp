// Output colours: the part palette mapping, the output colour calls, the merge of a
// document's colour table into the screen table and the document palette.
#include "styles/ColorTestDocument.h"

#include "model/ObjectKinds.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/ColorSlots.h"
#include "styles/ColorPalettes.h"

using namespace lv::test;

namespace {

class PaletteTest : public ColorDocumentTest {
protected:
    void SetUp() override
    {
        ColorDocumentTest::SetUp();
        Rect r = { 0, 0, 4, 4 };
        ASSERT_EQ(NewGWorld(&m_world, 32, &r, nullptr, nullptr, 0), noErr);
        GetGWorld(&m_port, &m_device);
        SetGWorld(m_world, nullptr);
    }
    void TearDown() override
    {
        SetGWorld(m_port, m_device);
        DisposeGWorld(m_world);
        if (m_palette)
            DisposePalette(m_palette);
        ColorDocumentTest::TearDown();
    }
    // A 43-entry part palette: entry i is grey i × 1000.
    void make_part_palette()
    {
        m_palette = NewPalette(43, CTabHandle(), pmAnimated, 0);
        for (short i = 0; i < 43; ++i) {
            const UInt16 v = UInt16(i * 1000);
            RGBColor c { v, v, v };
            SetEntryColor(m_palette, i, &c);
        }
    }
    GWorldPtr m_world = nullptr;
    CGrafPtr m_port = nullptr;
    GDHandle m_device;
    PaletteHandle m_palette;
};

RGBColor grey(UInt16 v) { return RGBColor { v, v, v }; }

} // namespace

TEST_F(PaletteTest, PartValuesChooseTheirPartPaletteEntry)
{
    make_part_palette();
    gPartPalette = m_palette;
    struct Case {
        SInt32 part;
        UInt16 colour;
        SInt16 entry;
    };
    const Case cases[] = {
        { 0, 7000, 0 },
        { 1, 7400, 7 },   // nearest of 0-16
        { 1, 7500, 7 },   // equally near 7 and 8: the lower wins
        { 1, 60000, 0 },  // nothing within 96000 (3 × 20000 apart): entry 0
        { 2, 0, 16 },  { 7, 0, 21 },
        { 8, 30000, 30 }, // nearest of 21-37
        { 9, 0, 37 },  { 14, 0, 42 },
        { 15, 0, -1 }, { -1, 0, -1 },
    };
    for (const Case& c : cases) {
        gPaletteColorPart = c.part;
        const RGBColor rgb = grey(c.colour);
        EXPECT_EQ(PartPaletteEntryForColor(&rgb), c.entry) << "part " << c.part << " colour " << c.colour;
    }
}

TEST_F(PaletteTest, OutputColoursAreTheRGBUnlessThePartPaletteModeIsOn)
{
    make_part_palette();
    const RGBColor wanted { 1234, 40000, 65535 };
    RGBColor got;
    gPaletteColorPart = 3;
    SetForeColorForOutput(&wanted);
    GetForeColor(&got);
    EXPECT_TRUE(EqualRGBColors(&got, &wanted));

    BeginPartPaletteDrawing(m_palette);
    SetForeColorForOutput(&wanted);
    GetForeColor(&got);
    EXPECT_EQ(got.red, 17000) << "entry 17 for part 3";
    SetBackColorForOutput(&wanted);
    GetBackColor(&got);
    EXPECT_EQ(got.red, 17000);
    EXPECT_EQ(ColorToOutputIndex(&wanted), 10017);
    GetIndexedRGB(&got, 10005);
    EXPECT_EQ(got.red, 5000);
    gPaletteColorPart = 20; // no part: the RGB itself
    SetForeColorForOutput(&wanted);
    GetForeColor(&got);
    EXPECT_TRUE(EqualRGBColors(&got, &wanted));
    EndPartPaletteDrawing();

    RGBColor indexed, direct;
    GetIndexedRGB(&indexed, 10005);
    Index2Color(10005, &direct);
    EXPECT_TRUE(EqualRGBColors(&indexed, &direct));
}

TEST_F(PaletteTest, MergingADocumentTableKeepsOrMovesEachUsedColour)
{
    // The screen: white at 0, black at 255, a near red at 100, a dark blue at 40, green
    // elsewhere; document colours match the entry nearest to them.
    const RGBColor green { 0, 65535, 0 };
    const RGBColor nearWhite { 65000, 65535, 65535 }, nearWhite2 { 65535, 65000, 65535 };
    struct Case {
        const char* name;
        std::vector<RGBColor> colours; // document entries 0.., each used by one object
        std::vector<int> chosen;       // the screen entry each ends in
    };
    const Case cases[] = {
        { "equal to its match", { RGBColor { 0x1111, 0x2222, 0x3333 } }, { 40 } },
        { "white stays at 0", { RGBColor { 65535, 65535, 65535 } }, { 0 } },
        { "matches white but is not white", { nearWhite }, { 254 } },
        { "matches black but is not black", { RGBColor { 256, 0, 0 } }, { 254 } },
        { "a free match is kept", { RGBColor { 65535, 0, 0 } }, { 100 } },
        { "taken entries are passed over downward", { nearWhite, nearWhite2 }, { 254, 253 } },
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, RGBColor>> screen;
        for (int i = 1; i < 255; ++i)
            screen.push_back({ i, green });
        screen.push_back({ 0, RGBColor { 65535, 65535, 65535 } });
        screen.push_back({ 255, RGBColor { 0, 0, 0 } });
        screen.push_back({ 100, RGBColor { 64000, 0, 0 } });
        screen.push_back({ 40, RGBColor { 0x1111, 0x2222, 0x3333 } });
        make_screen_table(screen);
        CTabHandle doc = NewColorTable(int(c.colours.size()));
        std::vector<StyleRecord*> styles;
        for (size_t i = 0; i < c.colours.size(); ++i) {
            (*doc)->ctTable[i].rgb = c.colours[i];
            StyleRecord* s = add_object();
            set_table(s, 0, SInt16(8 + i));
            set_table(s, 1, SInt16(8 + i));
            styles.push_back(s);
        }
        MergeDocumentColorTable(doc, gScreenColorTable, false);
        for (size_t i = 0; i < c.colours.size(); ++i) {
            EXPECT_TRUE(EqualRGBColors(&(*gScreenColorTable)->ctTable[c.chosen[i]].rgb, &c.colours[i])) << c.name;
            EXPECT_EQ((*doc)->ctTable[i].value, c.chosen[i]) << c.name;
            // The style's slots now show the document's colour whatever the screen holds.
            StyleRecord copy = *styles[i];
            LoadStyleColorSlots(&copy);
            EXPECT_TRUE(EqualRGBColors(&gCurrentStyleSettings.parts[kPartMainFill].fore.rgb, &c.colours[i])) << c.name;
        }
        DisposeCTable(doc);
        DisposeCTable(gScreenColorTable);
        gScreenColorTable = CTabHandle();
        TearDownObjects();
    }
}

TEST_F(PaletteTest, DocumentPaletteCountsListTintTableAndBlendColoursInOrder)
{
    const RGBColor ink { 10000, 20000, 30000 };
    const RGBColor paper { 50000, 20000, 30000 }; // 40000 away in red
    gColorList = make_colour_list({ colour_entry("Ink", ink.red, ink.green, ink.blue),
        colour_entry("Paper", paper.red, paper.green, paper.blue) });
    make_screen_table({ { 12, RGBColor { 1, 2, 3 } }, { 30, RGBColor { 4, 5, 6 } } });
    StyleRecord* a = add_object();
    a->set_mainFillType(2); // a blend from ink to paper
    set_spot(a, 0, 0);
    set_spot(a, 1, 1);
    a->mainOutline = 1;
    set_spot(a, 2, 0, 50); // ink at 50 %
    set_table(a, 3, 20);
    StyleRecord* b = add_object();
    set_table(b, 0, 38); // entry 30
    set_table(b, 1, 20);
    set_spot(b, 2, 0);   // outline part off: not counted

    PaletteHandle palette;
    BuildDocumentPalette(&palette);
    ASSERT_TRUE(palette);
    // Ink and Paper in use (2), one tint, table entries 12 and 30, and 40000 / 2048 = 19
    // blend steps.
    TableColorSet used {};
    MarkObjectTableColors(used, false);
    int tableColours = 0;
    for (int i = 0; i < 256; ++i)
        tableColours += (used[i >> 3] >> (7 - (i & 7))) & 1;
    EXPECT_EQ(tableColours, 2);
    EXPECT_EQ(GetPaletteSize(palette), 2 + 1 + 2 + 19);
    RGBColor c;
    GetEntryColor(palette, 0, &c);
    EXPECT_TRUE(EqualRGBColors(&c, &ink));
    GetEntryColor(palette, 1, &c);
    EXPECT_TRUE(EqualRGBColors(&c, &paper));
    GetEntryColor(palette, 2, &c);
    RGBColor tinted;
    TintRGBColor(&tinted, 0, 50);
    EXPECT_TRUE(EqualRGBColors(&c, &tinted));
    GetEntryColor(palette, 3, &c);
    EXPECT_EQ(c.blue, 3) << "table entry 12";
    GetEntryColor(palette, 4, &c);
    EXPECT_EQ(c.blue, 6) << "table entry 30";
    // 15 blend steps (capped), evenly between ink and paper; the rest as created.
    for (short k = 1; k <= 15; ++k) {
        GetEntryColor(palette, short(4 + k), &c);
        EXPECT_EQ(c.red, ink.red + 40000 * k / 16) << k;
    }
    GetEntryColor(palette, 20, &c);
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ((*gColorList)->entries[1].paletteIndex, 1);
    DisposePalette(palette);
}

// On an 8-bit screen the colours of placed pictures join the document palette after the
// counted colours, most frequent first, matched within a tolerance; a direct-colour screen
// takes none, and the thumbnails of texts and panels are not pictures of the document.
TEST_F(PaletteTest, PlacedPictureColoursJoinTheDocumentPaletteOnEightBitScreens)
{
    struct DepthBack {
        ~DepthBack() { gScreenDepth = 32; }
    } depthBack;
    const RGBColor red { 0xF800, 0, 0 }, blue { 0, 0, 0xF800 }, green { 0, 0xF800, 0 };
    auto make_picture = [](const RGBColor& wide, const RGBColor& narrow) {
        Rect frame { 0, 0, 10, 30 }, left { 0, 0, 10, 20 }, right { 0, 20, 10, 30 };
        PicHandle picture = OpenPicture(&frame);
        RGBForeColor(&wide);
        PaintRect(&left);
        RGBForeColor(&narrow);
        PaintRect(&right);
        ClosePicture();
        ForeColor(blackColor);
        return picture;
    };
    PicHandle placedPicture = make_picture(red, blue), thumbnail = make_picture(green, green);
    ASSERT_TRUE(placedPicture && thumbnail);
    add_object()->set_mainFillType(1);
    (*m_objects.back())->thePicHandle = Handle(thumbnail);
    ObjectRecHandle placed = m_records.make(kPictureObject);
    (*placed)->thePicHandle = Handle(placedPicture);
    std::memcpy(static_cast<void*>(&(*m_objects.back())->NextObjectRecH), &placed, sizeof placed);

    gScreenDepth = 32;
    PaletteHandle palette {};
    BuildDocumentPalette(&palette);
    ASSERT_TRUE(palette);
    const short counted = GetPaletteSize(palette);
    DisposePalette(palette);

    gScreenDepth = 8;
    palette = {};
    BuildDocumentPalette(&palette);
    ASSERT_TRUE(palette);
    ASSERT_EQ(GetPaletteSize(palette), counted + 2) << "red and blue, no green";
    for (short i = 0; i < 2; ++i) {
        RGBColor got {};
        GetEntryColor(palette, short(counted + i), &got);
        const RGBColor& want = i == 0 ? red : blue; // red covers twice the area
        EXPECT_NEAR(got.red, want.red, 0x0800) << i;
        EXPECT_NEAR(got.green, want.green, 0x0800) << i;
        EXPECT_NEAR(got.blue, want.blue, 0x0800) << i;
        short usage = 0, tolerance = 0;
        GetEntryUsage(palette, short(counted + i), &usage, &tolerance);
        EXPECT_EQ(tolerance, 0x1000);
    }
    DisposePalette(palette);
    (*m_objects.back())->thePicHandle = nullptr;
    (*placed)->thePicHandle = nullptr;
    KillPicture(placedPicture);
    KillPicture(thumbnail);
}

TEST_F(PaletteTest, BlendPairsOnlyForBlendingFillTypes)
{
    struct Case {
        unsigned mainType, shadowType, threeD;
        SInt16 pairs;
    };
    gColorList = make_colour_list({ colour_entry("Ink", 0, 0, 0), colour_entry("Paper", 60000, 60000, 60000) });
    for (Case c : { Case { 1, 0, 0, 0 }, Case { 2, 0, 0, 1 }, Case { 1, 6, 4, 0 }, Case { 1, 6, 2, 1 }, Case { 3, 2, 0, 2 } }) {
        StyleRecord s {};
        s.set_mainFillType(c.mainType);
        s.set_ShadowFillType(c.shadowType);
        s.auxInfo.set_threeDKind(c.threeD);
        set_spot(&s, 0, 0);
        set_spot(&s, 1, 1);
        set_spot(&s, 6, 1);
        set_spot(&s, 7, 0);
        const StyleRecord before = s;
        BlendPairListHandle list = NewBlendPairList();
        CollectStyleBlendPairs(list, &s);
        // Main and shadow pairs hold the same two colours: the second is not added again.
        EXPECT_EQ((*list)->count, std::min<SInt16>(c.pairs, 1)) << c.mainType << "/" << c.shadowType;
        EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0) << "the style is left as it was";
        DisposeHandle(list);
    }
}
