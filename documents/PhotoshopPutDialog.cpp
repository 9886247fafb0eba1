/*
 * Runs the export sheet for type '8BPS', ignoring the flags.
 */
#include "documents/PhotoshopPutDialog.h"

#include "shell/ExportSheet.h"

OSErr RunPutFileDialog(WindowControlBlock* block, UInt8)
{
    return OSErr(RunExportDialog(block, 0, FOUR_CHAR_CODE("8BPS")));
}
