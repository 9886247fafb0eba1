// The printers of this machine through CUPS: the destinations and their papers, and the
// sending of a PostScript file to one of them as a job. The CUPS library is loaded by the
// first of these calls; on a computer without it they find no printer.
#pragma once

#include "platform/core/MacErrors.h"

#include <string>
#include <vector>

namespace lv {

struct PrinterDestination {
    std::string name;
    bool isDefault = false;
};

struct PrinterMedia {
    std::string name;        // the CUPS media name, e.g. "na_letter_8.5x11in"
    double width = 0;        // points
    double height = 0;
    std::string displayName; // the name a user reads, e.g. "US Letter"; empty: the media name
    bool isDefault = false;  // the printer's own default paper
};

// A name a user reads for a paper known only by its CUPS media name (a PWG self-describing
// name such as "na_letter_8.5x11in"): "US Letter", "A4", "Envelope #10", else its size.
std::string readable_media_name(const std::string& media, double width, double height);

// Empty when CUPS is not installed, cannot be reached or has no printers.
std::vector<PrinterDestination> printer_destinations();
// The papers the printer offers, each under the name the printer's description gives it
// (else a readable one), its default marked; empty when it cannot be asked.
std::vector<PrinterMedia> printer_media(const std::string& printer);

// Whether the printer (empty: the default one) lists the MIME type among the document
// formats it accepts; false when it cannot be asked.
bool printer_accepts_mime(const std::string& printer, const std::string& mimeType);

struct PrintJobRequest {
    std::string printer;     // empty: the default printer
    std::string file;        // a PostScript file
    std::string title;
    int copies = 1;
    std::string media;       // empty: the printer's default paper
};

// The scheduler asked from now on: a socket path or host name; empty for the one the
// environment and the system configuration name.
void use_print_server(const std::string& server);

// noErr with the job's id, or an error with a message for the user (no printer, CUPS not
// installed or not running, the job refused).
OSErr print_postscript_file(const PrintJobRequest& request, int* jobId, std::string* message);

}
