/*
 * Tests how text objects keep their fonts when a document comes from another system, plus the
 * small name, path, vector and port helpers nearby. The used-font table pairs each font name and
 * face with the number it had where the document was saved. Collecting fills the table from the
 * text objects; remapping reads it, looks for an installed font or a substitute, and writes the
 * new number to both the objects and the table. That table is a global handle, created empty for
 * each case of the fixture, which also opens the resources that hold the substitution list.
 */
#include "model/TextObjectFonts.h"
#include "model/SmallObjectModelRoutines.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/TextEdit.h"
#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "text/FontStyleNames.h"

#include "support/DocumentFixture.h"
#include "support/ProgramState.h"

#include <string>

using lv::test::DocumentTest;

namespace {

std::string ps(ConstStr255Param s) { return lv::pstring_to_std(s); }

TEHandle te_of(ObjectRecHandle h) { return TEHandle(lv::text_data(h)->teHandle); }

}

// The face is the sum of the style words found in the name: Bold 1 and Ital 2 give 3. "Bolder"
// shows that a word counts inside a longer one and without a colon, while "bold" shows that case
// matters.
TEST(FontNames, StyleWordsGiveTheFace)
{
    struct Row {
        const char* name;
        SInt16 face;
    };
    for (Row row : { Row { "Helvetica:BoldItal\t\t", 3 }, { "Times", 0 }, { "X:OutShadCondExt", 8 | 16 | 32 | 64 },
             { "Bolder", 1 }, { "bold", 0 } }) {
        std::string n(row.name);
        EXPECT_EQ(FontStyleFromName(reinterpret_cast<const UInt8*>(n.data()), SInt32(n.size())), row.face) << n;
    }
}

// One buffer serves all calls, and each call starts the name afresh: the second result holds
// "Helvetica" once, not twice.
TEST(FontNames, NameWithStyleSuffix)
{
    Str255 name;
    AppendFontNameWithStyle(kFontIDHelvetica, name, 0);
    EXPECT_EQ(ps(name), "Helvetica");
    AppendFontNameWithStyle(kFontIDHelvetica, name, bold | italic);
    EXPECT_EQ(ps(name), "Helvetica:BoldItal\t\t");
    AppendFontNameWithStyle(kFontIDHelvetica, name, underline);
    EXPECT_EQ(ps(name), "Helvetica:\t\t") << "underline only: an empty suffix";
    // Underline has no suffix word and drops out, leaving bold and extend.
    EXPECT_EQ(QDStyleToSuffixStyle(bold | underline | extend), kStyleSuffixBold | kStyleSuffixExtend);
}

// The path is cut at its last colon, so a trailing colon costs only itself and a bare disk name
// has an empty parent. The handle has 256 bytes, enough for the longest Pascal string.
TEST(SmallObjectRoutines, ParentFolderPathAndWatchedRanges)
{
    struct Row {
        const char* path;
        const char* parent;
    };
    for (Row row : { Row { "Disk:Fonts:Sans", "Disk:Fonts" }, { "Disk:Fonts:", "Disk:Fonts" }, { "Disk", "" } }) {
        Handle h = NewHandle(256);
        lv::set_pstring(reinterpret_cast<StringPtr>(*h), row.path);
        Str255 parent;
        ParentFolderPath(h, parent);
        EXPECT_EQ(ps(parent), row.parent) << row.path;
        EXPECT_FALSE(IsHandleInWatchedRanges(h)) << "no routine sets the bounds";
        DisposeHandle(h);
    }
    EXPECT_FALSE(IsHandleInWatchedRanges(Handle()));
}

TEST(SmallObjectRoutines, VectorsAndPixelDepth)
{
    Vector2D a { 1, 2 }, b { 3, -4 }, r;
    EXPECT_DOUBLE_EQ(Vector2DLengthSquared(&b), 25);
    EXPECT_DOUBLE_EQ(Vector2DDot(&a, &b), -5);
    Vector2DLerp(&a, &b, 0.5, &r);
    EXPECT_DOUBLE_EQ(r.x, 2);
    EXPECT_DOUBLE_EQ(r.y, -1);
    // 2 * (1, 2) + (3, -4) is (5, 0). The negation then works in place on that result.
    Vector2DCombine(2, &a, 1, &b, &r);
    EXPECT_DOUBLE_EQ(r.y, 0);
    Vector2DNegate(&r);
    EXPECT_DOUBLE_EQ(r.x, -5);

    Rect bounds { 0, 0, 4, 4 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    // The depth comes from the current port, so the 8-bit world has to be made current first.
    EXPECT_EQ(GetCurrentPixelDepth(), 8);
    EXPECT_TRUE(IsCurrentDeviceColor());
    // The old port goes back before the world is disposed of; otherwise the current port would
    // point at freed memory.
    SetGWorld(saved, device);
    DisposeGWorld(world);
}

// The bundle directory must be set before the resources are reopened, and both come before the
// document. The font table is made after the base setup and freed before the base teardown.
class TextFontsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::reopen_application_resources();
        gAppResFile = lv::application_resource_file();
        DocumentTest::SetUp();
        gUsedFontTable = NewHandleClear(kEmptyUsedFontTableSize);
    }

    void TearDown() override
    {
        DisposeHandle(gUsedFontTable);
        // Cleared so that nothing in the base teardown can reach the freed table.
        gUsedFontTable = nullptr;
        gFileIsDirty = 0;
        DocumentTest::TearDown();
    }

    // Plays the part of a loaded document: the number is the one the font had on the other system,
    // not one installed here.
    void add_entry(const char* name, SInt16 number)
    {
        Str255 n;
        lv::set_pstring(n, name);
        AddUsedFont(gUsedFontTable, n, number);
    }

    // Fetches the pointer anew on each use, because the block can move when the table grows. Do
    // not keep the result across a call that adds entries.
    DocumentFontList* table() const { return reinterpret_cast<DocumentFontList*>(*gUsedFontTable); }
};

TEST_F(TextFontsTest, CollectNamesEachFontAndFaceOnce)
{
    ObjectRecHandle a = make(kTextObject);
    ObjectRecHandle b = make(kTextObject);
    ObjectRecHandle c = make(kTextObject);
    (*te_of(a))->txFont = kFontIDTimes;
    (*te_of(b))->txFont = kFontIDTimes;
    (*te_of(c))->txFont = kFontIDTimes;
    (*te_of(c))->txFace = bold;
    CollectUsedFonts(gUsedFontTable, false, true);
    // Objects a and b share an entry and the bold c has its own. As the newest object c heads the
    // list, so its name is collected first.
    ASSERT_EQ(table()->count, 2);
    // A header of 10 bytes and 260 for each entry make 530, both as the handle's size and as the
    // stored length.
    EXPECT_EQ(GetHandleSize(gUsedFontTable), 10 + 2 * 260);
    EXPECT_EQ(+table()->totalLength, 10u + 2 * 260);
    EXPECT_EQ(ps(table()->entries[0].fontName), "Times:Bold\t\t");
    EXPECT_EQ(ps(table()->entries[1].fontName), "Times");
    CollectUsedFonts(gUsedFontTable, false, true);
    EXPECT_EQ(table()->count, 2) << "reset empties the table first";

    // An entry with number -1 does not count as a match, so "Times" is added again as a third
    // entry. The lookup by name still stops at the older one.
    table()->entries[1].fontNumber = -1; // to be filled again
    CollectUsedFonts(gUsedFontTable, false, false);
    EXPECT_EQ(table()->count, 3);
    Str255 times;
    lv::set_pstring(times, "Times");
    EXPECT_EQ(FindUsedFontNumber(times), -1) << "the first entry of the name answers";
}

// The list is made of pairs, a source name and its replacement. A walk that stepped by single
// names would take a replacement for a source.
TEST_F(TextFontsTest, SubstitutionWalkStaysOnPairs)
{
    Str255 name;
    SInt16 number = 0;
    // The first replacement of "Helvetica Neue" is not installed; its second pair is.
    lv::set_pstring(name, "Helvetica Neue");
    ASSERT_TRUE(LookupFontSubstitute(&number, name));
    EXPECT_EQ(number, kFontIDHelvetica);
    // A replacement name is never taken as a source name.
    lv::set_pstring(name, "Helvetica");
    EXPECT_FALSE(LookupFontSubstitute(&number, name));
    lv::set_pstring(name, "Chicago");
    ASSERT_TRUE(LookupFontSubstitute(&number, name));
    EXPECT_EQ(number, kFontIDGeneva);
    lv::set_pstring(name, "No Such Font");
    EXPECT_FALSE(LookupFontSubstitute(&number, name));
}

// Number 900 is translated through the table: the name "Times" gives the installed number and the
// suffix gives the face. An object that already has the installed number must not be caught by the
// same entry, or its italic would turn bold.
TEST_F(TextFontsTest, RemapFindsInstalledFontsAndKeepsOtherFaces)
{
    ObjectRecHandle moved = make(kTextObject);
    ObjectRecHandle already = make(kTextObject);
    (*te_of(moved))->txFont = 900; // the stored number of "Times" in the other system
    (*te_of(already))->txFont = kFontIDTimes;
    (*te_of(already))->txFace = italic;
    add_entry("Times:Bold\t\t", 900);
    RemapDocumentFonts(600);
    EXPECT_EQ((*te_of(moved))->txFont, kFontIDTimes);
    EXPECT_EQ((*te_of(moved))->txFace, bold);
    EXPECT_EQ((*te_of(already))->txFace, italic) << "an object already on the font keeps its own face";
    EXPECT_EQ(table()->entries[0].fontNumber, kFontIDTimes);
}

TEST_F(TextFontsTest, MissingFontOfOldDocumentGetsTheDefault)
{
    ObjectRecHandle h = make(kTextObject);
    (*te_of(h))->txFont = 901;
    (*te_of(h))->txFace = bold;
    (*h)->set_dirty(0);
    add_entry("Some Missing Font", 901);
    // At 558 a missing font goes straight to the default number; from 559, as the next test shows,
    // the substitution list is asked. Either way the bold face is dropped and the file is marked
    // as changed.
    RemapDocumentFonts(558);
    EXPECT_EQ((*te_of(h))->txFont, gDefaultFontNumber);
    EXPECT_EQ((*te_of(h))->txFace, 0);
    EXPECT_TRUE((*h)->dirty());
    EXPECT_EQ(gFileIsDirty, 1);
}

TEST_F(TextFontsTest, MissingFontOfNewDocumentAsksTheSubstitutionList)
{
    ObjectRecHandle h = make(kTextObject);
    (*te_of(h))->txFont = 902;
    (*te_of(h))->txFace = bold;
    add_entry("Helvetica Neue", 902);
    RemapDocumentFonts(559);
    EXPECT_EQ((*te_of(h))->txFont, kFontIDHelvetica);
    EXPECT_EQ((*te_of(h))->txFace, 0);
    EXPECT_EQ(table()->entries[0].fontNumber, kFontIDHelvetica);
    EXPECT_EQ(gFileIsDirty, 1);
}

TEST_F(TextFontsTest, MissingFontWithoutSubstituteKeepsTheListWithStatesInFront)
{
    ObjectRecHandle h = make(kTextObject);
    // Three states make a series, so the remap has more texts to reach than the list shows.
    make_series(h, 2, { true, true, true });
    (*te_of(h))->txFont = 903;
    add_entry("Nothing Like This Font", 903);
    SInt32 objects = CountObjects();
    RemapDocumentFonts(600);
    EXPECT_EQ((*te_of(h))->txFont, 903) << "no substitute: the font stays";
    EXPECT_EQ(CountObjects(), objects);
    // Any flattening of the series during the remap has to be undone even when no substitute is
    // found, and the object count must match the one taken before.
    EXPECT_EQ(gFlattenDepth, 0);
    expect_equal_list_block();
}

// The text state belongs to the current port, so a private world keeps these changes away from the
// one in use before. A reset means font 0, size 12 and a plain face.
TEST(PortText, SetGetAndReset)
{
    Rect bounds { 0, 0, 4, 4 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    SetPortTextState(kFontIDTimes, 18, bold);
    SInt16 font, size, face;
    GetPortTextState(&font, &size, &face);
    EXPECT_EQ(font, kFontIDTimes);
    EXPECT_EQ(size, 18);
    EXPECT_EQ(face, bold);
    ResetPortTextState();
    GetPortTextState(&font, &size, &face);
    EXPECT_EQ(font, 0);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(face, 0);
    SetGWorld(saved, device);
    DisposeGWorld(world);
}

// The font is changed only in the edit record; the call must carry it over to the object's own
// text.
TEST_F(TextFontsTest, QuickDrawFontsReachEveryTextStorage)
{
    ObjectRecHandle h = make(kTextObject);
    (*te_of(h))->txFont = kFontIDCourier;
    ApplyQuickDrawFontToAllTexts();
    EXPECT_EQ(lv::object_text_font(h), kFontIDCourier);
}

TEST(PortText, MetricsAndLineWidths)
{
    Rect bounds { 0, 0, 4, 4 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    // The port is given a different font and size from the current-font globals, so the checks can
    // tell which the metrics use and whether the port is restored.
    TextFont(kFontIDTimes);
    TextSize(9);
    gCurTextFont = kFontIDHelvetica;
    gCurTextSize = 24;
    gCurTextFace = 0;
    LoadCurrentFontMetrics();
    // The metrics are fixed-point with 16 fraction bits, so this means more than 10 points.
    EXPECT_GT(gCurFontAscent, 10 << 16);
    EXPECT_GT(gCurFontDescent, 0);
    SInt16 font, size, face;
    GetPortTextState(&font, &size, &face);
    EXPECT_EQ(font, kFontIDTimes) << "the port's text state is put back";
    EXPECT_EQ(size, 9);

    Rect r { 0, 0, 100, 100 };
    TEHandle te = TENew(&r, &r);
    ASSERT_TRUE(te);
    TESetText("ab\rabcd", 7, te);
    (*te)->txFont = kFontIDHelvetica;
    (*te)->txSize = 12;
    SInt16 first = GetTextLineWidth(Handle(te), 0);
    SInt16 second = GetTextLineWidth(Handle(te), 1);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(GetTextLineWidth(Handle(te), 2), 0);
    TEDispose(te);
    SetGWorld(saved, device);
    DisposeGWorld(world);
    // No fixture cleans up here, so the current-font globals are reset by hand.
    lv::test::reset_program_state();
}
