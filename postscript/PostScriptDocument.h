// The frame of every PostScript document the program writes: DSC header comments, the
// procedure set or the Illustrator prolog, the setup, and the trailer; the padded
// bounding-box and translate lines patched in place once the final values are known;
// and the reading of a placed EPS file's bounding box.
#pragma once

#include "foundation/geometry/FixedTypes.h"
#include "model/ObjectKinds.h"
#include "platform/core/MacTypes.h"

#include <span>
#include <string>
#include <vector>

// What the header needs beyond the globals: the file type of the export ("EPSF" or "TEXT")
// and the title.
struct PSExportTarget {
    OSType fileType = lv::fourcc("EPSF");
    std::string title;
};
extern PSExportTarget gPSExportTarget;

void WriteEPSHeader(Boolean anyMarked);
void WriteProductProcSet();
void WriteAIPrologAndSetup(Boolean embed);
// The trailer (unless skipTrailer) and the delivery of the collected text; 0 or the
// export file's error.
OSErr WritePSPageEnd(Boolean skipTrailer);
// The end of one object's block; 1, or 0 when the export file could not be written.
SInt16 WritePSObjectEnd(Boolean restoreMatrix);
void WriteDateLine(Boolean header, Boolean withAddress);
void FormatBoundingBoxLine(const Rect* outer, const Rect* inner, Str255 out, SInt16 width);
OSErr PatchBoundingBoxLine(const Rect* outer, const Rect* inner);
void WriteBoundingBoxLine(const Rect* outer, const Rect* inner);
void FormatTranslateLine(double x, double y, SInt16 width, Str255 out);
void WriteTranslateLine(double x, double y, SInt16 width);
void WriteTranslateLineAt(double x, double y, SInt16 width);
OSErr PatchTranslateLine(double x, double y, SInt16 width);
void WriteZQMatrixSetup();
void WriteAITemplateBox(SInt32 x, SInt32 y);
void WriteAITileBox(SInt32 width, SInt32 height);
void WriteAIArtSize(SInt32 width, SInt32 height);
// The %%BoundingBox of EPS text (bounded to the text; the four numbers must be there):
// top = lly, left = llx, bottom = ury, right = urx. False and a zero box otherwise.
Boolean ReadEPSBoundingBox(Handle epsText, MyFixedRect* out);
Boolean HasIllustratorProcSet(Handle epsText);
void WriteTitleComment(ConstStr255Param title);
void WriteProcSetBreak();

namespace lv {
// The bounding-box reader over bytes (the handle form reads its whole size).
bool read_eps_bounding_box(std::span<const char> text, double box[4]);
// The colours the document's styled objects paint with, for the ink comment.
std::vector<RGBColor> document_output_colours();
// The union of the page objects' image rectangles that the header's box counts.
Rect output_objects_rect();
}
