#include "platform/print/PrintQueues.h"

#include <cups/cups.h>

#include <algorithm>
#include <unistd.h>

namespace lv {

namespace {

constexpr double kPointsPerHundredthMM = 72.0 / 2540.0;

// A local scheduler is reached through its socket: without one, asking CUPS only waits
// for its time-outs.
bool scheduler_reachable()
{
    const char* server = cupsServer();
    if (!server || server[0] != '/')
        return true;
    return ::access(server, F_OK) == 0;
}

std::string last_cups_error()
{
    const char* text = cupsLastErrorString();
    return text && *text ? text : "the printing system did not answer";
}

}

void use_print_server(const std::string& server) { cupsSetServer(server.empty() ? nullptr : server.c_str()); }

std::vector<PrinterDestination> printer_destinations()
{
    std::vector<PrinterDestination> out;
    if (!scheduler_reachable())
        return out;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i)
        out.push_back({ dests[i].name ? dests[i].name : "", dests[i].is_default != 0 });
    cupsFreeDests(count, dests);
    return out;
}

std::vector<PrinterMedia> printer_media(const std::string& printer)
{
    std::vector<PrinterMedia> out;
    if (!scheduler_reachable())
        return out;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (!dest)
        return out;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, 0);
        for (int i = 0; i < count; ++i) {
            cups_size_t size {};
            if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, 0, &size)) {
                const char* shown = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, 0, &size);
                out.push_back({ size.media, size.width * kPointsPerHundredthMM, size.length * kPointsPerHundredthMM,
                    shown ? shown : "" });
            }
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return out;
}

bool printer_accepts_mime(const std::string& printer, const std::string& mimeType)
{
    if (mimeType.empty() || !scheduler_reachable())
        return false;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (!dest)
        return false;
    bool accepted = false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        accepted = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format", mimeType.c_str()) != 0;
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return accepted;
}

OSErr print_postscript_file(const PrintJobRequest& request, int* jobId, std::string* message)
{
    if (jobId)
        *jobId = 0;
    if (!scheduler_reachable()) {
        if (message)
            *message = "The printing system (CUPS) is not running on this computer: no printer can be used.";
        return fnfErr;
    }
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, request.printer.empty() ? nullptr : request.printer.c_str(),
        nullptr);
    if (!dest) {
        if (message)
            *message = request.printer.empty() ? "No printer is set up on this computer (" + last_cups_error() + ")."
                                               : "The printer \"" + request.printer + "\" cannot be found ("
                    + last_cups_error() + ").";
        return fnfErr;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    const int copies = std::clamp(request.copies, 1, 999);
    count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
    if (!request.media.empty())
        count = cupsAddOption("media", request.media.c_str(), count, &options);
    const std::string name = dest->name ? dest->name : "";
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), request.file.c_str(), request.title.c_str(), count,
        options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    if (id <= 0) {
        if (message)
            *message = "The print job could not be sent to \"" + name + "\" (" + last_cups_error() + ").";
        return ioErr;
    }
    if (jobId)
        *jobId = id;
    return noErr;
}

}
