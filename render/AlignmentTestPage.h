// The printer-calibration page: the object "Alignment Test" that the template-only test
// print adds is drawn as the bundle's calibration sheet (AlignmentTest.pdf, page 1) with
// the calibration offsets the sheet is printed with written over it, in place of the
// object's own style.
#pragma once

#include "platform/quartz/CGContext.h"
#include "model/ObjectRecords.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

// The calibration offsets the page shows. Each template-only print pass sets them to the
// offsets the sheet is printed with; 0 until the first.
extern SInt32 gCalibrationOffsetH;
extern SInt32 gCalibrationOffsetV;

namespace lv {
// Where the calibration page's parts go in a world `worldHeight` pixels high at `percent`
// (the page's zoom), in Quartz units from the world's bottom-left corner, y up. Every
// coordinate is truncated toward zero as it is worked out. `headingAdvance` is how far the
// heading moved the text position (it decides the underline's length).
struct AlignmentTestLayout {
    CGRect page;         // where the sheet's page 1 is drawn: scaled by percent, its top at the world's top
    CGFloat fontSize;    // Helvetica, for the heading and the two values
    CGPoint heading;     // "Current Calibration Settings"
    CGPoint underlineFrom, underlineTo;
    CGPoint horizontal;  // "Horizontal  =  %d"
    CGPoint vertical;    // "Vertical  =  %d"
};
AlignmentTestLayout alignment_test_layout(double percent, double worldHeight, CGRect mediaBox, double headingAdvance);
// The bundle's calibration sheet ("" when it is not installed); a test may point it
// elsewhere, and puts it back with "".
std::string alignment_test_sheet_path();
void set_alignment_test_sheet_path(const std::string& path);
}

// Draws the calibration page into a Quartz context on a world of worldRect's size whose
// origin is the world's bottom-left corner. `clearRect` is cleared first unless *cleared
// (which becomes true). Without the sheet, or with a sheet that cannot be read, nothing
// more is drawn. The zoom is gZoomPercent, the values gCalibrationOffsetH and V.
void RenderAlignmentTestPage(CGContextRef c, const Rect& worldRect, CGRect clearRect, Boolean* cleared);

// Whether the object is drawn as the calibration page: the "Alignment Test" object in an
// output render, not rotated, of a document shown in a page view. It then has no shadow.
Boolean DrawsAlignmentTestPage(ObjectRecHandle h);
// The finished image of such a render made the calibration page, on the object's own
// rectangle (its mask following what is drawn); nothing happens for any other.
class CDrawObject;
void DrawAlignmentTestPageIntoFinishedImage(CDrawObject* draw);
