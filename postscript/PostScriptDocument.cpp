/*
 * Writes everything that surrounds the objects in a PostScript document: the header comments, the
 * procedure set or Illustrator prolog, the setup, and the trailer that hands the collected text
 * on. Three globals choose between the dialects: gIllustratorForm, gPSForPicture and
 * gPrintJobActive. Text is appended to gPSOutputStream, while the box and translate lines can be
 * rewritten later in the export file. That works only if such a line was first written here with
 * padding and its offset remembered, so the write call has to come before the patch call with the
 * same width. The rest reads the bounding box of placed EPS text and gathers the rectangle and
 * colours the header reports.
 */
#include "postscript/PostScriptDocument.h"

#include "foundation/OutputStateSaver.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "postscript/DieLines.h"
#include "postscript/IllustratorGradients.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "styles/DocumentColorList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

PSExportTarget gPSExportTarget;

namespace {

// Characters in the box line without its line end. "%%BoundingBox:" takes 14 of them, which leaves
// 26 for the four numbers and the spaces between them.
constexpr SInt16 kBoxLineWidth = 40;
constexpr SInt32 kPageHeight = 792;
// 'STR#' 256 items: the untitled name, the version text and the start of the slug.
constexpr SInt16 kUntitledMessage = 3;
constexpr SInt16 kVersionMessage = 57;
constexpr SInt16 kSlugMessage = 114;
// The procedure set: its head, its body, and the separation variant's middle part.
constexpr SInt16 kProcSetHeadID = 270;
constexpr SInt16 kProcSetBodyID = 271;
constexpr SInt16 kSeparationBodyID = 273;
constexpr SInt16 kSeparationHeadID = 276;
constexpr const char* kMakerAddress = "https://lettrovane.org";

std::string message(SInt16 item)
{
    GetMessageString(item);
    return lv::pstring_to_std(gMessageString);
}

// A comment line holds no line end of its own: a title cannot add DSC lines.
std::string one_line(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// Date and time in one fixed form whatever the desktop's language ("15 Dec 2026" and
// "01:02"): the header must read the same everywhere.
void date_and_time(std::string& date, std::string& time)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
        "Nov", "Dec" };
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    localtime_r(&now, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%d %s %d", parts.tm_mday, months[parts.tm_mon], parts.tm_year + 1900);
    date = text;
    std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
    time = text;
}

bool counted_kind(ObjectRecHandle h)
{
    const unsigned kind = lv::kind_of(h);
    if (kind >= 7 && kind <= 10)
        return true;
    // Pictures are written as images in the program's own form only.
    return !gIllustratorForm && (kind == kPictureObject || kind == 20 || kind == 21);
}

// An Illustrator-form EPS file carries its procedure sets; the clipboard form and an
// Illustrator document name them for the reading program to supply.
bool embeds_procsets() { return gIllustratorForm && gPSExportTarget.fileType == lv::fourcc("EPSF"); }

bool visible(ObjectRecHandle h) { return !(*h)->hidden() && !(*h)->deleted(); }

// Pads with spaces on the right and never cuts: text already as long as width comes back
// unchanged, so callers that need an exact length must check or trim it themselves.
std::string fixed_width(std::string text, SInt16 width)
{
    if (SInt16(text.size()) < width)
        text.append(std::size_t(width - SInt16(text.size())), ' ');
    return text;
}

// Overwrites bytes in the middle of the export file and then puts the file mark back, so that
// later output continues where it stopped. The mark is put back after a failed write too, and the
// first error is the one reported. The bytes replaced must already be in the file, because text
// still waiting in the stream is not reached from here.
OSErr write_export_at(SInt32 offset, const std::string& bytes)
{
    if (!gPSExportFileRefNum)
        return fnOpnErr;
    SInt32 mark = 0;
    OSErr err = GetFPos(gPSExportFileRefNum, &mark);
    if (err == noErr)
        err = SetFPos(gPSExportFileRefNum, fsFromStart, offset);
    SInt32 count = SInt32(bytes.size());
    if (err == noErr)
        err = FSWrite(gPSExportFileRefNum, &count, bytes.data());
    OSErr back = SetFPos(gPSExportFileRefNum, fsFromStart, mark);
    return err != noErr ? err : back;
}

}

// An active output area wins outright, and neither the objects nor the die lines are looked at.
// Otherwise the visible, counted objects are joined, and a document with none of them and no die
// lines starts from a zero rectangle.
Rect lv::output_objects_rect()
{
    if (gPSOutputArea.active)
        return gPSOutputArea.part;
    Rect u {};
    bool any = false;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (!counted_kind(h) || !visible(h))
            continue;
        Rect r = (*h)->totalImageRect;
        // The first rectangle is copied, so the zero start value takes no part in the union.
        if (!any)
            u = r;
        else
            UnionRect(&u, &r, &u);
        any = true;
    }
    // Object rectangles are in view coordinates and are scaled to the page here: with a view 1224
    // wide over a page 612 wide, both starting at 0, x = 200 becomes 100. An empty rectangle on
    // either side gives no usable ratio, so the mapping is skipped. The die lines are joined
    // afterwards because their rectangle is not to be mapped.
    if (!EmptyRect(&gPageViewRect) && !EmptyRect(&gPageRect))
        MapRect(&u, &gPageViewRect, &gPageRect);
    // The die lines cover the page: the artwork is the page, with any object beyond it.
    if (lv::die_lines_written()) {
        const Rect page = lv::die_lines_rect();
        if (!any)
            u = page;
        else
            UnionRect(&u, &page, &u);
    }
    return u;
}

// Collects both colours of each style part in use, from the last object to the first. Repeated
// colours stay in the list, so a caller that wants distinct inks has to filter them.
std::vector<RGBColor> lv::document_output_colours()
{
    std::vector<RGBColor> colours;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        PanelObjectData* data = lv::styled_prefix(h);
        if (!data || !visible(h))
            continue;
        const StyleRecord& s = data->style;
        // The six part selectors are read as an array that starts at mainFill, so these fields of
        // StyleRecord must stay adjacent, in part order and of type SInt16.
        const SInt16* selectors = &s.mainFill;
        for (int part = 0; part < 6; ++part) {
            if (selectors[part] == 0)
                continue;
            // Each part owns two neighbouring colour slots: part 0 has slots 0 and 1, part 3 has
            // slots 6 and 7.
            for (int slot = part * 2; slot < part * 2 + 2; ++slot)
                colours.push_back(const_cast<StyleRecord&>(s).slotColorSpec(slot).rgbColor);
        }
    }
    return colours;
}

// The order is fixed by the document structure: comments up to %%EndComments, then the procedure
// set, then the setup. The PostScript inside a picture gets no procedure set comments and no setup
// section, and the Illustrator form gets its setup from WriteAIPrologAndSetup instead.
// WritePSPageEnd writes the matching end.
void WriteEPSHeader(Boolean)
{
    const bool illustrator = gIllustratorForm != 0;
    // A file must begin with "%!": readers recognise PostScript and EPS by it. Only the
    // PostScript inside a picture starts with an empty line.
    if (gPSForPicture)
        lv::ps_line("");
    // A print job is a page for a printer, not an EPS file.
    const bool plain = gPrintJobActive || (illustrator && gPSExportTarget.fileType == lv::fourcc("TEXT"));
    lv::ps_line(plain ? "%!PS-Adobe-3.0" : "%!PS-Adobe-3.0 EPSF-3.0");
    const std::string title = gPSExportTarget.title.empty() ? message(kUntitledMessage) : gPSExportTarget.title;
    lv::ps_line("%%Title:" + one_line(title));
    if (illustrator) {
        lv::ps_line("%%Creator:Adobe Illustrator(TM) 5.0");
    } else {
        lv::ps_write("%%Creator:Lettrovane " + one_line(message(kVersionMessage)));
        lv::ps_line("");
    }
    WriteDateLine(true, false);
    Rect u = lv::output_objects_rect();
    Rect o = u;
    if (gPSOutputArea.active) {
        // A part of the page is boxed exactly, at the scale it is drawn at.
        const double scale = gPSOutputArea.scalePercent / 100.0;
        // Rect fields run top, left, bottom, right, so the height comes first. A part 200 wide and
        // 100 high at 150 percent becomes { 0, 0, 150, 300 }.
        u = { 0, 0, SInt16(std::lround((u.bottom - u.top) * scale)), SInt16(std::lround((u.right - u.left) * scale)) };
        o = u;
    } else {
        // Widens the box by two points on each side. Both rectangles go to FormatBoundingBoxLine,
        // which works out the place from u and adds the margin from o.
        InsetRect(&o, -2, -2);
    }
    // Must be taken before the line is written. PatchBoundingBoxLine uses this stream length as a
    // file position, so it holds only when the file begins with the first byte of this stream.
    gEPSBBoxOffset = gPSOutputStream.length;
    Str255 box;
    FormatBoundingBoxLine(&u, &o, box, kBoxLineWidth);
    WritePSString(box);
    lv::ps_line("%%Pages: 1");
    WriteProcessColorsComment(false);
    WriteCustomColorsComments();
    if (!illustrator) {
        if (!gPSForPicture) {
            lv::ps_line("%%DocumentProcSets: Lettrovane_header 1 0");
            lv::ps_line("%%DocumentSuppliedProcSets: Lettrovane_header 1 0");
            lv::ps_line("%%LanguageLevel: 2");
        }
    } else {
        lv::ps_line(embeds_procsets() ? "%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0"
                                      : "%%DocumentNeededResources: procset Adobe_level2_AI5 1.0 0");
        lv::ps_line("%%+ procset Adobe_Illustrator_AI5 1.0 0");
        lv::ps_line("%%+ procset Adobe_screens_AI5 1.1 0");
        lv::ps_line("%%+ procset Adobe_blend_AI5 1.3 0");
        lv::ps_line("%AI5_FileFormat 2.0");
        lv::ps_line("%AI3_ColorUsage: Color");
        lv::ps_line("%AI3_DocumentPreview: None");
        WriteAITemplateBox(306, 396);
        WriteAITileBox(612, 792);
        WriteAIArtSize(612, 792);
        lv::ps_line("%AI5_TargetResolution: 800");
    }
    lv::ps_line("%%EndComments");
    if (!illustrator && !gPSForPicture)
        lv::ps_line("%%BeginProcSet: Lettrovane_header 1 0");
    WriteProductProcSet();
    if (!illustrator && !gPSForPicture) {
        lv::ps_line("end");
        lv::ps_line("%%EndProcSet");
        lv::ps_line("%%BeginSetup");
        // Objects are written with y growing downward, while PostScript's y grows upward. Moving
        // the origin up by the page height and then flipping y puts the object point (100, 200) at
        // (100, 592) on a 792 point page.
        double tx = 0, ty = kPageHeight;
        if (gPrintJobActive) {
            // The job's paper, so that a printer or converter uses the document's page.
            const PMRect& paper = gPrintTileLayout.adjustedPaperRect;
            lv::ps_line("<< /PageSize [" + lv::ps_number(paper.right - paper.left) + " "
                + lv::ps_number(paper.bottom - paper.top) + "] >> setpagedevice");
        }
        if (gPrintJobActive) {
            // The origin is moved by the paper's own offset: with paper left and top at -18 and a
            // page bottom of 734, the line begins "18 752 translate".
            tx = -gPrintTileLayout.adjustedPaperRect.left;
            ty = gPrintTileLayout.adjustedPageRect.bottom - gPrintTileLayout.adjustedPaperRect.top;
        }
        lv::ps_line(lv::ps_fixed3(X2Fix(tx)) + " " + lv::ps_fixed3(X2Fix(ty)) + " translate 1 -1 scale ");
        if (gPSOutputArea.active) {
            const Rect& part = gPSOutputArea.part;
            const std::string scale = lv::ps_number(gPSOutputArea.scalePercent / 100.0);
            lv::ps_line(scale + " " + scale + " scale");
            // The clip is given in the unscaled size of the part because the scale line before it
            // already applies. Put ahead of that line, it would cut at the wrong size.
            lv::ps_line("0 0 " + std::to_string(part.right - part.left) + " " + std::to_string(part.bottom - part.top)
                + " rectclip");
        }
        lv::ps_line("%%EndSetup");
    }
}

// Writes the procedure definitions in one of three ways: the Illustrator prolog, the separation
// variant, or the ordinary head. The last two are followed by the common body. A separation needs
// one of the two flags and an active print job, so an export to a file gets the ordinary head even
// while a flag is set.
void WriteProductProcSet()
{
    if (gIllustratorForm) {
        WriteAIPrologAndSetup(embeds_procsets());
        return;
    }
    const bool separating = (gPrintSeparations || gPrintSpotSeparation) && gPrintJobActive;
    if (separating) {
        // The separation head: the procedure set opened with the plate's ink rules.
        std::string text;
        Str255 item;
        const SInt32 values[] = { gBlackGenerationPercent, gUndercolorRemovalPercent };
        // Items 1 to 3 are pieces of text with the two percentages set between them: with 100 and
        // 50 the result is item 1, "100", item 2, "50", item 3. The test on i keeps the index
        // inside the two-element array.
        for (SInt16 i = 1; i <= 3; ++i) {
            GetIndString(item, kSeparationHeadID, i);
            text += lv::pstring_to_std(item);
            if (i <= 2)
                text += std::to_string(values[i - 1]);
        }
        lv::ps_write(text);
        WritePSWideTextResource(kSeparationBodyID);
        GetIndString(item, kSeparationHeadID, 8);
        lv::ps_line(lv::pstring_to_std(item));
    } else {
        WritePSWideTextResourceLine(kProcSetHeadID);
    }
    if (gPSForPicture)
        lv::ps_write(" DoAdjust {picOriginX picOriginY translate newXScale newYScale scale} if");
    WritePSWideTextResourceLine(kProcSetBodyID);
    if (separating && gPrintSpotSeparation) {
        Str255 name;
        // A plate index without a name gives an empty string, so the spotplate call still has its
        // operand. The literal writer escapes parentheses, so a colour name containing one cannot
        // end the string early.
        if (!GetColorListName(gSpotPlateIndex, name))
            name[0] = 0;
        lv::ps_line(lv::ps_string_literal(lv::pstring_to_std(name)) + " spotplate");
    } else if (separating) {
        static const char* const plates[] = { "cyan", "magenta", "yellow", "black" };
        // A plate number outside 0 to 3 writes no plate call at all, which also keeps the index
        // within the table.
        if (gSeparationPlate >= 0 && gSeparationPlate <= 3)
            lv::ps_line(plates[gSeparationPlate]);
    }
}

// With embed the procedure sets are copied in from text resources; without it they are only named
// for the reading program to supply. The initialize calls after the prolog are needed either way,
// and the gradient definitions come after them.
void WriteAIPrologAndSetup(Boolean embed)
{
    lv::ps_line("%%BeginProlog");
    if (embed) {
        for (SInt16 id : { 1011, 1012, 1014, 1016 })
            WritePSTextResourceLine(id);
    } else {
        lv::ps_line("%%IncludeResource: procset Adobe_level2_AI5 1.0 0");
        lv::ps_line("%%IncludeResource: procset Adobe_Illustrator_AI5 1.0 0");
    }
    lv::ps_line("%%EndProlog\r%%BeginSetup");
    lv::ps_line("Adobe_level2_AI5 /initialize get exec");
    lv::ps_line("Adobe_screens_AI5 /initialize get exec");
    lv::ps_line("Adobe_Illustrator_AI5_vars Adobe_Illustrator_AI5 Adobe_blend_AI5 /initialize get exec");
    lv::ps_line("Adobe_Illustrator_AI5 /initialize get exec");
    WriteGradientDefinitions();
    lv::ps_line("%%EndSetup");
}

// The trailer goes into the stream first and is then delivered with everything still collected.
// With skipTrailer only the delivery is done.
OSErr WritePSPageEnd(Boolean skipTrailer)
{
    if (!skipTrailer) {
        if (gIllustratorForm) {
            lv::ps_line("%%PageTrailer");
            lv::ps_line("gsave annotatepage grestore showpage");
            lv::ps_line("%%Trailer");
            // The sets are ended in the reverse of the order in which WriteAIPrologAndSetup
            // initialized them: Illustrator, blend, screens, level2. Keep the two lists in step.
            lv::ps_line("Adobe_Illustrator_AI5 /terminate get exec ");
            lv::ps_line("Adobe_blend_AI5 /terminate get exec");
            lv::ps_line("Adobe_screens_AI5 /terminate get exec ");
            lv::ps_line("Adobe_level2_AI5 /terminate get exec ");
            lv::ps_line("%%EOF");
        } else if (gPrintJobActive || !gPSForPicture) {
            // An EPS file ends its page too: viewers and converters show nothing without
            // showpage, and programs placing the file make it harmless.
            lv::ps_line("showpage");
            lv::ps_line("%%Trailer");
            if (!gPrintJobActive)
                lv::ps_line("%%EOF");
        } else {
            // PostScript inside a picture ends without showpage, since the page belongs to the
            // document around it.
            lv::ps_line("%%Trailer");
        }
    }
    // An error recorded earlier is returned before the delivery, so the text still collected is
    // not sent after it.
    if (gRasterFileError != noErr)
        return gRasterFileError;
    return DeliverPSOutput();
}

// Delivers the text after each object and reports 1 for success, the opposite sense of the OSErr
// functions here, where 0 is success.
SInt16 WritePSObjectEnd(Boolean restoreMatrix)
{
    if (!gIllustratorForm) {
        lv::ps_line("restore end");
        // Has to follow the restore, which brings back the saved graphics state with its matrix
        // and would undo a matrix set before it.
        if (restoreMatrix)
            lv::ps_line("mymatrix setmatrix");
    }
    OSErr err = gRasterFileError != noErr ? gRasterFileError : DeliverPSOutput();
    return err == noErr ? 1 : 0;
}

void WriteDateLine(Boolean header, Boolean withAddress)
{
    std::string date, time;
    date_and_time(date, time);
    if (header) {
        lv::ps_line("%%CreationDate:" + date + " at " + time);
        return;
    }
    // The closing parenthesis and the grestore written below finish a string and a gsave that the
    // message text has to open.
    std::string text = message(kSlugMessage) + date + " at " + time;
    if (withAddress)
        lv::ps_line(text + ") show    (    " + kMakerAddress + " ) show grestore");
    else
        lv::ps_line(text + ") show grestore");
}

// Turns two rectangles with y downward into a box with y upward. Outside the Illustrator form, an
// outer rectangle with left 50, top 100, right 250, bottom 300 and an inner one two points larger
// on each side gives left 0 - 2, right 200 + 2, top -2 - 792 and bottom 202 - 792. With the signs
// of the last two turned, the line reads "%%BoundingBox:-2 590 202 794".
void FormatBoundingBoxLine(const Rect* outer, const Rect* inner, Str255 out, SInt16 width)
{
    SInt32 dh = 0, dv = 0, page = 0;
    {
        // The page origin is asked for with the Illustrator form switched on. The block ends
        // before the form is tested below, so that test sees the caller's form again.
        const lv::OutputStateSaver form;
        gIllustratorForm = 1;
        GetIllustratorPageOrigin(&dh, &dv, &page, false);
    }
    // The box is in points whatever unit the objects are written in.
    if (gPSTenthsUnits) {
        dh /= 10;
        dv /= 10;
    }
    page = kPageHeight;
    SInt32 left, top, right, bottom;
    if (!gIllustratorForm) {
        left = 0;
        top = 0;
        right = outer->right - outer->left;
        bottom = outer->bottom - outer->top;
    } else {
        left = outer->left + dh;
        top = outer->top - dv;
        right = outer->right + dh;
        bottom = outer->bottom - dv;
    }
    // Despite the names, inner may be the larger rectangle: each edge moves by the signed
    // difference, so the box grows or shrinks to match it.
    top -= outer->top - inner->top;
    left -= outer->left - inner->left;
    bottom += inner->bottom - outer->bottom;
    right += inner->right - outer->right;
    top -= page;
    bottom -= page;
    top = -top;
    bottom = -bottom;
    const std::string text = "%%BoundingBox:" + std::to_string(left) + " " + std::to_string(bottom) + " "
        + std::to_string(right) + " " + std::to_string(top);
    lv::set_pstring(out, fixed_width(text, width) + "\r");
}

OSErr PatchBoundingBoxLine(const Rect* outer, const Rect* inner)
{
    Str255 line;
    FormatBoundingBoxLine(outer, inner, line, kBoxLineWidth);
    // Writes exactly the padded 40 characters and leaves out the line end, so the return already
    // in the file stays and nothing after it moves.
    return write_export_at(gEPSBBoxOffset, lv::pstring_to_std(line).substr(0, kBoxLineWidth));
}

void WriteBoundingBoxLine(const Rect* outer, const Rect* inner)
{
    Str255 line;
    FormatBoundingBoxLine(outer, inner, line, kBoxLineWidth);
    gEPSBBoxOffset = gPSOutputStream.length;
    WritePSString(line);
}

// Here width counts the line end, unlike in the box line: a text of 20 characters with width 30
// gets 9 spaces and the return. A text of width characters or more is not cut, and the line comes
// out longer than width.
void FormatTranslateLine(double x, double y, SInt16 width, Str255 out)
{
    const std::string text = lv::ps_hundredths(SInt32(std::lround(x * 100))) + " "
        + lv::ps_hundredths(SInt32(std::lround(y * 100))) + " translate";
    std::string line = SInt16(text.size()) < width ? fixed_width(text, SInt16(width - 1)) : text;
    lv::set_pstring(out, line + "\r");
}

void WriteTranslateLine(double x, double y, SInt16 width)
{
    Str255 line;
    FormatTranslateLine(x, y, width, line);
    // Only the position within the stream is kept here. PatchTranslateLine does not use it; a line
    // to be patched in the file must be written with WriteTranslateLineAt.
    gTranslateStreamOffset = gPSOutputStream.length;
    WritePSString(line);
}

void WriteTranslateLineAt(double x, double y, SInt16 width)
{
    Str255 line;
    FormatTranslateLine(x, y, width, line);
    SInt32 mark = 0;
    if (gPSExportFileRefNum)
        (void)GetFPos(gPSExportFileRefNum, &mark); // no export file: the offset is the stream's alone
    // The line will follow both what the file already holds and what the stream still collects:
    // with the mark at 5000 and 300 characters waiting, it lands at 5300.
    gTranslateFileOffset = mark + gPSOutputStream.length;
    WritePSString(line);
}

// The width must be the one given to WriteTranslateLineAt, because the new line replaces the old
// one byte for byte, including its return.
OSErr PatchTranslateLine(double x, double y, SInt16 width)
{
    Str255 line;
    FormatTranslateLine(x, y, width, line);
    std::string bytes = lv::pstring_to_std(line);
    // A line longer than its padded width would overwrite what follows it.
    if (SInt16(bytes.size()) != width)
        return paramErr;
    return write_export_at(gTranslateFileOffset, bytes);
}

void WriteZQMatrixSetup()
{
    // The translate comes before the matrix is stored, so zqmatrix already includes the move that
    // brings the picture's origin to 0, 0.
    lv::ps_line(std::to_string(-gPictureOrigin.h) + " " + std::to_string(-gPictureOrigin.v) + " translate");
    lv::ps_line("LettrovaneDict begin /zqmatrix matrix currentmatrix bdef end");
}

void WriteAITemplateBox(SInt32 x, SInt32 y)
{
    lv::ps_line("%AI3_TemplateBox: " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " "
        + std::to_string(y));
}

void WriteAITileBox(SInt32 width, SInt32 height)
{
    const SInt32 pageWidth = gPageRect.right - gPageRect.left;
    const SInt32 pageHeight = gPageRect.bottom - gPageRect.top;
    // Halves with rounding down for negative values too: -3 gives -2, where plain division would
    // give -1. A page larger than the area therefore follows the same rule as a smaller one. For a
    // page of 500 by 700 in 612 by 792 the offsets are 56 and 46, and the line ends in "56 46 556
    // 746".
    auto floor_half = [](SInt32 v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
    const SInt32 dx = floor_half(width - pageWidth), dy = floor_half(height - pageHeight);
    lv::ps_line("%AI3_TileBox: " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(pageWidth + dx)
        + " " + std::to_string(pageHeight + dy));
}

void WriteAIArtSize(SInt32 width, SInt32 height)
{
    lv::ps_line("%AI5_ArtSize: " + std::to_string(width) + " " + std::to_string(height));
}

// Tries each %%BoundingBox: comment in turn until one has four readable numbers. On false, box may
// hold numbers from a partly read comment, so callers must look at it only after true.
bool lv::read_eps_bounding_box(std::span<const char> text, double box[4])
{
    static constexpr std::string_view key = "%%BoundingBox:";
    const std::string_view all(text.data(), text.size());
    for (std::size_t at = all.find(key); at != std::string_view::npos; at = all.find(key, at + 1)) {
        std::size_t i = at + key.size();
        int found = 0;
        for (; found < 4; ++found) {
            // Only spaces and tabs are skipped. A line end stops the reading, so the four numbers
            // must stand on the comment's own line.
            while (i < all.size() && (all[i] == ' ' || all[i] == '\t'))
                ++i;
            // A number of at most 32 characters: digits, sign, point, exponent.
            std::size_t end = i;
            while (end < all.size() && end - i < 32
                && (std::isdigit(static_cast<unsigned char>(all[end])) || std::strchr("+-.eE", all[end])))
                ++end;
            if (end == i)
                break;
            const std::string number(all.substr(i, end - i));
            char* stop = nullptr;
            const double v = std::strtod(number.c_str(), &stop);
            // The whole run of characters must be one number, so "12-5" and "1e" are refused. The
            // limit keeps each value within what the Fixed numbers of ReadEPSBoundingBox can hold.
            if (stop != number.c_str() + number.size() || !std::isfinite(v) || std::fabs(v) > 32767)
                break;
            box[found] = v;
            i = end;
        }
        // "(atend)" and other unreadable boxes: look for a later, readable one.
        if (found == 4)
            return true;
    }
    return false;
}

Boolean ReadEPSBoundingBox(Handle epsText, MyFixedRect* out)
{
    *out = MyFixedRect {};
    if (!epsText || !*epsText)
        return false;
    double box[4] = {};
    // The reader works directly on the handle's bytes, so the block is locked to keep it from
    // moving meanwhile.
    HLock(epsText);
    const bool read = lv::read_eps_bounding_box({ *epsText, std::size_t(GetHandleSize(epsText)) }, box);
    HUnlock(epsText);
    if (!read)
        return false;
    out->left = X2Fix(box[0]);
    out->top = X2Fix(box[1]);
    out->right = X2Fix(box[2]);
    out->bottom = X2Fix(box[3]);
    return true;
}

Boolean HasIllustratorProcSet(Handle epsText)
{
    if (!epsText || !*epsText)
        return false;
    // Only the first 5000 bytes are searched; a procedure set named later in the file is not seen.
    const std::size_t size = std::min<std::size_t>(std::size_t(GetHandleSize(epsText)), 5000);
    return std::string_view(*epsText, size).find("procset Adobe_Illustrator") != std::string_view::npos;
}

void WriteTitleComment(ConstStr255Param title) { lv::ps_line("%%Title:" + one_line(lv::pstring_to_std(title))); }

// Puts a break into long program text once more than 2000 characters have gathered since the last
// one: after a break at 2100, a length of 4100 writes nothing and 4101 writes the next. The
// Illustrator form gets no breaks.
void WriteProcSetBreak()
{
    static SInt32 lastBreak = 0;
    if (gIllustratorForm)
        return;
    // The static value outlives one document. A stream shorter than it must have been started
    // afresh, so counting begins again at 0.
    if (gPSOutputStream.length < lastBreak)
        lastBreak = 0;
    if (gPSOutputStream.length - lastBreak > 2000) {
        Str255 item;
        GetIndString(item, 270, 3);
        lv::ps_write(lv::pstring_to_std(item));
        lv::ps_line("{");
        // Taken after the break is written, so the break's own text does not count toward the next
        // one.
        lastBreak = gPSOutputStream.length;
    }
}
