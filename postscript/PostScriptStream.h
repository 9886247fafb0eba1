// The one PostScript output stream: every PostScript text the program writes (and the
// web export's HTML) is collected here, then delivered into the export file, or handed
// to the printer or to a picture being recorded as PostScriptHandle comments.
//
// File mode collects into a temporary file ("TEMP-tmp-N"), handle mode into a growable
// handle. The stream is not re-entrant: the top-level writer of a job opens and closes it.
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Files.h"

#include <string>

struct PostScriptOutputStream {
    UInt8 mode;        // 1 file mode, 0 handle mode; kept after closing
    FSSpec fileSpec;   // the temporary file of file mode
    SInt16 fileRefNum; // its open data fork
    SInt32 capacity;   // handle mode: the handle's size as last read
    SInt32 length;     // bytes written since the last open or rewind
    Handle handle;     // handle mode's text; null when closed
};

enum : UInt8 { kPSHandleMode = 0, kPSFileMode = 1 };

extern PostScriptOutputStream gPSOutputStream;
// The result of the last file write of the stream (and of the other export file steps);
// a sequence of writes stops being useful once it is non-zero.
extern OSErr gRasterFileError;
// Set while deliveries go into the open export file (gPSExportFileRefNum).
extern UInt8 gPSToExportFile;
extern SInt16 gPSExportFileRefNum;
// Set once a delivery into the export file failed: the job reports it once and stops.
extern UInt8 gOutputAborted;

OSErr OpenPSOutput(UInt8 mode);
OSErr RewindPSOutput();
OSErr ClosePSOutput(Boolean deleteFile);
OSErr WritePSString(ConstStr255Param text);
OSErr WritePSBytes(const void* bytes, SInt32 count);
OSErr WritePSChar(UInt8 byte);
// The bytes and a carriage return.
OSErr WritePSLine(const void* bytes, SInt32 count);
// The body of 'TEXT' `id` (and a carriage return). A missing resource fails the job
// with resNotFound in gRasterFileError.
OSErr WritePSTextResource(SInt16 id);
OSErr WritePSTextResourceLine(SInt16 id);
// The body of 'WSTR' `id` after its 16-bit length word.
OSErr WritePSWideTextResource(SInt16 id);
OSErr WritePSWideTextResourceLine(SInt16 id);
// Sends the collected text to the current port as PostScriptHandle comments in pieces
// of at most 32000 bytes, each ending at a line end where the piece has one.
OSErr EmitPSOutputAsComments();
// Copies the collected text into the export file.
OSErr CopyPSOutputToFile();
// The end of a page or object: into the export file (then emptied) or as comments.
OSErr DeliverPSOutput();

namespace lv {
// Convenience for writers: the bytes of a std::string (and a line end).
OSErr ps_write(std::string_view text);
OSErr ps_line(std::string_view text);
// The text collected so far (file mode: what the file holds), for tests and for the
// writers that read back what they wrote.
std::string ps_output_text();
void reset_postscript_stream();
}
