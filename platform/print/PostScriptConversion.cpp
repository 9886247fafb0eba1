#include "platform/print/PostScriptConversion.h"

#include "platform/core/ImageLimits.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeWrite.h"
#include "platform/print/ChildProcess.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

namespace lv {

namespace {

// A document of the program's own, placed files inside, converted for print or PDF.
constexpr int kConversionTimeLimit = 300;
constexpr std::size_t kConversionMemoryLimit = std::size_t(4) << 30;
// A placed file drawn for the page: the time a user waits for one picture.
constexpr int kPlacingTimeLimit = 60;
constexpr std::size_t kPlacingMemoryLimit = std::size_t(2) << 30;
// Reading a PDF's page boxes, before it is drawn: poppler parses the file and no more.
constexpr int kBoxReadTimeLimit = 10;
constexpr std::size_t kBoxReadMemoryLimit = std::size_t(1) << 30;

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

// The DSC comments that give an EPS its box are in its first lines, or with "(atend)" in
// its trailer: only that much of a file is read, however large it is.
constexpr std::size_t kHeadBytes = 256 * 1024;
constexpr std::size_t kTailBytes = 64 * 1024;

std::string read_range(std::ifstream& in, std::uint64_t from, std::size_t count)
{
    std::string bytes(count, '\0');
    in.clear();
    in.seekg(std::streamoff(from));
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// A box as four numbers (llx lly urx ury) at the start of the text, read in the C locale;
// false when the text holds no four finite numbers there.
struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};
bool read_box(const std::string& text, Box* box)
{
    std::istringstream numbers(text);
    numbers.imbue(std::locale::classic());
    Box b;
    if (!(numbers >> b.llx >> b.lly >> b.urx >> b.ury) || !std::isfinite(b.llx) || !std::isfinite(b.lly)
        || !std::isfinite(b.urx) || !std::isfinite(b.ury))
        return false;
    *box = b;
    return true;
}

// Widens width and height to the box's size.
void widen_to(const Box& b, double* width, double* height)
{
    *width = std::max(*width, std::fabs(b.urx - b.llx));
    *height = std::max(*height, std::fabs(b.ury - b.lly));
}

// The boxes pdfinfo's "-box" printed for its pages ("Page    1 MediaBox:      0.00
// 0.00 612.00 792.00", and so for the crop, bleed, trim and art boxes), by the box's name.
std::vector<std::pair<std::string, Box>> read_page_boxes(const std::string& output)
{
    std::vector<std::pair<std::string, Box>> boxes;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t key = line.find("Box:");
        if (line.rfind("Page", 0) != 0 || key == std::string::npos)
            continue;
        const std::size_t name = line.find_last_of(' ', key);
        Box box;
        if (name != std::string::npos && read_box(line.substr(key + 4), &box))
            boxes.emplace_back(line.substr(name + 1, key + 2 - name), box);
    }
    return boxes;
}

// The boxes of page `page` of a PDF as poppler reads them, by the box's name; none when
// the file cannot be read. poppler reads the file in a process of its own: a damaged or
// hostile PDF can make it fail, or stop at its limits, but never take this program down
// with it. An absolute path starts with "/": a name can never be read as an option.
std::vector<std::pair<std::string, Box>> pdf_page_boxes(const std::string& path, int page)
{
    std::error_code ec;
    if (page < 1 || !std::filesystem::is_regular_file(path, ec))
        return {};
    const std::string number = std::to_string(page);
    const ChildResult run = run_child({ "pdfinfo", "-box", "-f", number, "-l", number,
                                          std::filesystem::absolute(path, ec).string() },
        kBoxReadTimeLimit, {}, ChildLimits { kBoxReadTimeLimit, kBoxReadMemoryLimit });
    if (!run.started || run.timedOut || run.exitCode != 0)
        return {};
    return read_page_boxes(run.output);
}

// A media box as a corner and a size; false when it is empty.
bool media_box_of(const std::vector<std::pair<std::string, Box>>& boxes, double* x, double* y, double* width,
    double* height)
{
    *x = *y = *width = *height = 0;
    for (const auto& [name, b] : boxes)
        if (name == "MediaBox") {
            *x = std::min(b.llx, b.urx);
            *y = std::min(b.lly, b.ury);
            *width = std::fabs(b.urx - b.llx);
            *height = std::fabs(b.ury - b.lly);
            return *width > 0 && *height > 0;
        }
    return false;
}

// The largest box named by a "%%BoundingBox:" or "%%HiResBoundingBox:" line of the text,
// in points; false when no line holds four numbers.
bool largest_box(const std::string& text, double* width, double* height)
{
    bool found = false;
    for (const char* key : { "%%BoundingBox:", "%%HiResBoundingBox:" }) {
        const std::size_t keyLength = std::strlen(key);
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + keyLength)) {
            const std::size_t end = text.find_first_of("\r\n", at);
            Box box;
            if (read_box(text.substr(at + keyLength, end == std::string::npos ? std::string::npos : end - at - keyLength),
                    &box)) {
                widen_to(box, width, height);
                found = true;
            }
        }
    }
    return found;
}

}

bool postscript_box_points(const std::string& path, double* width, double* height)
{
    *width = *height = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::uint64_t size = std::uint64_t(std::max<std::streamoff>(in.tellg(), 0));
    // A DOS EPS holds its PostScript at the offset and length of its binary header.
    std::uint64_t start = 0, length = size;
    const std::string header = read_range(in, 0, 12);
    if (header.size() == 12 && header.compare(0, 4, "\xC5\xD0\xD3\xC6") == 0) {
        auto word = [&](std::size_t i) {
            std::uint64_t v = 0;
            for (int k = 3; k >= 0; --k)
                v = (v << 8) | UInt8(header[i + std::size_t(k)]);
            return v;
        };
        start = std::min(word(4), size);
        length = std::min(word(8), size - start);
    }
    bool found = largest_box(read_range(in, start, std::size_t(std::min<std::uint64_t>(length, kHeadBytes))), width, height);
    if (length > kHeadBytes) {
        const std::uint64_t tail = std::min<std::uint64_t>(length - kHeadBytes, kTailBytes);
        found = largest_box(read_range(in, start + length - tail, std::size_t(tail)), width, height) || found;
    }
    return found;
}

bool postscript_fits_image(double width, double height, int dpi)
{
    const double w = std::ceil(width * dpi / 72), h = std::ceil(height * dpi / 72);
    return w <= double(kMaxImageSide) && h <= double(kMaxImageSide) && w * h <= double(kMaxImagePixels);
}

bool pdf_box_points(const std::string& path, double* width, double* height)
{
    *width = *height = 0;
    // The largest of the first page's boxes is the page Ghostscript can be made to draw.
    const auto boxes = pdf_page_boxes(path, 1);
    for (const auto& [name, box] : boxes)
        widen_to(box, width, height);
    return !boxes.empty();
}

bool pdf_page_media_box(const std::string& path, int page, double* x, double* y, double* width, double* height)
{
    return media_box_of(pdf_page_boxes(path, page), x, y, width, height);
}

namespace {

// Said by the page-size guard below when the job asks a page no image can hold; it ends
// the job then. Anything the job itself prints with these words refuses only its own
// picture.
constexpr const char* kPageTooLargeMarker = "%%[ LettrovanePageTooLarge ]%%";

// Run before a placed PostScript file: its setpagedevice first works out the page in
// pixels (the asked size or the current one, at the asked resolution or the current one)
// and, beyond the image limits, ends the job at once instead of letting Ghostscript draw
// a page of a million points until its time runs out. The EPS box is read beforehand;
// this is for a file that names none and sets its page itself.
std::string page_size_guard()
{
    std::ostringstream ps;
    ps.imbue(std::locale::classic());
    ps << "/setpagedevice {"
          " dup /PageSize known { dup /PageSize get } { currentpagedevice /PageSize get } ifelse aload pop"
          " 2 index /HWResolution known { 2 index /HWResolution get } { currentpagedevice /HWResolution get } ifelse"
          " aload pop"
          " 3 -1 roll mul 72 div abs ceiling 3 1 roll mul 72 div abs ceiling"
          " 2 copy " << kMaxImageSide << " gt exch " << kMaxImageSide << " gt or 3 1 roll mul "
       << kMaxImagePixels << " gt or"
          " { (" << kPageTooLargeMarker << ") = flush quit } if"
          " //setpagedevice } bind def";
    return ps.str();
}

// Runs Ghostscript with the options, writing beside `outPath` and renaming into place;
// `prelude` (when given) is PostScript run before the file.
OSErr run_ghostscript(std::vector<std::string> argv, const std::string& inPath, const std::string& outPath,
    std::string* log, int seconds, std::size_t memory, const std::function<bool()>& cancelled = {},
    const std::string& prelude = {})
{
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::absolute(inPath, ec);
    if (ec || !std::filesystem::is_regular_file(input, ec))
        return fnfErr;
    SafeFileWrite out(outPath);
    if (out.status() != noErr)
        return out.status();
    argv.push_back(output_file_argument(out.temporary_path()));
    if (!prelude.empty()) {
        argv.push_back("-c");
        argv.push_back(prelude);
    }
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
    if (!prelude.empty() && run.output.find(kPageTooLargeMarker) != std::string::npos)
        return kImageTooLargeErr;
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
    // Ghostscript makes a page of the file's box whatever its size, and a box of a million
    // points a side would keep it drawing until its time limit: an image no reader takes
    // afterwards is refused before it starts.
    // A PDF has no such comments: its first page's boxes are read (by poppler), and
    // Ghostscript draws the media box.
    double width = 0, height = 0;
    const bool pdf = read_file_start(psPath, 5) == "%PDF-";
    if ((pdf ? pdf_box_points(psPath, &width, &height) : postscript_box_points(psPath, &width, &height))
        && !postscript_fits_image(width, height, dpi))
        return kImageTooLargeErr;
    std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pngalpha",
        "-dEPSCrop", "-dFirstPage=1", "-dLastPage=1", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        "-r" + std::to_string(dpi) };
    // PostScript with no box can still set a page of any size itself; the guard sees it
    // when it does.
    return run_ghostscript(std::move(argv), psPath, pngPath, log, kPlacingTimeLimit, kPlacingMemoryLimit, cancelled,
        pdf ? std::string() : page_size_guard());
}

OSErr render_pdf_page_to_png(const std::string& pdfPath, const std::string& pngPath, int page, int dpi, double width,
    double height, std::string* log)
{
    if (dpi < 1 || dpi > 2400 || page < 1 || !(width > 0) || !(height > 0))
        return paramErr;
    if (!postscript_fits_image(width, height, dpi))
        return kImageTooLargeErr;
    const std::string number = std::to_string(page);
    std::vector<std::string> argv { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pngalpha",
        "-dFirstPage=" + number, "-dLastPage=" + number, "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
        "-r" + std::to_string(dpi) };
    return run_ghostscript(std::move(argv), pdfPath, pngPath, log, kPlacingTimeLimit, kPlacingMemoryLimit);
}

OSErr read_pdf_facts(const std::string& pdfPath, PDFDocumentFacts* facts, std::string* log)
{
    if (!facts)
        return paramErr;
    *facts = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pdfPath, ec))
        return fnfErr;
    // The first page's boxes come with the document's facts, from the same run: a document
    // opened to draw its first page needs no second one. poppler parses the file within
    // the box read's memory limit. An absolute path starts with "/": a name can never be
    // read as an option.
    const ChildResult run = run_child({ "pdfinfo", "-box", "-f", "1", "-l", "1",
                                          std::filesystem::absolute(pdfPath, ec).string() },
        kConversionTimeLimit, {}, ChildLimits { kConversionTimeLimit, kBoxReadMemoryLimit });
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
    if (!sawPages)
        return ioErr;
    if (facts->pages >= 1) {
        double x = 0, y = 0, width = 0, height = 0;
        if (media_box_of(read_page_boxes(run.output), &x, &y, &width, &height))
            facts->firstPageMediaBox = { x, y, width, height };
    }
    return noErr;
}

}
