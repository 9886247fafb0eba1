/*
 * Drives the Cocoa text layer from small text objects and checks what ends up in their storage, in
 * the laid-out lines and in a number of program globals. Most tests build an object through the
 * fixture, call one bridge function, and read the result back from the object's text storage or
 * its style record. The bridge takes much of its input from globals, such as the container's text
 * object, the current style settings or the selection, so a test sets these before the call and
 * several put them back afterwards. Where the controller is attached to a text, it is detached
 * again before the test ends.
 */
#include "cocoa/CocoaController.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/text/TextOutlinePaths.h"
#include "cocoa/text/ZQLayoutManager.h"
#include "foundation/geometry/BezierPathAdditions.h"
#include "model/CurrentObject.h"
#include "model/SelectionQueries.h"
#include "platform/appkit/FontManager.h"
#include "platform/cf/CFArray.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/core/TextEdit.h"
#include "render/RectUtilities.h"
#include "render/composite/StyledLayers.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"
#include "support/ArchivedTextWriter.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

NSFont font(const char* name, double size) { return NSFont::named(name, size).value(); }

class CocoaTextTest : public lv::test::PathDocumentTest {
protected:
    // Replaces the whole text the new object came with, then sets Helvetica over the whole new
    // text. The length is read again for the second range because the replacement has changed it.
    ObjectRecHandle text_object(std::u16string_view characters, double size = 12)
    {
        ObjectRecHandle h = make(kTextObject, { 0, 0, 100, 400 });
        ZQTextStorage* s = storage(h);
        s->replaceCharactersInRange({ 0, s->length() }, characters);
        s->modifyAttributes({ 0, s->length() }, [&](TextAttributes& a) { a.font = font("Helvetica", size); });
        return h;
    }
    // The record holds a reference that has to be resolved to reach the storage. Tests call this
    // after each step instead of keeping the pointer, so they see the storage the object has at
    // that moment.
    static ZQTextStorage* storage(ObjectRecHandle h) { return lv::text_storage((*h)->nsTextStorage); }
};

TEST_F(CocoaTextTest, WordCountFollowsEditsAndLineBreaksAreTrimmed)
{
    // The three words are "alpha", "beta" and "42": digits count as a word, and the comma does not
    // stick to "beta" as a word of its own.
    ZQTextStorage s(NSAttributedString(u"alpha beta, 42 !"));
    EXPECT_EQ(s.wordCount(), 3u) << "punctuation and spaces alone are no words";
    ZQTextStorage two(NSAttributedString(u"alpha beta"));
    // Takes out the "p" at index 2 and puts "x y" there, so "alpha" splits into "alx" and "yha".
    // The count must go from 2 to 3, which shows that it is not kept from before the edit.
    two.replaceCharactersInRange({ 2, 1 }, u"x y");
    EXPECT_EQ(two.string(), u"alx yha beta");
    EXPECT_EQ(two.wordCount(), 3u);

    struct Case {
        std::u16string in, out;
    };
    // Carriage returns and line feeds are stripped in any mixture from both ends, a text of
    // nothing but breaks becomes empty, and a break between other characters stays.
    for (const Case& c : { Case { u"\r\n\nText\r", u"Text" }, Case { u"\n\r\n", u"" }, Case { u"a\nb", u"a\nb" } }) {
        ZQTextStorage t(NSAttributedString(c.in));
        t.deleteLeadingAndTrailingNewlines();
        EXPECT_EQ(t.string(), c.out);
    }
}

TEST_F(CocoaTextTest, FillSeriesColoursEveryUnitOfTheText)
{
    ObjectRecHandle h = text_object(u"abcdefg");
    TextObjectData* t = lv::text_data(h);
    t->style.set_useFillSeriesSpec(1);
    t->style.fillSeriesType = 1; // colours by character
    t->style.set_fillSeriesStartPos(2);
    t->style.set_fillSeriesRepeat(0);
    // The number of swatches sits above the low four bits, so 3 << 4 announces the three swatches
    // filled in below.
    t->fillSeriesCache[0] = 3 << 4;
    for (UInt16 i = 0; i < 3; ++i)
        t->fillSeriesSwatches[i].rgb = { UInt16(1000 * (i + 1)), 0, 0 };
    gContainerTextObject = h;
    // Invalidating the attributes is what runs the colouring; the colours are read back straight
    // afterwards without any layout.
    storage(h)->invalidateAttributesInRange({ 0, 7 });
    // With start position 2 and no repeat, units 2, 3 and 4 take swatches 1000, 2000 and 3000.
    // Units 0 and 1, before the start, and units 5 and 6, past the end, take the last swatch.
    const UInt16 expected[7] = { 3000, 3000, 1000, 2000, 3000, 3000, 3000 };
    for (UInt32 i = 0; i < 7; ++i) {
        RGBColor c;
        ASSERT_TRUE(GetObjectTextColorAtIndex(h, i, &c));
        EXPECT_EQ(c.red, expected[i]) << i;
    }
    // Kinds 4-6 colour black; while suspended, stored colours stay.
    t->style.fillSeriesType = 5;
    storage(h)->invalidateAttributesInRange({ 0, 7 });
    RGBColor c;
    ASSERT_TRUE(GetObjectTextColorAtIndex(h, 3, &c));
    // Unit 3 held 2000 from the first series, so 0 proves that it was coloured again and not just
    // left alone.
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(gFillSeriesUnit, 1);
    gSuspendFillSeriesColoring = 1;
    // The series is still of type 5, so without the suspension this edit would be coloured black
    // again. The flag is global and is cleared right after the edit; the blue is read only then,
    // and no further edit has touched it.
    storage(h)->modifyAttributes({ 0, 7 }, [](TextAttributes& a) { a.foregroundColor = NSColor { 0, 0, 1, 1 }; });
    gSuspendFillSeriesColoring = 0;
    ASSERT_TRUE(GetObjectTextColorAtIndex(h, 3, &c));
    EXPECT_EQ(c.blue, 65535);
}

// A comb of 150 teeth: more runs than a block stores.
TEST_F(CocoaTextTest, ContainerRunsSkipNarrowPartsAndNeverReadPastTheStoredRuns)
{
    ZQTextContainer container;
    // With a padding of 5 a run must be at least 2 x 5 + 8 = 18 wide to hold text. The teeth are 2
    // wide and the part below them 600, so lines can start only under the comb.
    container.setLineFragmentPadding(5);
    RgnHandle comb = NewRgn(), tooth = NewRgn();
    for (int i = 0; i < 150; ++i) {
        // A Rect lists top, left, bottom, right: tooth i spans x from 4i to 4i + 2 and y from 0 to
        // 50. The gaps of 2 keep the teeth from merging into one run.
        const Rect r = { 0, SInt16(i * 4), 50, SInt16(i * 4 + 2) };
        RectRgn(tooth, &r);
        UnionRgn(comb, tooth, comb);
    }
    const Rect wide = { 50, 0, 200, 600 };
    RectRgn(tooth, &wide);
    UnionRgn(comb, tooth, comb);
    // The fill series test points this global at its own text; here the container is tried without
    // any text object.
    gContainerTextObject = nullptr;
    gContainerTopMargin = 0;
    ASSERT_TRUE(container.changeTextContainerRegion(nullptr, comb));
    EXPECT_FALSE(container.changeTextContainerRegion(nullptr, comb)) << "an equal region changes nothing";
    EXPECT_FALSE(FindBandFragments(0, 14, &gDrawingContainerInfo));
    // The count may exceed the number of stored runs. A loop over the runs must therefore stop at
    // the stored 128 and not trust the count alone.
    EXPECT_EQ(SInt32(gDrawingContainerInfo.fragmentCount), 150) << "every run is counted, 128 stored";
    // The rest of a line scans the stored runs only; none fits, so the line starts again
    // lower down, where the wide part is.
    NSRect rest = NSMakeRect(300, 0, 1e6f, 14);
    bool start = false;
    // The rectangle is both input and output. It begins at x 300, the left edge of tooth 75 and
    // within the stored teeth, which reach x 127 x 4 + 2 = 510, and it comes back moved below y
    // 50.
    EXPECT_EQ(container.findIndexOfFirstZQTextContainerSuitableFragmentRect(&rest, &start), 0);
    EXPECT_GE(rest.origin.y, 50);
    NSRect remaining;
    // The proposed width is far larger than the container, so the width that comes back is that of
    // the region itself, 600.
    const NSRect frag = container.lineFragmentRectForProposedRect(NSMakeRect(0, 0, 1e6f, 14), &remaining);
    EXPECT_GE(frag.origin.y, 50) << "teeth narrower than 2 x padding + 8 are skipped";
    EXPECT_EQ(frag.size.width, 600);
    DisposeRgn(comb);
    DisposeRgn(tooth);
}

TEST_F(CocoaTextTest, LineTightnessAndAnnotationsGiveRoomOnlyToTheirLines)
{
    ObjectRecHandle h = text_object(u"one\ntwo\nthree", 20);
    (*h)->adjustedLineTightness = 500;
    // Only the characters of "one" carry the annotation, so only the first of the three lines may
    // become taller by it.
    storage(h)->modifyAttributes({ 0, 3 }, [](TextAttributes& a) { a.program[TopAnnotationAttribute] = ""; });
    ZQController* c = ZQController::sharedZQController();
    ZQTextStorage* s = c->attach(h);
    // The drawing container has to take the object's shape before the layout manager is asked for
    // lines, because the lines are laid out in that container.
    SyncDrawingContainerToObject(h, nullptr, false, true);
    ZQLayoutManager* lm = ZQController::sharedZQDrawingLayoutManager();
    // As in AppKit, asking for the container's glyph range brings about the layout, so the
    // fragments read below are there.
    lm->glyphRangeForTextContainer(lm->firstTextContainer());
    const NSFont f = font("Helvetica", 20);
    // The descender is negative, so subtracting it adds the depth below the baseline to the
    // ascent.
    const float plain = float(f.ascender() - f.descender() + f.leading());
    // The annotation's room is a quarter of ascent plus descent, without the leading, cut down to
    // whole points.
    const float q = std::floor(float((f.ascender() - f.descender()) * 0.25));
    NSRange r;
    // Each call writes the glyph range of its line into r, and the end of that range is the first
    // glyph of the next line. The three calls therefore have to stay in this order.
    const NSRect first = lm->lineFragmentRectForGlyphAtIndex(0, &r);
    const NSRect second = lm->lineFragmentRectForGlyphAtIndex(r.end(), &r);
    const NSRect third = lm->lineFragmentRectForGlyphAtIndex(r.end(), &r);
    EXPECT_NEAR(first.size.height, plain + 1 + q, 0.01) << "tightness 500 at 20 pt adds 1 point, the annotation q";
    EXPECT_NEAR(second.size.height, plain + 1, 0.01) << "the annotation's room is not carried to later lines";
    EXPECT_NEAR(third.size.height, plain + 1, 0.01);
    (void)s;
    // Ends the attachment made above, so that the shared controller does not go on holding this
    // test's text.
    c->detach();
}

// The drawing container takes a free text's editing width or a panel's frame; it answers
// whether it took the shape, and refuses what is no text or no panel.
TEST_F(CocoaTextTest, DrawingContainerSyncAnswersWhetherItTookTheShape)
{
    ObjectRecHandle h = text_object(u"Shape", 20);
    EXPECT_FALSE(SyncDrawingContainerToObject(nullptr, nullptr, false, true));
    EXPECT_FALSE(SyncDrawingContainerToObject(h, h, false, true)) << "a text is no panel";
    EXPECT_TRUE(SyncDrawingContainerToObject(h, nullptr, false, true));
    // No attach was called here: the successful sync itself made the text the controller's target.
    // That is why the test still has to detach.
    EXPECT_TRUE(ZQController::sharedZQController()->targetTextObject == h);
    ZQController::sharedZQController()->detach();
}

TEST_F(CocoaTextTest, OutlinesOfSmallTextLeaveTheStoredSizesAlone)
{
    ObjectRecHandle h = text_object(u"Tiny", 9);
    // The handle starts empty, so any size above 0 afterwards comes from the outlines written into
    // it.
    Handle path = NewHandle(0);
    MakeCustomPathFromCocoaText(h, path, false);
    EXPECT_GT(GetHandleSize(path), 0);
    // Read after the outlines were made: whatever size the tracing works at, the stored font must
    // still be 9 points.
    EXPECT_EQ(storage(h)->attributesAtIndex(0).font->pointSize, 9);
    DisposeHandle(path);
    MyFixedRect bounds {};
    GetCocoaTextFixedBounds(h, &bounds);
    EXPECT_GT(bounds.right, bounds.left);
    EXPECT_GT(bounds.bottom, bounds.top);
    EXPECT_EQ((*h)->numLines, 1);
}

TEST_F(CocoaTextTest, NewTextStoredTextAndOlderText)
{
    // New text: "Your Text" without list 303, justified, in the font panel's font.
    NSFontManager::sharedFontManager().setSelectedFont(font("Times-Roman", 24));
    // The caller owns the returned storage and gives it back with release_text_storage, since no
    // object holds it.
    const Ref32<ZQTextStorage> fresh = MakeDefaultObjectText(0, 0);
    // The font panel's choice is shared by the program. It is cleared before the first assertion
    // that could leave the test early, so it cannot reach later tests.
    NSFontManager::sharedFontManager().setSelectedFont(std::nullopt);
    ZQTextStorage* s = lv::text_storage(fresh);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->string(), u"Your Text");
    EXPECT_EQ(s->attributesAtIndex(0).paragraphStyle->alignment, NSJustifiedTextAlignment);
    EXPECT_EQ(s->attributesAtIndex(0).font->pointSize, 24);
    lv::release_text_storage(fresh);

    // RTFD bytes read back into another object; damaged bytes leave it as it was.
    ObjectRecHandle a = text_object(u"Stored {text}", 30);
    // Braces delimit groups in RTF, so this text comes back whole only if the writer escapes them.
    // The returned block belongs to the caller, and its length is known only through GetPtrSize.
    Ptr bytes = FlattenObjectTextToRTFD(a);
    ASSERT_TRUE(bytes);
    ObjectRecHandle b = text_object(u"old");
    UnflattenObjectTextFromRTFD(b, bytes, GetPtrSize(bytes));
    EXPECT_TRUE(storage(b)->attributedString() == storage(a)->attributedString());
    // One bit is flipped and the last byte is held back. The object must keep the text of the good
    // read before it, "Stored {text}", with nothing half replaced.
    bytes[10] ^= 1;
    UnflattenObjectTextFromRTFD(b, bytes, GetPtrSize(bytes) - 1);
    EXPECT_EQ(lv::object_text(b), u"Stored {text}");
    DisposePtr(bytes);

    // Older text is Mac Roman, not ASCII; a byte-order mark says UTF-16.
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // In the first case the bytes 8E and 95 are é and ï in Mac Roman. In the second, FE FF is
    // followed by the big-endian units 0041 and 20AC, "A" and the euro sign. That string is built
    // with an explicit length because its zero byte would otherwise end it.
    for (const Case& c : { Case { "Caf\x8e na\x95ve", u"Caf\u00e9 na\u00efve" }, Case { std::string("\xFE\xFF\x00\x41\x20\xAC", 6), u"A\u20ac" } }) {
        Handle te = NewHandleClear(sizeof(TERec));
        Handle chars = NewHandle(Size(c.bytes.size()));
        std::memcpy(*chars, c.bytes.data(), c.bytes.size());
        // The record's address is taken after the last NewHandle, because a Toolbox allocation may
        // move the block behind an unlocked handle.
        auto* rec = reinterpret_cast<TERec*>(*te);
        rec->hText = chars;
        // The length is in bytes, not characters: 6 bytes in the second case give 2 characters,
        // since the mark itself is no text.
        rec->teLength = SInt16(c.bytes.size());
        // A justification of 1 is centred in TextEdit, and it must arrive as the paragraph style's
        // alignment.
        rec->just = 1;
        // The replacement reads its text from the current TextEdit record. The old handle is put
        // back before te is disposed of, so the global does not point at a freed block.
        const Handle saved = gCurTEHandle;
        gCurTEHandle = te;
        EXPECT_TRUE(ReplaceObjectTextString(b));
        gCurTEHandle = saved;
        EXPECT_EQ(lv::object_text(b), c.text);
        EXPECT_EQ(storage(b)->attributesAtIndex(0).paragraphStyle->alignment, NSCenterTextAlignment);
        DisposeHandle(chars);
        DisposeHandle(te);
    }
}

// The oldest documents hold an archived string, whose style wrappers carry the record
// after a filler word and without its last four bytes.
TEST_F(CocoaTextTest, ArchivedTextOfOldDocumentsIsRead)
{
    // The 812 bytes are 4 of filler and 808 of style record. Values run from 1 to 251 and repeat
    // out of step with word sizes, so a copy from the wrong offset shows, and a zero in the result
    // cannot have come from the wrapper.
    std::string wrapper(812, '\0');
    for (std::size_t i = 0; i < wrapper.size(); ++i)
        wrapper[i] = char(i % 251 + 1);
    lv::test::ArchiveWriter w;
    // The archive names the type of what follows before each value: "@" for an object, "i" and "I"
    // for a signed and an unsigned integer. The calls must follow the order in which the reader
    // takes the values.
    w.type("@");
    w.begin({ "NSMutableAttributedString", "NSAttributedString", "NSObject" });
    w.string(u"Old caf\u00e9");
    w.type("iI");
    w.integer(1);
    // The run's length: "Old café" has 8 characters, so this one run covers the whole text.
    w.integer(8);
    w.type("@");
    w.begin({ "NSDictionary", "NSObject" });
    w.type("i");
    // Two entries, so exactly two pairs of key and value must follow before the dictionary is
    // closed.
    w.integer(2);
    w.string(u"NSFont");
    w.font("Helvetica", 20);
    w.string(u"LettrovaneStyleAttribute");
    w.style(wrapper);
    w.end();
    w.end();
    // Taken after both objects are closed, the dictionary first and then the string around it.
    const std::string archived = w.bytes();

    for (UInt32 version : { 814u, 815u }) {
        ObjectRecHandle h = text_object(u"before");
        ASSERT_TRUE(UnflattenObjectTextFromRTFD(h, archived.data(), Size(archived.size()), version)) << version;
        EXPECT_EQ(lv::object_text(h), u"Old caf\u00e9");
        const TextAttributes& a = storage(h)->attributesAtIndex(0);
        EXPECT_EQ(a.font, NSFont::named("Helvetica", 20));
        const std::string& record = a.program.at(LettrovaneStyleAttribute);
        ASSERT_EQ(record.size(), sizeof(StyleRecord));
        // Byte 4 of the wrapper becomes byte 0 of the record, and so on for 808 bytes. The four
        // bytes left up to the full 812 are filled with zeros.
        EXPECT_EQ(record.substr(0, 808), wrapper.substr(4, 808));
        EXPECT_EQ(record.substr(808), std::string(4, '\0')) << "the polygon fields are not archived";
    }

    // RTFD of a current document still reads when the version says archive, and a
    // damaged archive leaves the text as it was.
    ObjectRecHandle a = text_object(u"Stored", 30);
    Ptr bytes = FlattenObjectTextToRTFD(a);
    ASSERT_TRUE(bytes);
    ObjectRecHandle b = text_object(u"kept");
    // The version alone does not decide the format: data that is RTFD is read as such even when
    // the number given belongs to the archive era.
    EXPECT_TRUE(UnflattenObjectTextFromRTFD(b, bytes, GetPtrSize(bytes), 700));
    EXPECT_EQ(lv::object_text(b), u"Stored");
    DisposePtr(bytes);
    // Three bytes are missing from the end. The call answers false, and the text from the
    // successful read just before stays in place.
    EXPECT_FALSE(UnflattenObjectTextFromRTFD(b, archived.data(), Size(archived.size() - 3), 814));
    EXPECT_EQ(lv::object_text(b), u"Stored");
}

TEST_F(CocoaTextTest, SmallCapitalsTakeTheirReducedSizeFromTheObject)
{
    struct Case {
        SInt16 percent, stored;
        double size;
    };
    // A stored percentage of 30 is replaced by 78 and written back to the object, while 40 is used
    // as it is. At a font size of 100 the percentage and the reduced point size are the same
    // number.
    for (const Case& c : { Case { 30, 78, 78 }, Case { 40, 40, 40 } }) {
        ObjectRecHandle h = text_object(u"a b\u00df", 100);
        (*h)->set_smallCaps(1);
        (*h)->zqExtraInfo.smallCapsHeightPerCent = c.percent;
        ASSERT_TRUE(ApplyCapsToObjectText(h));
        EXPECT_EQ((*h)->zqExtraInfo.smallCapsHeightPerCent, c.stored);
        EXPECT_EQ(lv::object_text(h), u"A BSS") << "the sharp s grows into two capitals";
        ZQTextStorage* s = storage(h);
        EXPECT_NEAR(s->attributesAtIndex(0).font->pointSize, c.size, 1e-9);
        EXPECT_EQ(s->attributesAtIndex(1).font->pointSize, 100) << "the space keeps its size";
        // Index 4 exists only because "ß" became "SS": four characters grew to five, and the
        // second S must be reduced like the first.
        EXPECT_NEAR(s->attributesAtIndex(4).font->pointSize, c.size, 1e-9);
        EXPECT_TRUE(RestoreObjectTextAfterCaps(h));
        // The original "ß" comes back, which could not be told from "SS" by lowering the case, so
        // restoring needs the text as it was before.
        EXPECT_EQ(lv::object_text(h), u"a b\u00df");
    }
}

TEST_F(CocoaTextTest, FontAndSizeChoicesReachTheOneSelectedText)
{
    ObjectRecHandle h = text_object(u"ab", 12);
    storage(h)->modifyAttributes({ 1, 1 }, [](TextAttributes& a) { a.font = font("Times-Bold", 30); });
    // Clears any selection first, so that the text made active next is the only one.
    SetAllObjectsSelected(false);
    (*h)->set_active(1);
    ZQController* c = ZQController::sharedZQController();
    c->handleZQDocChangeFontSizeIfAppropriate(20);
    EXPECT_EQ(gUserChangedFontPanelFont, 1);
    EXPECT_EQ(storage(h)->attributesAtIndex(0).font->pointSize, 20);
    EXPECT_EQ(storage(h)->attributesAtIndex(1).font->pointSize, 20);
    // The name does not depend on the size, so a font of size 1 serves for the comparison.
    EXPECT_EQ(storage(h)->attributesAtIndex(1).font->fontName(), font("Times-Bold", 1).fontName()) << "each run keeps its face";
    ObjectRecHandle other = text_object(u"cd", 12);
    (*other)->set_active(1);
    c->handleZQDocChangeFontSizeIfAppropriate(40);
    EXPECT_EQ(storage(h)->attributesAtIndex(0).font->pointSize, 20) << "two selected texts: neither changes";
    gUserChangedFontPanelFont = 0;
}

TEST_F(CocoaTextTest, ContainerShapesUniqueNamesAndBridgeConversions)
{
    struct Case {
        SInt32 shape;
        UInt32 kind, number;
        SInt16 parameter, level, arcAngle;
    };
    for (const Case& c : { Case { 44, 7, 1, 14, 100, 0 }, Case { 45, 0, 0, 14, 100, 0 }, Case { 0, 0, 0, 6, 0, 0 },
             Case { 19, 4, 0, 6, 100, 180 } }) {
        gCurContainerShape = c.shape;
        // Starting at 99 shows that the zeros expected in some cases were really written. Outputs
        // that are not wanted are passed as null.
        UInt32 kind = 99, number = 99;
        SInt16 parameter = 0, level = 0, arcAngle = 0;
        GetToolObjectDefaults(&kind, &number, &parameter, nullptr, &level, nullptr, &arcAngle, nullptr);
        EXPECT_EQ(kind, c.kind) << c.shape;
        EXPECT_EQ(number, c.number) << c.shape;
        EXPECT_EQ(parameter, c.parameter) << c.shape;
        EXPECT_EQ(level, c.level) << c.shape;
        EXPECT_EQ(arcAngle, c.arcAngle) << c.shape;
    }
    gCurContainerShape = 0;

    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "unique_names";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Image.png") << "x";
    std::ofstream(dir / "Image 1.png") << "x";
    // "Image.png" and "Image 1.png" are taken, so the next number is 2, placed before the
    // extension. A free name such as "Notes" is returned without a number.
    EXPECT_EQ(MakeUniqueFileName("Image.png", dir.string()), (dir / "Image 2.png").string());
    EXPECT_EQ(MakeUniqueFileName("Notes", dir.string()), (dir / "Notes").string());
    std::filesystem::remove_all(dir);

    Rect r;
    // Origin and size are rounded separately. The bottom is 2 + 11 = 13, from 1.5 and 10.6,
    // whereas rounding their sum of 12.1 would give 12; the right edge is 1 + 10 = 11.
    NSRectToRoundedQDRect(&r, 0.5f, 1.5f, 10.4f, 10.6f);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 13);
    EXPECT_EQ(r.right, 11);
    EXPECT_TRUE(HostIsLittleEndian());
}

TEST_F(CocoaTextTest, StylePartWidthsAndColours)
{
    const CurrentStyleSettings saved = gCurrentStyleSettings;
    gCurrentStyleSettings.parts[kPartMainFill].thickness = 2;
    gCurrentStyleSettings.parts[kPartMainPinStripe].thickness = 1;
    gCurrentStyleSettings.parts[kPartMainOutline].thickness = 3;
    for (int p : { kPartShadowFill, kPartShadowOutline, kPartShadowPinStripe })
        gCurrentStyleSettings.parts[p].thickness = 0;
    // Each width is twice the sum of the thicknesses up to that part: 2 x 2 = 4, 2 x (2 + 1) = 6
    // and 2 x (2 + 1 + 3) = 12. The shadow parts have thickness 0 and add nothing.
    const float widths[] = { 4, 6, 12, 12, 12, 12 };
    for (SInt32 part = 0; part < 6; ++part)
        EXPECT_EQ(getPartStrokeWidth(part), widths[part]) << part;
    // A part number outside the six gets the same width as part 0.
    EXPECT_EQ(getPartStrokeWidth(9), 4);

    Pattern patterns[3] = { { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } }, { { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { { 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0 } } };
    // The global table is pointed at a local array, so it has to be put back before this function
    // returns.
    Pattern* const programTable = gPatternTable;
    gPatternTable = patterns;
    CurrentStylePart& fill = gCurrentStyleSettings.parts[kPartMainFill];
    fill.fore.rgb = { 60000, 0, 1000 };
    fill.back.rgb = { 0, 40000, 1001 };
    struct Case {
        SInt16 pattern;
        RGBColor colour;
    };
    // Pattern numbers count from 1. A full pattern gives the fore colour, an empty one the back
    // colour, and a half-filled one their mean: (60000 + 0) / 2 = 30000, (0 + 40000) / 2 = 20000,
    // and 1000.5 rounded up to 1001.
    for (const Case& c : { Case { 1, { 60000, 0, 1000 } }, Case { 2, { 0, 40000, 1001 } }, Case { 3, { 30000, 20000, 1001 } } }) {
        fill.partValue = c.pattern;
        const RGBColor got = StylePartColor(0);
        EXPECT_EQ(got.red, c.colour.red) << c.pattern;
        EXPECT_EQ(got.green, c.colour.green) << c.pattern;
        EXPECT_EQ(got.blue, c.colour.blue) << c.pattern;
    }
    gPatternTable = programTable;
    gCurrentStyleSettings = saved;
}

// Switching the fill series of the selected texts: a series set on each selected text
// (unselected ones untouched); switching it off also takes the colours out of the text.
TEST_F(CocoaTextTest, FillSeriesOfTheSelectedTextsAndTheirColours)
{
    ObjectRecHandle first = text_object(u"red text");
    ObjectRecHandle second = text_object(u"more");
    ObjectRecHandle other = text_object(u"left alone");
    for (ObjectRecHandle h : { first, second, other })
        storage(h)->modifyAttributes({ 0, storage(h)->length() }, [](TextAttributes& a) {
            a.foregroundColor = NSColor { 1, 0, 0, 1 };
        });
    (*first)->set_active(1);
    (*second)->set_active(1);
    (*other)->set_active(0);

    // Switches a series of type 5 with repeat on. The colours already stored in the texts are red,
    // so it can be seen whether they survive.
    ASSERT_TRUE(ClearTextColorAndRefresh(true, 5, true));
    for (ObjectRecHandle h : { first, second }) {
        const StyleRecord& style = lv::text_data(h)->style;
        EXPECT_EQ(style.useFillSeriesSpec(), 1);
        EXPECT_EQ(style.fillSeriesType, 5);
        EXPECT_EQ(style.fillSeriesRepeat(), 1);
        EXPECT_EQ(style.mainFillTextureType.fillKind(), 1);
        EXPECT_EQ(style.mainFill, 1);
        EXPECT_TRUE(storage(h)->attributesAtIndex(0).foregroundColor) << "colours stay while a series is on";
    }
    EXPECT_EQ(lv::text_data(other)->style.useFillSeriesSpec(), 0);

    ASSERT_TRUE(ClearTextColorAndRefresh(false, 1, false));
    EXPECT_EQ(lv::text_data(first)->style.useFillSeriesSpec(), 0);
    // The type is written even when the series is switched off.
    EXPECT_EQ(lv::text_data(second)->style.fillSeriesType, 1);
    ObjectRecHandle plain;
    ASSERT_TRUE(GetFirstSelectedPlainText(&plain));
    for (UInt32 i = 0; i < storage(plain)->length(); ++i)
        EXPECT_FALSE(storage(plain)->attributesAtIndex(i).foregroundColor) << i;
    EXPECT_TRUE(storage(other)->attributesAtIndex(0).foregroundColor);
}

// The guides colour comes from the defaults; a missing or short entry is replaced by the
// default colour, which is written back.
TEST_F(CocoaTextTest, GuidesColourComesFromTheDefaults)
{
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char folder[] = "/tmp/lv-cocoa-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const char* previous = getenv("XDG_CONFIG_HOME");
    // The value is copied, since setenv may invalidate the pointer from getenv. Afterwards that
    // pointer only tells whether the variable was set at all.
    const std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", folder, 1);
    lv::preferences_reset_cache();

    // Acts out a fresh program start and returns a copy of the four components, so that a later
    // start cannot change a result already taken.
    auto start = [] {
        lv::reset_cocoa_layer();
        StartCocoaLayer();
        return std::vector<float>(gGuidesColor, gGuidesColor + 4);
    };
    const std::vector<float> fallback { 0.7f, 0.0f, 0.0f, 0.5f };
    EXPECT_EQ(start(), fallback) << "nothing stored";
    ASSERT_TRUE(ZQController::userDefaultsColorForKey(CFSTR("GuidesColor"))) << "the default is set";

    ZQController::userDefaultsSetColor({ 0.25, 0.5, 0.75, 1.0 }, CFSTR("GuidesColor"));
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication)); // a new start reads the file
    // These values are exact in binary, so storing them as double and reading them as float allows
    // an exact comparison.
    EXPECT_EQ(start(), (std::vector<float> { 0.25f, 0.5f, 0.75f, 1.0f }));

    double three[3] = { 1, 1, 1 };
    const void* numbers[3];
    for (int i = 0; i < 3; ++i)
        numbers[i] = CFNumberCreate(nullptr, kCFNumberDoubleType, &three[i]);
    // With these callbacks the array retains its numbers. The references made above remain this
    // test's own and are released separately below.
    CFArrayRef shortArray = CFArrayCreate(nullptr, numbers, 3, &kCFTypeArrayCallBacks);
    CFPreferencesSetAppValue(CFSTR("GuidesColor"), shortArray, kCFPreferencesCurrentApplication);
    EXPECT_FALSE(ZQController::userDefaultsColorForKey(CFSTR("GuidesColor"))) << "three numbers are no colour";
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    EXPECT_EQ(start(), fallback);
    CFPreferencesSetAppValue(CFSTR("GuidesColor"), CFSTR("red"), kCFPreferencesCurrentApplication);
    EXPECT_FALSE(ZQController::userDefaultsColorForKey(CFSTR("GuidesColor")));
    CFRelease(shortArray);
    for (const void* n : numbers)
        CFRelease(n);

    if (previous)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // The cache still holds entries from the temporary folder, so it is dropped once the variable
    // is back to its former value.
    lv::preferences_reset_cache();
    std::filesystem::remove_all(folder);
}

TEST_F(CocoaTextTest, BridgeServicesBesideTheText)
{
    // Suspensions nest; an unmatched enable never takes the count below 0.
    DisableAllScreenUpdates();
    DisableAllScreenUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 2);
    EnableAllScreenUpdates();
    EnableAllScreenUpdates();
    // This third call has no matching disable.
    EnableAllScreenUpdates();
    EXPECT_EQ(gCocoaScreenUpdateNesting, 0);

    SuspendCompositionRendering();
    EXPECT_EQ(gCompositionRenderingSuspended, 1);
    ResumeCompositionRendering();
    EXPECT_EQ(gCompositionRenderingSuspended, 0);

    // The font table is a group that adds no text, \'e9 is é under \ansi, the bold group keeps its
    // words without the formatting, and \par becomes a line break.
    EXPECT_EQ(PlainStringFromRTF("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Caf\\'e9 {\\b bold}\\par next}"),
        u"Caf\u00e9 bold\nnext");
    EXPECT_EQ(PlainStringFromRTF("not rtf"), u"");
    EXPECT_EQ(PlainStringFromRTF("{\\rtf1 cut"), u"") << "truncated data reads as nothing";

    CGColorRef colour = CreateCGColorFromNSColor({ 0.25, 0.5, 0.75, 0.5 });
    const CGFloat* c = CGColorGetComponents(colour);
    // The components belong to the colour object, so they are copied and compared before it is
    // released.
    EXPECT_EQ(std::vector<CGFloat>(c, c + 4), (std::vector<CGFloat> { 0.25, 0.5, 0.75, 0.5 }));
    CGColorRelease(colour);

    EXPECT_NE(GetATSFontForNSFont(font("Helvetica", 12)), 0u);

    ObjectRecHandle h = text_object(u"coloured");
    storage(h)->modifyAttributes({ 0, 8 }, [](TextAttributes& a) { a.foregroundColor = NSColor { 0, 1, 0, 1 }; });
    (*h)->set_active(1);
    RemoveTextColorAttributes();
    EXPECT_FALSE(storage(h)->attributesAtIndex(3).foregroundColor);
    EXPECT_EQ(ChangeCocoaText(u"ignored"), 0);
}

TEST_F(CocoaTextTest, BeforeTheLayerStartsEditsAreNeutralAndLayoutIsMadeOnDemand)
{
    ObjectRecHandle h = text_object(u"Text", 12);
    // From here on there is no controller. The text object was made earlier and is still usable.
    lv::reset_cocoa_layer();
    EXPECT_EQ(ZQController::sharedZQController(), nullptr);
    storage(h)->modifyAttributes({ 0, 4 }, [](TextAttributes& a) { a.foregroundColor = NSColor { 0, 1, 0, 1 }; });
    (*h)->set_active(1);
    RemoveTextColorAttributes();
    ApplyPendingFontSizeChange(40);
    EXPECT_TRUE(storage(h)->attributesAtIndex(0).foregroundColor) << "no controller, no change";
    EXPECT_EQ(storage(h)->attributesAtIndex(0).font->pointSize, 12);
    // The edits above must not create a controller as a side effect.
    EXPECT_EQ(ZQController::sharedZQController(), nullptr);
    // Laying the text out for its outlines and bounds needs no start-up and no editor.
    EXPECT_EQ(CountGlyphsInTextObject(h), 4);
    MyFixedRect bounds {};
    GetCocoaTextFixedBounds(h, &bounds);
    EXPECT_GT(bounds.bottom - bounds.top, 0);
    EXPECT_GT(bounds.right - bounds.left, 0);
    // Starts as a cleared path record without nodes, so a node count above 0 must come from the
    // call.
    Handle path = NewHandleClear(CustomPathRecordSize(0));
    MakeCustomPathFromCocoaText(h, path, false);
    EXPECT_GT((*TypedHandle<CustomPathRecord>(path))->nodeCount, 0);
    DisposeHandle(path);
    StartCocoaLayer();
    EXPECT_EQ(CountGlyphsInTextObject(h), 4);
}

}
