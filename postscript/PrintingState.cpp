#include "postscript/PrintingState.h"

#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintOptionsDialog.h"

UInt8 gPrintingInProgress;
UInt8 gTemplateOnlyPrintPass;
UInt8 gPrinterAcceptsPostScript;
UInt32 gPrintSession;
UInt8& gPrintJobActive = gPrintingInProgress;
UInt8 gTenfoldOutputScale;
UInt8& gPSTenthsUnits = gTenfoldOutputScale;
UInt8 gIllustratorForm;
UInt8 gEPSOutput;
Rect gPrintSourceRect;
Rect gPrintDestRect;
UInt8 gPrintKeepsObjectRects;
UInt8 gTiledPrinting;
Point gPrintTileOffset;
UInt8 gPictureDrawnToOutput;
SInt16 gOutputErrorCode;

namespace {
std::string& printed()
{
    static std::string text;
    return text;
}
}

OSStatus PMSessionPostScriptHandle(UInt32 session, Handle postScript)
{
    if (!session || !postScript)
        return paramErr;
    printed().append(*postScript, std::size_t(GetHandleSize(postScript)));
    return noErr;
}

const std::string& lv::printed_postscript() { return printed(); }
void lv::reset_printed_postscript() { printed().clear(); }

void lv::reset_printing_state()
{
    gPrintingInProgress = gTemplateOnlyPrintPass = gPrinterAcceptsPostScript = 0;
    gPrintSession = 0;
    gTenfoldOutputScale = gEPSOutput = gIllustratorForm = 0;
    gPrintSourceRect = gPrintDestRect = Rect {};
    gPrintKeepsObjectRects = gTiledPrinting = gPictureDrawnToOutput = 0;
    gOutputErrorCode = 0;
    gPrintTileOffset = Point {};
    printed().clear();
    lv::reset_postscript_stream();
    lv::reset_postscript_output_state();
    lv::reset_print_layout();
    lv::reset_print_options();
    lv::reset_print_options_dialog();
}
