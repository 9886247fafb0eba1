#include "platform/print/PostScriptConversion.h"

#include "platform/files/SafeWrite.h"
#include "platform/print/ChildProcess.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace lv {

namespace {

// A document of the program's own, placed files inside, converted for print or PDF.
constexpr int kConversionTimeLimit = 300;
constexpr std::size_t kConversionMemoryLimit = std::size_t(4) << 30;
// A placed file drawn for the page: the time a user waits for one picture.
constexpr int kPlacingTimeLimit = 60;
constexpr std::size_t kPlacingMemoryLimit = std::size_t(2) << 30;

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

// A new empty 0700 folder for one run of an outside program, beside the system's
// temporary files and never inside the program's own temporary folder; "" on failure.
std::string private_scratch_folder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/lv-gs-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}

namespace {

// Runs Ghostscript with the options, writing beside `outPath` and renaming into place.
OSErr run_ghostscript(std::vector<std::string> argv, const std::string& inPath, const std::string& outPath,
    std::string* log, int seconds, std::size_t memory, const std::function<bool()>& cancelled = {})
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
    // Under -dSAFER Ghostscript still lets a job read, write, rename, delete and list
    // anything beneath its temporary folder. It gets an empty one of its own, so that a
    // placed file never reaches the working copies, undo snapshots and lock kept in ours.
    const std::string scratch = private_scratch_folder();
    if (scratch.empty())
        return ioErr;
    const ChildResult run = run_child(argv, seconds, { "TMPDIR=" + scratch, "TEMP=" + scratch, "TMP=" + scratch },
        ChildLimits { seconds, memory }, cancelled);
    std::filesystem::remove_all(scratch, ec);
    if (log)
        *log = run.output;
    if (run.cancelled)
        return userCanceledErr;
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
    return run_ghostscript(std::move(argv), psPath, pdfPath, log, kConversionTimeLimit, kConversionMemoryLimit);
}

OSErr render_postscript_to_png(const std::string& psPath, const std::string& pngPath, int dpi, std::string* log,
    const std::function<bool()>& cancelled)
{
    if (dpi < 1 || dpi > 2400)
        return paramErr;
    std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pngalpha",
        "-dEPSCrop", "-dFirstPage=1", "-dLastPage=1", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        "-r" + std::to_string(dpi) };
    return run_ghostscript(std::move(argv), psPath, pngPath, log, kPlacingTimeLimit, kPlacingMemoryLimit, cancelled);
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
