/*
 * Exercises the helpers behind export and import: default file names, the file filter, cell grids,
 * text lists and scaled EPS files. Several of them answer through globals instead of return
 * values: a message's text arrives in gMessageString, and a proposed name in gFileReply, whose
 * file record is also where the EPS writers put their output. A test therefore loads or sets the
 * global right before the call or comparison that depends on it. Refused input is tested beside
 * accepted input.
 */
#include "documents/DocumentExport.h"
#include "foundation/strings/MessageStrings.h"
#include "export/ExportGlue.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"
#include "render/TextList.h"
#include "postscript/PostScriptDocument.h"

#include "platform/files/Resources.h"

#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>

namespace {

using namespace lv::test;

// The first byte of a Str255 is its length and the text follows without a terminator, so exactly
// p[0] bytes are copied.
std::string name_of(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class ExportGlue : public RenderTest {
protected:
    void SetUp() override
    {
        // The program's resource file opens on first use and stays open: before handles
        // are counted.
        Str255 item;
        GetIndString(item, 270, 1);
        RenderTest::SetUp();
    }
};

TEST_F(ExportGlue, TheDefaultExportNameIsTheDocumentNameAndTheKindsSuffixCutTo63)
{
    // Kinds may share a message: 4 and 5 give 82, 9 and 10 give 83, 15 and 20 give 331. The last
    // five rows, among them the out-of-range -1 and 21, fall back to message 80.
    const std::pair<SInt16, SInt16> messages[] = { { 1, 81 }, { 3, 170 }, { 4, 82 }, { 5, 82 }, { 6, 164 },
        { 8, 84 }, { 9, 83 }, { 10, 83 }, { 11, 171 }, { 12, 457 }, { 13, 305 }, { 14, 322 }, { 15, 331 },
        { 20, 331 }, { 16, 341 }, { 17, 459 }, { 18, 461 }, { 19, 463 }, { 0, 80 }, { 2, 80 }, { 7, 80 },
        { 21, 80 }, { -1, 80 } };
    for (auto [kind, message] : messages) {
        EXPECT_EQ(ExportNameMessage(kind), message) << "kind " << kind;
        GetMessageString(message);
        EXPECT_GT(gMessageString[0], 0) << "message " << message << " has a text";
    }
    static const UInt8 poster[] = "\x06Poster";
    HFSUniStr255 uni {};
    // The two results differ: the file record receives name and suffix together, while uni
    // receives a string as long as the suffix alone.
    MakeExportDefaultName(11, poster, &uni);
    // The loop above ended on message 80, so the suffix of kind 11 is loaded before it is
    // compared.
    GetMessageString(171);
    const std::string suffix = name_of(gMessageString);
    EXPECT_EQ(name_of(gFileReply.sfFile.name), "Poster" + suffix);
    EXPECT_EQ(uni.length, suffix.size());

    // A long name is cut to the 63 characters a file record holds.
    Str255 longName;
    longName[0] = 70;
    // With 70 letters the name alone exceeds the limit, so nothing of the suffix survives and the
    // result is 63 times the letter a.
    std::memset(longName + 1, 'a', 70);
    MakeExportDefaultName(6, longName);
    EXPECT_EQ(gFileReply.sfFile.name[0], 63);
    EXPECT_EQ(name_of(gFileReply.sfFile.name), std::string(63, 'a'));
}

TEST_F(ExportGlue, TheImportFilterShowsTheKindsFiles)
{
    struct Case {
        SInt32 kind;
        const char* type;
        const char* creator;
        bool folder;
        bool hidden;
    };
    // For kind 1 a TEXT file is shown with creator ART5 and hidden with ttxt, so the creator can
    // decide. Folders are shown for kind 1 but hidden for kind 3.
    const Case cases[] = {
        { 1, "PICT", "ttxt", false, false }, { 1, "TIFF", "ttxt", false, false }, { 1, "ZQDX", "ttxt", false, false },
        { 1, "TEXT", "ART5", false, false }, { 1, "TEXT", "ttxt", false, true }, { 1, "APPL", "ttxt", true, false },
        { 1, "8BPS", "ttxt", false, true }, { 3, "ZQDC", "ttxt", false, false }, { 3, "PICT", "ttxt", false, true },
        { 3, "APPL", "ttxt", true, true }, { 4, "PICT", "ttxt", false, false }, { 5, "EPSF", "ttxt", false, false },
        { 6, "GIFf", "ttxt", false, false }, { 7, "JPEG", "ttxt", false, false }, { 7, "PNGf", "ttxt", false, true },
        { 9, "PNTG", "ttxt", false, false }, { 10, "PNGf", "ttxt", false, false }, { 11, "TIFF", "ttxt", false, false },
        { 0, "PICT", "ttxt", false, true }, { 2, "PICT", "ttxt", false, true }, { 8, "JPEG", "ttxt", false, true },
        { 12, "TIFF", "ttxt", false, true },
    };
    for (const Case& c : cases) {
        CInfoPBRec info {};
        std::memcpy(&info.ioFlFndrInfo.fdType, c.type, 4);
        // FOUR_CHAR_CODE is given an array of five characters, as a literal would be: four letters
        // and the terminator. The cast restores that shape from the plain pointer, so each string
        // in the table must be four letters long.
        info.ioFlFndrInfo.fdType = FOUR_CHAR_CODE(*reinterpret_cast<const char(*)[5]>(c.type));
        info.ioFlFndrInfo.fdCreator = FOUR_CHAR_CODE(*reinterpret_cast<const char(*)[5]>(c.creator));
        info.ioFlAttrib = c.folder ? kioFlAttribDirMask : 0;
        // A true result hides the file, which is why it is compared with the hidden column.
        EXPECT_EQ(bool(FilterFilesByImportKind(&info, c.kind)), c.hidden) << c.kind << " " << c.type;
    }
    EXPECT_TRUE(FilterFilesByImportKind(nullptr, 1));
}

TEST_F(ExportGlue, CellGridsAndTheirInverse)
{
    // A Point lists v before h, so { 3, 4 } means 3 rows and 4 columns. The odd starting values
    // show that the call really writes the rectangle.
    Rect r { 1, 2, 3, 4 };
    EXPECT_TRUE(CellGridRect(Point { 3, 4 }, Point { 16, 20 }, Point { 10, 5 }, &r));
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 10 + 3 * 16);
    EXPECT_EQ(r.right, 5 + 4 * 20);
    // Refusals leave the rectangle alone.
    const Rect kept = r;
    // One fault in each row: no rows, a negative cell width, a negative top.
    const Point bad[][3] = { { { 0, 4 }, { 16, 20 }, { 0, 0 } }, { { 3, 4 }, { 16, -1 }, { 0, 0 } },
        { { 3, 4 }, { 16, 20 }, { -1, 0 } } };
    for (const auto& b : bad) {
        EXPECT_FALSE(CellGridRect(b[0], b[1], b[2], &r));
        EXPECT_TRUE(EqualRect(&r, &kept));
    }
    EXPECT_FALSE(CellGridRect(Point { 3, 4 }, Point { 16, 20 }, Point { 0, 0 }, nullptr));

    // The rectangle is 60 high and 90 wide. Cells of 16 by 20 fit 3 times with 12 left over and 4
    // times with 10 left over; the remainders come off the bottom and right, and the top left
    // corner stays.
    Rect grid { 10, 5, 70, 95 };
    Point counts {};
    ASSERT_TRUE(FitRectToCellGrid(&grid, Point { 16, 20 }, &counts));
    EXPECT_EQ(counts.v, 3);
    EXPECT_EQ(counts.h, 4);
    EXPECT_EQ(grid.bottom, 10 + 48);
    EXPECT_EQ(grid.right, 5 + 80);
    // The grid it gives is the one CellGridRect makes from the counts.
    Rect again {};
    ASSERT_TRUE(CellGridRect(counts, Point { 16, 20 }, Point { 10, 5 }, &again));
    EXPECT_TRUE(EqualRect(&again, &grid));
    // Neither a rectangle without height nor a cell without height can give a row count, so both
    // are refused.
    Rect empty { 10, 10, 10, 40 };
    EXPECT_FALSE(FitRectToCellGrid(&empty, Point { 16, 20 }, &counts));
    EXPECT_FALSE(FitRectToCellGrid(&grid, Point { 0, 20 }, &counts));
}

TEST_F(ExportGlue, TextListLinesAreAddedAtTheEnd)
{
    const Rect view { 0, 0, 64, 215 };
    ListHandle list = nullptr;
    ASSERT_EQ(NewTextList(&list, nullptr, &view, true), noErr);
    static const UInt8 line[] = "\x04line";
    // Each call returns the row of the new line, counted from 0.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AppendTextListLine(list, line), i);
    ListBounds visible;
    GetListVisibleCells(list, &visible);
    // The bottom of the visible cells is one past the last visible row, so row 5 is in view once
    // it reaches 6.
    EXPECT_GE(visible.bottom, 6) << "the newest line was scrolled into view";
    Rect bounds;
    GetListViewBounds(list, &bounds);
    EXPECT_EQ(bounds.right, 200) << "room for the scroll bar";
    EXPECT_TRUE(PointInTextList(list, Point { 10, 10 }));
    // Column 205 lies inside the view of 215 but beyond the list's right edge at 200, so a click
    // on the scroll bar is not one in the list.
    EXPECT_FALSE(PointInTextList(list, Point { 10, 205 }));
    DisposeTextList(list);
}

TEST_F(ExportGlue, AScaledPageEPSIsWrittenFromThePageOrigin)
{
    make(kPanelObject, { 20, 20, 60, 80 }, false);
    lv::test::TempFolder folder;
    const std::string file = folder.path() + "/page.eps";
    // The writers take no file argument, so the destination must be set before the first export;
    // the second one uses it again.
    gFileReply.sfFile = folder.fileSpec("page.eps");
    const Rect page { 40, 30, 140, 230 };
    Rect area {};
    ASSERT_EQ(WriteScaledPageEPS(&page, nullptr, 50, false, &area), noErr);
    // The area is expected to start where the page's origin (0, 0) lands in the view, not at the
    // page rectangle's own corner of 30, 40.
    Point origin { 0, 0 };
    MapPt(&origin, &gPageRect, &gPageViewRect);
    EXPECT_EQ(area.left, origin.h);
    EXPECT_EQ(area.top, origin.v);
    EXPECT_EQ(area.right - area.left, 100) << "200 wide at 50 %";
    EXPECT_EQ(area.bottom - area.top, 50);
    // The file holds the page's first 200 x 100 points at half their size.
    auto box_of = [&file] {
        // The file is read again on each call because both exports write to the same path. The
        // stream buffer iterators copy every byte, white space included.
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        double box[4] = {};
        EXPECT_TRUE(lv::read_eps_bounding_box(text, box));
        return std::pair { box[2] - box[0], box[3] - box[1] };
    };
    EXPECT_EQ(box_of(), (std::pair { 100.0, 50.0 }));
    ASSERT_EQ(WriteDocumentWindowEPS(&page, 50, true, &area), noErr);
    EXPECT_EQ(area.right - area.left, 50) << "landscape exchanges width and height";
    EXPECT_EQ(area.bottom - area.top, 100);
    EXPECT_EQ(box_of(), (std::pair { 50.0, 100.0 }));
}

}
