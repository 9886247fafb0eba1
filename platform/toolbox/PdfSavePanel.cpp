/*
 * Runs a put dialog to its end and turns its reply into one path string, which stays empty when
 * the dialog can't be made or its reply isn't valid.
 */
#include "platform/toolbox/PdfSavePanel.h"

#include "platform/cf/CFString.h"
#include "platform/files/FileSystem.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"

#include <vector>

std::string lv::ask_pdf_save_path(const std::string& suggestedName)
{
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    options.optionFlags |= kNavNoTypePopup;
    options.windowTitle = CFSTR("Save as PDF");
    options.saveFileName = lv::cfstring_create_utf8(suggestedName);
    NavDialogRef dialog = nullptr;
    std::string path;
    if (NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("PDF "), FOUR_CHAR_CODE("ZQLX"), nullptr, nullptr, &dialog)
        == noErr) {
        NavDialogRun(dialog);
        NavReplyRecord reply;
        if (NavDialogGetReply(dialog, &reply) == noErr && reply.validRecord) {
            const std::vector<std::string> folder = lv::file_list_paths(reply.selection);
            const std::string file = lv::cfstring_utf8(reply.saveFileName);
            // The reply holds folder and name apart: "/home/a" and "Report" join to
            // "/home/a/Report", which then gains ".pdf".
            path = folder.empty() ? file : lv::join_path(folder.front(), file);
            if (lv::extension_of(path).empty())
                path += ".pdf";
            NavDisposeReply(&reply);
        }
        NavDialogDispose(dialog);
    }
    // The options hold the name this function created, so it is released on both paths, after the
    // dialog is gone.
    CFRelease(options.saveFileName);
    return path;
}
