/*
 * Builds a print job from the current document and runs it. CurrentDocumentPrintJob gathers the
 * window's title and the page setup's printer, paper and scale, and leaves the job's defaults
 * where there is no page setup. PrintFrontDocument refuses with paramErr when the current block is
 * no document, and otherwise passes that job straight to RunPrintJob.
 */
#include "documents/FrontDocumentPrinting.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectListUtilities.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/MacWindows.h"
#include "postscript/PostScriptServices.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

PrintJobOptions CurrentDocumentPrintJob(PageFormatRec** pageFormat)
{
    PrintJobOptions job;
    PageFormatRec* format = nullptr;
    if (gCurDocControlBlock && IsDocumentControlBlock(gCurDocControlBlock)) {
        ZQPrintingData* data = &gCurDocControlBlock->wDocumentWindow.wPrintingData;
        UInt32 ref = 0;
        if (EnsurePageFormat(data, &ref) == noErr || EnsurePageFormat(data, &ref) == noErr)
            format = PageFormatOf(ref);
        // The queue lists the job under the document window's title.
        if (WindowRef window = WindowOfBlock(gCurDocControlBlock)) {
            Str255 title {};
            GetWTitle(window, title);
            job.title = lv::pstring_to_std(title);
        }
    }
    if (format) {
        job.printer = format->printer;
        job.media = format->media;
        // Rounds to the nearest whole percent: 86.6 plus 0.5 is 87.1, cut to 87.
        job.scalePercent = SInt32(format->scale + 0.5);
    }
    if (pageFormat)
        *pageFormat = format;
    return job;
}

OSErr PrintFrontDocument(Boolean)
{
    if (!gCurDocControlBlock || !IsDocumentControlBlock(gCurDocControlBlock))
        return paramErr;
    return RunPrintJob(CurrentDocumentPrintJob());
}
