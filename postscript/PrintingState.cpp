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
#include "platform/files/Files.h"
#include "shell/UniqueTempFile.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct PrintSession {
    std::string spool;    // the spool file's path
    std::streamoff spooled = 0;
    OSStatus error = noErr;
    std::string printer, title, media;
    int copies = 1;
};

struct Sessions {
    std::map<UInt32, PrintSession> open;
    UInt32 next = 1;
    lv::PrintSender sender;
    std::string message;
};

Sessions& sessions()
{
    static Sessions s;
    return s;
}

PrintSession* find_session(UInt32 session)
{
    auto& open = sessions().open;
    auto it = open.find(session);
    return it == open.end() ? nullptr : &it->second;
}

OSErr send(const lv::PrintJobRequest& request)
{
    Sessions& s = sessions();
    s.message.clear();
    if (s.sender)
        return s.sender(request, &s.message);
    int job = 0;
    return lv::print_postscript_file(request, &job, &s.message);
}

}

OSStatus PMCreateSession(UInt32* session)
{
    if (!session)
        return paramErr;
    *session = 0;
    FSSpec spool {};
    if (OSErr err = CreateUniqueTempFile(&spool, lv::fourcc("PRNT"), lv::fourcc("ZQLR"), lv::fourcc("TEXT")))
        return err;
    Sessions& s = sessions();
    while (s.next == 0 || s.open.count(s.next))
        ++s.next;
    const UInt32 id = s.next++;
    s.open[id].spool = lv::path_from_spec(spool);
    *session = id;
    return noErr;
}

OSStatus PMRelease(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p)
        return paramErr;
    std::remove(p->spool.c_str());
    sessions().open.erase(session);
    if (gPrintSession == session)
        gPrintSession = 0;
    return noErr;
}

OSStatus PMSessionError(UInt32 session)
{
    const PrintSession* p = find_session(session);
    return p ? p->error : kPMInvalidSession;
}

OSStatus PMSessionSetJob(UInt32 session, const std::string& printer, const std::string& title, int copies,
    const std::string& media)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    if (copies < 1 || copies > 9999)
        return paramErr;
    p->printer = printer;
    p->title = title;
    p->copies = copies;
    p->media = media;
    return noErr;
}

OSStatus PMSessionPostScriptHandle(UInt32 session, Handle postScript)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    if (!postScript)
        return paramErr;
    if (p->error != noErr)
        return p->error;
    const Size size = GetHandleSize(postScript);
    std::ofstream out(p->spool, std::ios::binary | std::ios::app);
    if (out && size > 0)
        out.write(*postScript, std::streamsize(size));
    out.flush();
    if (!out) {
        // A spool missing a piece would print a damaged page: the session fails instead.
        p->error = ioErr;
        return p->error;
    }
    p->spooled += size;
    return noErr;
}

OSStatus PMPrinterPrintWithFile(UInt32 session, const std::string& file, const std::string& title)
{
    const PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    return send({ p->printer, file, title.empty() ? p->title : title, p->copies, p->media });
}

OSStatus PMSessionEndDocumentNoDialog(UInt32 session)
{
    PrintSession* p = find_session(session);
    if (!p)
        return kPMInvalidSession;
    OSStatus err = p->error;
    if (err == noErr && p->spooled > 0)
        err = PMPrinterPrintWithFile(session, p->spool);
    // The next document of the session starts from an empty spool.
    std::ofstream(p->spool, std::ios::binary | std::ios::trunc);
    p->spooled = 0;
    p->error = noErr;
    return err;
}

void lv::set_print_sender(PrintSender sender) { sessions().sender = std::move(sender); }

const std::string& lv::last_print_send_message() { return sessions().message; }

std::string lv::print_session_postscript(UInt32 session)
{
    const PrintSession* p = find_session(session);
    if (!p)
        return {};
    std::ifstream in(p->spool, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int lv::open_print_sessions() { return int(sessions().open.size()); }

void lv::reset_printing_state()
{
    lv::reset_output_state();
    Sessions& s = sessions();
    for (auto& [id, session] : s.open)
        std::remove(session.spool.c_str());
    s.open.clear();
    s.next = 1;
    s.sender = nullptr;
    s.message.clear();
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
