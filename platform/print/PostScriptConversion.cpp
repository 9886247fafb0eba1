#include "platform/print/PostScriptConversion.h"

#include "platform/files/SafeWrite.h"
#include "platform/print/ChildProcess.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace lv {

namespace {

constexpr int kConversionTimeLimit = 300;

// Ghostscript reads "%d" in an output file name as a page number: a literal "%" is doubled.
std::string output_file_argument(const std::string& path)
{
    std::string escaped;
    for (char c : path) {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return "-sOutputFile=" + escaped;
}

}

namespace {

// Runs Ghostscript with the options, writing beside `outPath` and renaming into place.
OSErr run_ghostscript(std::vector<std::string> argv, const std::string& inPath, const std::string& outPath,
    std::string* log)
{
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::absolute(inPath, ec);
    if (ec || !std::filesystem::is_regular_file(input, ec))
        return fnfErr;
    SafeFileWrite out(outPath);
    if (out.status() != noErr)
        return out.status();
    argv.push_back(output_file_argument(out.temporary_path()));
    // The input after "-f": a name can never be read as an option.
    argv.push_back("-f");
    argv.push_back(input.string());
    const ChildResult run = run_child(argv, kConversionTimeLimit);
    if (log)
        *log = run.output;
    if (!run.started)
        return fnfErr;
    if (run.timedOut || run.exitCode != 0)
        return ioErr;
    if (std::filesystem::file_size(out.temporary_path(), ec) == 0 || ec)
        return ioErr;
    return out.commit();
}

}

OSErr convert_postscript_to_pdf(const std::string& psPath, const std::string& pdfPath, PDFPageSize page,
    std::string* log)
{
    // The page's raster (lighting, soft shadows) keeps its pixels as the program drew
    // them: no JPEG recompression that shifts colours and blurs edges, no downsampling.
    std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pdfwrite",
        "-dAutoFilterColorImages=false", "-sColorImageFilter=FlateEncode", "-dDownsampleColorImages=false",
        "-dAutoFilterGrayImages=false", "-sGrayImageFilter=FlateEncode", "-dDownsampleGrayImages=false" };
    if (page.width > 0 && page.height > 0) {
        argv.push_back("-dDEVICEWIDTHPOINTS=" + std::to_string(std::lround(page.width)));
        argv.push_back("-dDEVICEHEIGHTPOINTS=" + std::to_string(std::lround(page.height)));
        argv.push_back("-dFIXEDMEDIA");
    }
    return run_ghostscript(std::move(argv), psPath, pdfPath, log);
}

OSErr render_postscript_to_png(const std::string& psPath, const std::string& pngPath, int dpi, std::string* log)
{
    if (dpi < 1 || dpi > 2400)
        return paramErr;
    std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pngalpha",
        "-dEPSCrop", "-dFirstPage=1", "-dLastPage=1", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        "-r" + std::to_string(dpi) };
    return run_ghostscript(std::move(argv), psPath, pngPath, log);
}

OSErr read_pdf_facts(const std::string& pdfPath, PDFDocumentFacts* facts, std::string* log)
{
    if (!facts)
        return paramErr;
    *facts = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pdfPath, ec))
        return fnfErr;
    // An absolute path starts with "/": a name can never be read as an option.
    const ChildResult run = run_child({ "pdfinfo", std::filesystem::absolute(pdfPath, ec).string() }, kConversionTimeLimit);
    if (log)
        *log = run.output;
    if (!run.started)
        return fnfErr;
    if (run.output.find("Incorrect password") != std::string::npos) {
        facts->locked = facts->encrypted = true;
        facts->allowsPrinting = facts->allowsCopying = false;
        return noErr;
    }
    if (run.timedOut || run.exitCode != 0)
        return ioErr;
    std::istringstream lines(run.output);
    std::string line;
    bool sawPages = false;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) == 0) {
            facts->pages = std::atoi(line.c_str() + 6);
            sawPages = true;
        } else if (line.rfind("Encrypted:", 0) == 0) {
            facts->encrypted = line.find("yes") != std::string::npos;
            facts->allowsPrinting = line.find("print:no") == std::string::npos;
            facts->allowsCopying = line.find("copy:no") == std::string::npos;
        }
    }
    return sawPages ? noErr : ioErr;
}

}
