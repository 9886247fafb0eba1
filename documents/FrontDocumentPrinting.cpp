#include "documents/FrontDocumentPrinting.h"

#include "model/CurrentObject.h"
#include "model/ObjectListUtilities.h"
#include "postscript/PostScriptServices.h"
#include "model/WindowControlBlock.h"

OSErr PrintFrontDocument(Boolean)
{
    if (!gCurDocControlBlock || !IsDocumentControlBlock(gCurDocControlBlock))
        return paramErr;
    return RunPrintJob(CurrentDocumentPrintJob());
}
