#include "postscript/PrintingState.h"

#include "postscript/PDFDocuments.h"
#include "postscript/PageSetup.h"
#include "postscript/PictureScan.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintMarks.h"
#include "postscript/PrintOptionsDialog.h"
#include "postscript/SeparationsDialog.h"
#include "postscript/TemplateAlignmentDialog.h"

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
    lv::reset_output_state();
    printed().clear();
    lv::reset_postscript_stream();
    lv::reset_postscript_output_state();
    lv::reset_print_layout();
    lv::reset_print_marks();
    lv::reset_print_options();
    lv::reset_print_options_dialog();
    lv::reset_picture_scan();
    lv::reset_template_alignment();
    lv::reset_separations_dialog();
    lv::reset_page_setup();
    lv::reset_pdf_documents();
}
