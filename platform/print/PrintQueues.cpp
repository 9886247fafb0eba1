/*
 * Lists the printers and papers that CUPS knows, asks whether a printer takes a format, and sends
 * a file as a print job. Calls go through the function table g_cups, which the library loader
 * fills on first use, so cups_loaded() has to succeed before a pointer in the table is used. The
 * queries and the printing then check that a local scheduler's socket exists, and only after that
 * look up a destination. For papers, the sizes and names CUPS reports are joined with the names
 * from the printer's description file, and readable_media_name supplies a name where neither gives
 * one.
 */
#include "platform/print/PrintQueues.h"

#include "platform/files/LoadableLibrary.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace lv {

namespace {

// The CUPS calls, typed from its headers. The library is opened when printers are first
// asked for; start-up never loads it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct CupsCalls {
    // A member is filled only if it also has an entry in the list in cups_library(); without one
    // it stays null, so a new CUPS call has to be added in both places.
    decltype(&::cupsServer) cupsServer;
    decltype(&::cupsGetPPD3) cupsGetPPD3;
    decltype(&::ppdOpenFile) ppdOpenFile;
    decltype(&::ppdFindOption) ppdFindOption;
    decltype(&::ppdPageSize) ppdPageSize;
    decltype(&::pwgMediaForPPD) pwgMediaForPPD;
    decltype(&::ppdClose) ppdClose;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::cupsSetServer) cupsSetServer;
    decltype(&::cupsGetDests2) cupsGetDests2;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest;
    decltype(&::httpClose) httpClose;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
    decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault;
    decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount;
    decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex;
    decltype(&::cupsLocalizeDestMedia) cupsLocalizeDestMedia;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
    decltype(&::cupsCheckDestSupported) cupsCheckDestSupported;
    decltype(&::cupsAddOption) cupsAddOption;
    decltype(&::cupsPrintFile2) cupsPrintFile2;
    decltype(&::cupsFreeOptions) cupsFreeOptions;
} g_cups;
#pragma GCC diagnostic pop

lv::LoadableLibrary& cups_library()
{
    // The static is built once, on the first call, and refers to a heap object that is not
    // deleted, so no destructor at program exit can take the library away from code still using
    // it.
    static lv::LoadableLibrary& library = *new lv::LoadableLibrary("cups", LV_SONAME_cups,
        { LV_LIBRARY_ENTRY(g_cups, cupsServer), LV_LIBRARY_ENTRY(g_cups, cupsGetPPD3), LV_LIBRARY_ENTRY(g_cups, ppdOpenFile),
            LV_LIBRARY_ENTRY(g_cups, ppdFindOption), LV_LIBRARY_ENTRY(g_cups, ppdPageSize), LV_LIBRARY_ENTRY(g_cups, pwgMediaForPPD),
            LV_LIBRARY_ENTRY(g_cups, ppdClose), LV_LIBRARY_ENTRY(g_cups, cupsLastErrorString), LV_LIBRARY_ENTRY(g_cups, cupsSetServer),
            LV_LIBRARY_ENTRY(g_cups, cupsGetDests2), LV_LIBRARY_ENTRY(g_cups, cupsFreeDests), LV_LIBRARY_ENTRY(g_cups, httpConnect2),
            LV_LIBRARY_ENTRY(g_cups, ippPort), LV_LIBRARY_ENTRY(g_cups, cupsEncryption), LV_LIBRARY_ENTRY(g_cups, cupsGetNamedDest),
            LV_LIBRARY_ENTRY(g_cups, httpClose), LV_LIBRARY_ENTRY(g_cups, cupsCopyDestInfo), LV_LIBRARY_ENTRY(g_cups, cupsGetDestMediaDefault),
            LV_LIBRARY_ENTRY(g_cups, cupsGetDestMediaCount), LV_LIBRARY_ENTRY(g_cups, cupsGetDestMediaByIndex), LV_LIBRARY_ENTRY(g_cups, cupsLocalizeDestMedia),
            LV_LIBRARY_ENTRY(g_cups, cupsFreeDestInfo), LV_LIBRARY_ENTRY(g_cups, cupsCheckDestSupported), LV_LIBRARY_ENTRY(g_cups, cupsAddOption),
            LV_LIBRARY_ENTRY(g_cups, cupsPrintFile2), LV_LIBRARY_ENTRY(g_cups, cupsFreeOptions) });
    return library;
}

// This has to be tested before scheduler_reachable(), which already calls through g_cups; hence
// the order of the two tests in the functions below.
bool cups_loaded() { return cups_library().available(); }

// CUPS gives media sizes in hundredths of a millimetre, 2540 to the inch: an A4 width of 21000
// becomes 21000 * 72 / 2540 = 595.28 points.
constexpr double kPointsPerHundredthMM = 72.0 / 2540.0;

// A local scheduler is reached through its socket: without one, asking CUPS only waits
// for its time-outs.
bool scheduler_reachable()
{
    // cupsServer() gives either a host name or, with a leading slash, the path of a local socket.
    // A host counts as reachable without being contacted, so an absent one shows only in the calls
    // that follow.
    const char* server = g_cups.cupsServer();
    if (!server || server[0] != '/')
        return true;
    // Only the existence of the socket is tested: one left behind by a stopped scheduler passes
    // here, and the later CUPS calls then fail by themselves.
    return ::access(server, F_OK) == 0;
}

// CUPS names a size without margins "<name>_borderless"; the queue knows the paper by its
// own name, and a paper offered both ways is one paper to the user.
std::string plain_media_name(const char* media)
{
    // A null name becomes an empty one, since a std::string must not be built from a null pointer.
    std::string name = media ? media : "";
    static const std::string kBorderless = "_borderless";
    // "iso_a4_210x297mm_borderless" becomes "iso_a4_210x297mm". The name must be longer than the
    // suffix, so stripping cannot leave it empty.
    if (name.size() > kBorderless.size() && name.compare(name.size() - kBorderless.size(), kBorderless.size(), kBorderless) == 0)
        name.erase(name.size() - kBorderless.size());
    return name;
}

// The papers of the printer's description file, under the names its maker gave them;
// empty for a printer without one.
std::vector<PrinterMedia> ppd_papers(http_t* http, const std::string& printer)
{
    // Fetches the description into a temporary file, reads the choices of its page size option and
    // removes the file again, whether or not it could be parsed.
    std::vector<PrinterMedia> out;
    if (printer.empty())
        return out;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // An empty file name asks CUPS to create a temporary file and write its name here; a
    // modification time of 0 makes it fetch the description whatever its age.
    char file[1024] = "";
    time_t modified = 0;
    if (g_cups.cupsGetPPD3(http, printer.c_str(), &modified, file, sizeof file) != HTTP_STATUS_OK)
        return out;
    if (ppd_file_t* ppd = g_cups.ppdOpenFile(file)) {
        if (ppd_option_t* option = g_cups.ppdFindOption(ppd, "PageSize")) {
            for (int i = 0; i < option->num_choices; ++i) {
                const ppd_choice_t& choice = option->choices[i];
                const ppd_size_t* size = g_cups.ppdPageSize(ppd, choice.choice);
                // A choice without a size cannot be matched by size, and one without a text has no
                // name to offer.
                if (!size || !choice.text[0])
                    continue;
                // Translates the description file's own keyword to the standard one, "Letter" to
                // "na_letter_8.5x11in", so that described_name can match it with what the
                // destination reports. A keyword without a counterpart is kept as it is, and such
                // a paper can still be matched by its size.
                const pwg_media_t* pwg = g_cups.pwgMediaForPPD(choice.choice);
                out.push_back({ pwg && pwg->pwg ? pwg->pwg : choice.choice, size->width, size->length, choice.text });
            }
        }
        g_cups.ppdClose(ppd);
    }
#pragma GCC diagnostic pop
    ::unlink(file);
    return out;
}

// The described name of a paper: the one described under its own name, else the first
// of the same size.
std::string described_name(const std::vector<PrinterMedia>& described, const PrinterMedia& paper)
{
    // The names are searched to the end before sizes are compared, so an exact name wins over a
    // paper of equal size that stands earlier in the list.
    for (const PrinterMedia& d : described)
        if (d.name == paper.name)
            return d.displayName;
    // Description files often round to whole points: A4 as 595 x 842 has to match 595.28 x 841.89.
    // The tolerance of 1.5 points, about half a millimetre, allows for this and still keeps A4
    // apart from Letter at 612 x 792. Width and height are not exchanged.
    for (const PrinterMedia& d : described)
        if (std::abs(d.width - paper.width) < 1.5 && std::abs(d.height - paper.height) < 1.5)
            return d.displayName;
    return {};
}

std::string last_cups_error()
{
    // The text belongs to the latest CUPS request, so it has to be read before another one is
    // made.
    const char* text = g_cups.cupsLastErrorString();
    return text && *text ? text : "the printing system did not answer";
}

}

// Tries the table of well-known names first, then a name made from the middle part of the keyword,
// and last the size, so the result is not empty even for a malformed keyword.
std::string readable_media_name(const std::string& media, double width, double height)
{
    // Class, name and size: "na_letter_8.5x11in", "iso_a4_210x297mm", "custom_8x12in_8x12in".
    const std::size_t first = media.find('_');
    // In "na_letter_8.5x11in" the underscores are at 2 and 9, which gives the prefix "na" and the
    // part "letter". With fewer than two underscores the part stays empty and the size is used in
    // the end.
    const std::size_t last = media.rfind('_');
    const std::string prefix = first == std::string::npos ? std::string() : media.substr(0, first);
    std::string part = first == std::string::npos || last <= first ? std::string() : media.substr(first + 1, last - first - 1);
    static const std::pair<const char*, const char*> kKnown[] = { { "na_letter", "US Letter" },
        { "na_legal", "US Legal" }, { "na_ledger", "Tabloid" }, { "na_number-10", "Envelope #10" },
        { "na_monarch", "Envelope Monarch" }, { "na_invoice", "Statement" }, { "iso_dl", "Envelope DL" },
        { "na_index-3x5", "Index Card 3 x 5" }, { "na_index-4x6", "Index Card 4 x 6" } };
    for (const auto& [key, name] : kKnown)
        if (prefix + "_" + part == key)
            return name;
    // Custom papers and parts made only of digits, dots and "x" say no more than the size does, so
    // they go on to the size text below.
    if (!part.empty() && prefix != "custom" && part.find_first_not_of("0123456789.x") != std::string::npos) {
        // These classes use short codes that read best in capitals: "iso_a4" gives "A4". JIS keeps
        // its prefix because its B sizes differ from the ISO ones of the same letter and number.
        if (prefix == "iso" || prefix == "jis" || prefix == "jpn" || prefix == "prc" || prefix == "roc") {
            std::string upper;
            for (char c : part)
                upper += c == '-' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
            return prefix == "iso" ? upper : (prefix == "jis" ? "JIS " : std::string()) + upper;
        }
        // "govt-letter" -> "Govt Letter"
        std::string words;
        bool start = true;
        for (char c : part) {
            if (c == '-') {
                words += ' ';
                start = true;
            } else {
                words += start ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                start = false;
            }
        }
        return words;
    }
    // Only a size: in the unit the name gives it in.
    const bool inches = media.size() >= 2 && media.compare(media.size() - 2, 2, "in") == 0;
    // Inches are rounded to two decimals and millimetres to whole ones, and %g drops trailing
    // zeros: 612 points give 8.5, and 297 points are 4.125 inches, shown as 4.13.
    char text[64];
    if (inches)
        std::snprintf(text, sizeof text, "%g x %g in", std::round(width / 72 * 100) / 100, std::round(height / 72 * 100) / 100);
    else
        std::snprintf(text, sizeof text, "%g x %g mm", std::round(width / 72 * 25.4), std::round(height / 72 * 25.4));
    return text;
}

void use_print_server(const std::string& server)
{
    // A null server puts CUPS back to its own choice. CUPS keeps this setting for each thread, so
    // it has to be made on the thread that makes the later calls. Without the library nothing is
    // remembered.
    if (cups_loaded())
        g_cups.cupsSetServer(server.empty() ? nullptr : server.c_str());
}

std::vector<PrinterDestination> printer_destinations()
{
    std::vector<PrinterDestination> out;
    if (!cups_loaded() || !scheduler_reachable())
        return out;
    cups_dest_t* dests = nullptr;
    const int count = g_cups.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i)
        out.push_back({ dests[i].name ? dests[i].name : "", dests[i].is_default != 0 });
    // The names were copied into strings above, so the list can be freed here; CUPS needs the same
    // count it returned.
    g_cups.cupsFreeDests(count, dests);
    return out;
}

// Reads the description file's papers first, then goes through the media the destination reports
// and gives each a name from the best source that has one. Connection, destination and destination
// info are released in the reverse order of their creation.
std::vector<PrinterMedia> printer_media(const std::string& printer)
{
    std::vector<PrinterMedia> out;
    if (!cups_loaded() || !scheduler_reachable())
        return out;
    // A connection of our own: the scheduler's localisations are only fetched through one.
    http_t* http = g_cups.httpConnect2(g_cups.cupsServer(), g_cups.ippPort(), nullptr, AF_UNSPEC, g_cups.cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return out;
    // A null name asks for the default printer.
    cups_dest_t* dest = g_cups.cupsGetNamedDest(http, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (!dest) {
        g_cups.httpClose(http);
        return out;
    }
    // The name of the destination found is passed, not the argument, so that an empty argument
    // still reaches the default printer's description.
    const std::vector<PrinterMedia> described = ppd_papers(http, dest->name ? dest->name : "");
    if (cups_dinfo_t* info = g_cups.cupsCopyDestInfo(http, dest)) {
        std::string fallback;
        cups_size_t size {};
        // The default's name is stripped like those in the loop; otherwise a borderless default
        // would match no paper below. If CUPS cannot tell the default, the fallback stays empty.
        if (g_cups.cupsGetDestMediaDefault(http, dest, info, 0, &size))
            fallback = plain_media_name(size.media);
        const int count = g_cups.cupsGetDestMediaCount(http, dest, info, 0);
        for (int i = 0; i < count; ++i) {
            if (!g_cups.cupsGetDestMediaByIndex(http, dest, info, i, 0, &size))
                continue;
            PrinterMedia paper { plain_media_name(size.media), size.width * kPointsPerHundredthMM,
                size.length * kPointsPerHundredthMM, {} };
            // Once the suffix is gone, the bordered and borderless forms share a name; the first
            // one reported is kept.
            if (std::any_of(out.begin(), out.end(), [&](const PrinterMedia& m) { return m.name == paper.name; }))
                continue;
            // The maker's name comes first, then the CUPS localisation, then a name made from the
            // keyword.
            paper.displayName = described_name(described, paper);
            if (paper.displayName.empty()) {
                const char* shown = g_cups.cupsLocalizeDestMedia(http, dest, info, 0, &size);
                // A localisation that only repeats the keyword is no name for a user.
                if (shown && *shown && paper.name != shown && size.media != std::string(shown))
                    paper.displayName = shown;
            }
            if (paper.displayName.empty())
                paper.displayName = readable_media_name(paper.name, paper.width, paper.height);
            paper.isDefault = paper.name == fallback;
            out.push_back(std::move(paper));
        }
        g_cups.cupsFreeDestInfo(info);
    }
    g_cups.cupsFreeDests(1, dest);
    g_cups.httpClose(http);
    return out;
}

bool printer_accepts_mime(const std::string& printer, const std::string& mimeType)
{
    if (mimeType.empty() || !cups_loaded() || !scheduler_reachable())
        return false;
    // Unlike printer_media, this uses the default CUPS connection, so there is none to close
    // afterwards.
    cups_dest_t* dest = g_cups.cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (!dest)
        return false;
    bool accepted = false;
    if (cups_dinfo_t* info = g_cups.cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        accepted = g_cups.cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, "document-format", mimeType.c_str()) != 0;
        g_cups.cupsFreeDestInfo(info);
    }
    g_cups.cupsFreeDests(1, dest);
    return accepted;
}

// Checks library, scheduler and destination in turn, each with a message of its own. These three
// failures give fnfErr, while a job that CUPS did not take gives ioErr. Both jobId and message may
// be null.
OSErr print_postscript_file(const PrintJobRequest& request, int* jobId, std::string* message)
{
    // Cleared before the first check, so an error leaves 0 and not an id from an earlier job.
    if (jobId)
        *jobId = 0;
    if (!cups_loaded()) {
        if (message)
            *message = "The printing system (CUPS) is not installed on this computer: no printer can be used ("
                + cups_library().error() + ").";
        return fnfErr;
    }
    if (!scheduler_reachable()) {
        if (message)
            *message = "The printing system (CUPS) is not running on this computer: no printer can be used.";
        return fnfErr;
    }
    cups_dest_t* dest = g_cups.cupsGetNamedDest(CUPS_HTTP_DEFAULT, request.printer.empty() ? nullptr : request.printer.c_str(),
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
    // Keeps the count within 1 to 999: 0 or a negative number prints one copy, 5000 prints 999.
    const int copies = std::clamp(request.copies, 1, 999);
    // Adding an option may move the array and returns the new count, so both variables have to be
    // carried from call to call.
    count = g_cups.cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
    if (!request.media.empty())
        count = g_cups.cupsAddOption("media", request.media.c_str(), count, &options);
    // Copied because the destination is freed before the error message that names the printer is
    // built.
    const std::string name = dest->name ? dest->name : "";
    const int id = g_cups.cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), request.file.c_str(), request.title.c_str(), count,
        options);
    // Freed before the id is looked at, so success and failure share one clean-up; neither call
    // makes a request that would replace the error text.
    g_cups.cupsFreeOptions(count, options);
    g_cups.cupsFreeDests(1, dest);
    // CUPS numbers its jobs from 1 and returns 0 when it could not create one.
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
