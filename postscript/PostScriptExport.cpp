/*
 * Exports the document, or a scaled part of its page, to a PostScript file. The text goes to a
 * temporary file first, and commit is reached only when writing and closing both succeeded. The
 * writers take their target, form and area from globals, so small scope objects set these for one
 * export and undo them on each way out.
 */
#include "postscript/PostScriptExport.h"

#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/SafeWrite.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintJob.h"
#include "postscript/PrintingState.h"


namespace {

// The export's globals for the duration of one export, put back on every way out.
class ExportScope {
public:
    // The form and target are saved in the initializers, before the body overwrites them. The file
    // number and the export flag are not saved but end as 0, so one export must not run inside
    // another. gRasterFileError is cleared here and not touched by the destructor.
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

// The part of the page the export writes, for the duration of one export.
class AreaScope {
public:
    AreaScope(const Rect& part, SInt32 scalePercent)
        : m_saved(gPSOutputArea)
    {
        gPSOutputArea = { 1, part, scalePercent };
    }
    ~AreaScope() { gPSOutputArea = m_saved; }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;

private:
    PSOutputArea m_saved;
};

OSErr export_document(const std::string& path, OSType fileType, PostScriptForm form, Boolean selectionOnly,
    std::string title)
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
        // The page as it is, whatever the window's zoom: the artwork's box is in page
        // points, and objects written from the zoomed geometry fell outside it.
        const lv::FullSizeDocument fullSize;
        // Declared after fullSize and therefore ended before it; both end before the file is
        // closed, so the global file number is cleared while the file is still open.
        ExportScope scope(refNum, fileType, form, std::move(title));
        written = WriteDocumentAsPostScript(selectionOnly, 0, 100, 100);
        err = gRasterFileError;
    }
    // The file is closed after a failed export as well. A recorded output error is reported first,
    // then ioErr for a writer that returned false without one, then the error from closing.
    const OSErr closed = FSClose(refNum);
    if (err == noErr && !written)
        err = ioErr;
    if (err == noErr)
        err = closed;
    if (err != noErr)
        return err;
    return out.commit();
}

}

OSErr ExportDocumentPostScript(const std::string& path, OSType fileType, PostScriptForm form, Boolean selectionOnly)
{
    return export_document(path, fileType, form, selectionOnly, lv::file_name_of(path));
}

OSErr ExportPageAreaEPS(const std::string& path, const Rect& part, SInt32 scalePercent, const std::string& title)
{
    if (EmptyRect(&part) || scalePercent <= 0)
        return paramErr;
    // Has to live until the export returns, because the header and its box read the area while the
    // document is written.
    AreaScope area(part, scalePercent);
    return export_document(path, FOUR_CHAR_CODE("EPSF"), PostScriptForm::Program, false,
        title.empty() ? lv::file_name_of(path) : title);
}

OSErr WriteDocumentEPS(FSSpec file, Rect part, SInt32 scalePercent, ConstStr255Param title)
{
    // A Pascal string keeps its length in byte 0 and its text from byte 1. A null title becomes an
    // empty one, which ExportPageAreaEPS replaces with the file's name.
    return ExportPageAreaEPS(lv::path_from_spec(file), part, scalePercent,
        title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string());
}
