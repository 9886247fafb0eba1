/*
 * Opens a PDF by having its page count and first box read by helper functions, and draws a page by
 * rendering it to a temporary PNG and painting that as an image. A document keeps only the path
 * and the boxes, not the file's contents, so moving or changing the file affects later draws.
 * Pages belong to their document and point back to it, so a page pointer holds good only while a
 * reference to the document is held.
 */
#include "platform/quartz/CGPDFDocument.h"

#include "platform/print/PostScriptConversion.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

struct CGPDFPage {
    // A plain back pointer that holds no reference: a counted one would let the pages keep their
    // own document alive.
    CGPDFDocument* document = nullptr;
    int number = 0;
    bool boxRead = false;
    CGRect mediaBox = CGRectNull;
};

struct CGPDFDocument {
    std::atomic<int> references { 1 };
    std::string path;
    std::vector<std::unique_ptr<CGPDFPage>> pages;
};

namespace {

std::string url_path(CFURLRef url)
{
    if (!url)
        return {};
    std::vector<UInt8> buffer(4096);
    if (!CFURLGetFileSystemRepresentation(url, true, buffer.data(), CFIndex(buffer.size())))
        return {};
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

bool starts_as_pdf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[5] {};
    return in.read(head, 5) && std::string(head, 5) == "%PDF-";
}

// A new empty file for Ghostscript's image, in the temporary folder; "" on failure.
std::string new_temporary_png()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::string("/tmp") : folder.string()) + "/lv-pdfpage-XXXXXX.png";
    // The 4 is the length of the ".png" suffix after the pattern. mkstemps writes the chosen name
    // into the string and creates the file in the same step.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

}

CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url)
{
    const std::string path = url_path(url);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || !starts_as_pdf(path))
        return nullptr;
    lv::PDFDocumentFacts facts;
    // A locked file counts as unreadable, but one with no pages still gives a document, with a
    // page count of 0.
    if (lv::read_pdf_facts(path, &facts) != noErr || facts.locked || facts.pages < 0)
        return nullptr;
    auto* document = new CGPDFDocument;
    document->path = path;
    for (int n = 1; n <= facts.pages; ++n)
        document->pages.push_back(std::make_unique<CGPDFPage>(CGPDFPage { document, n }));
    // The first page's box came with the facts: the page most documents are opened for is
    // drawn without reading the file again.
    const auto& box = facts.firstPageMediaBox;
    if (!document->pages.empty() && box.width > 0 && box.height > 0) {
        document->pages.front()->boxRead = true;
        document->pages.front()->mediaBox = CGRectMake(box.x, box.y, box.width, box.height);
    }
    return document;
}

CGPDFDocumentRef CGPDFDocumentRetain(CGPDFDocumentRef document)
{
    if (document)
        ++document->references;
    return document;
}

void CGPDFDocumentRelease(CGPDFDocumentRef document)
{
    if (document && --document->references == 0)
        delete document;
}

size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document) { return document ? document->pages.size() : 0; }

CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber)
{
    if (!document || pageNumber < 1 || pageNumber > document->pages.size())
        return nullptr;
    return document->pages[pageNumber - 1].get();
}

CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox)
{
    if (!page || !page->document)
        return CGRectNull;
    if (!page->boxRead) {
        // Set before the read, so a page whose box cannot be read keeps CGRectNull and is not
        // tried again at every call.
        page->boxRead = true;
        double x = 0, y = 0, w = 0, h = 0;
        if (lv::pdf_page_media_box(page->document->path, page->number, &x, &y, &w, &h))
            page->mediaBox = CGRectMake(x, y, w, h);
    }
    return page->mediaBox;
}

void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef page)
{
    if (!c || !page)
        return;
    const CGRect box = CGPDFPageGetBoxRect(page, kCGPDFMediaBox);
    if (CGRectIsNull(box) || CGRectIsEmpty(box))
        return;
    // The page is made at as many pixels as it covers on the device: a user-space unit
    // (a point of the page) takes the transform's scale in device pixels.
    const CGAffineTransform m = CGContextGetUserSpaceToDeviceSpaceTransform(c);
    // The root of the determinant is the geometric mean of the two axis scales and ignores
    // rotation and flips: scales of 2 and 8 give 4.
    const double scale = std::sqrt(std::fabs(double(m.a) * m.d - double(m.b) * m.c));
    if (!std::isfinite(scale) || scale <= 0)
        return;
    // At scale 2 the page is rendered at 144 dots per inch; the clamp bounds the resolution asked
    // for at extreme zooms.
    const int dpi = int(std::clamp(std::lround(72 * scale), 1L, 2400L));
    const std::string png = new_temporary_png();
    if (png.empty())
        return;
    // The box read for the page is the one Ghostscript draws: it is not read again.
    if (lv::render_pdf_page_to_png(page->document->path, png, page->number, dpi, box.size.width, box.size.height)
        == noErr) {
        if (CGDataProviderRef provider = CGDataProviderCreateWithFilename(png.c_str())) {
            if (CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, true, kCGRenderingIntentDefault)) {
                // The image is stretched over the box whatever its pixel size, so rounding the
                // resolution does not change the page's size in user space.
                CGContextDrawImage(c, box, image);
                CGImageRelease(image);
            }
            CGDataProviderRelease(provider);
        }
    }
    // Reached whether or not the rendering worked, so the temporary file does not stay behind.
    std::error_code ec;
    std::filesystem::remove(png, ec);
}
