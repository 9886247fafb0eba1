#include "postscript/PostScriptExport.h"

#include "platform/files/Files.h"
#include "platform/files/SafeWrite.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"

#include <filesystem>

namespace {

// The export's globals for the duration of one export, put back on every way out.
class ExportScope {
public:
    ExportScope(SInt16 refNum, OSType fileType, PostScriptForm form, std::string title)
        : m_form(gIllustratorForm)
        , m_target(gPSExportTarget)
    {
        gPSExportFileRefNum = refNum;
        gPSToExportFile = 1;
        gOutputAborted = 0;
        gRasterFileError = noErr;
        gIllustratorForm = form == PostScriptForm::Illustrator ? 1 : 0;
        gPSExportTarget = { fileType, std::move(title) };
    }
    ~ExportScope()
    {
        gPSExportFileRefNum = 0;
        gPSToExportFile = 0;
        gIllustratorForm = m_form;
        gPSExportTarget = m_target;
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

private:
    UInt8 m_form;
    PSExportTarget m_target;
};

}

OSErr ExportDocumentPostScript(const std::string& path, OSType fileType, PostScriptForm form, Boolean selectionOnly)
{
    lv::SafeFileWrite out(path);
    if (out.status() != noErr)
        return out.status();
    FSSpec fileSpec;
    OSErr err = lv::spec_from_path(out.temporary_path(), &fileSpec);
    SInt16 refNum = 0;
    if (err == noErr)
        err = FSpOpenDF(&fileSpec, fsRdWrPerm, &refNum);
    if (err != noErr)
        return err;
    Boolean written;
    {
        ExportScope scope(refNum, fileType, form, std::filesystem::path(path).filename().string());
        written = WriteDocumentAsPostScript(selectionOnly, 0, 100, 100);
        err = gRasterFileError;
    }
    const OSErr closed = FSClose(refNum);
    if (err == noErr && !written)
        err = ioErr;
    if (err == noErr)
        err = closed;
    if (err != noErr)
        return err;
    return out.commit();
}
