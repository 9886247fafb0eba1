#include "platform/quartz/CGPDFContext.h"
#include "platform/quartz/Quartz_p.h"

#include <cairo-pdf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace lv;

namespace {

constexpr CGRect kLetter = { { 0, 0 }, { 612, 792 } };

bool is_pdf(CGContextRef c) { return c && c->kind == CGContext::Kind::PDF; }

void finish(CGContext* c)
{
    if (c->closed)
        return;
    if (c->pageOpen)
        CGContextEndPage(c);
    cairo_destroy(c->cr);
    c->cr = nullptr;
    cairo_surface_finish(c->surface);
    c->pdfOk = c->pdfOk && cairo_surface_status(c->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(c->surface);
    c->surface = nullptr;
    c->closed = true;
    // Only a complete file replaces the destination.
    if (c->pdfOk && std::rename(c->tempPath.c_str(), c->finalPath.c_str()) == 0)
        return;
    c->pdfOk = false;
    ::unlink(c->tempPath.c_str());
}

}

namespace lv {

CGContextRef pdf_context_create(const char* path, const CGRect* mediaBox)
{
    if (!path || !*path)
        return nullptr;
    std::filesystem::path dest(path);
    std::filesystem::path folder = dest.has_parent_path() ? dest.parent_path() : std::filesystem::path(".");
    std::string tmpl = (folder / ".pdf-XXXXXX").string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return nullptr;
    ::close(fd);
    CGRect box = mediaBox ? CGRectStandardize(*mediaBox) : kLetter;
    if (CGRectIsEmpty(box))
        box = kLetter;
    cairo_surface_t* surface = cairo_pdf_surface_create(tmpl.c_str(), box.size.width, box.size.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        ::unlink(tmpl.c_str());
        return nullptr;
    }
    CGContextRef c = context_create(CGContext::Kind::PDF, surface, box.size.width, box.size.height);
    c->finalPath = dest.string();
    c->tempPath = tmpl;
    c->mediaBox = box;
    c->onFinish = finish;
    return c;
}

bool pdf_context_close(CGContextRef c)
{
    if (!is_pdf(c))
        return false;
    finish(c);
    return c->pdfOk;
}

}

CGContextRef CGPDFContextCreateWithURL(CFURLRef url, const CGRect* mediaBox, CFDictionaryRef)
{
    std::string path = cfurl_path(url);
    return path.empty() ? nullptr : pdf_context_create(path.c_str(), mediaBox);
}

void CGContextBeginPage(CGContextRef c, const CGRect* mediaBox)
{
    if (!is_pdf(c) || c->closed)
        return;
    if (c->pageOpen)
        CGContextEndPage(c);
    CGRect box = mediaBox ? CGRectStandardize(*mediaBox) : c->mediaBox;
    if (CGRectIsEmpty(box))
        box = c->mediaBox;
    cairo_pdf_surface_set_size(c->surface, box.size.width, box.size.height);
    c->deviceWidth = box.size.width;
    c->deviceHeight = box.size.height;
    // Each page starts with a fresh graphics state; the box's origin is the page's.
    cairo_destroy(c->cr);
    c->cr = cairo_create(c->surface);
    c->gs = GState();
    c->gs.ctm = CGAffineTransformMakeTranslation(-box.origin.x, -box.origin.y);
    c->saved.clear();
    c->path.clear();
    c->pageOpen = true;
}

void CGContextEndPage(CGContextRef c)
{
    if (!is_pdf(c) || !c->pageOpen || c->closed)
        return;
    cairo_show_page(c->cr);
    c->pageOpen = false;
}

void CGPDFContextBeginPage(CGContextRef c, CFDictionaryRef) { CGContextBeginPage(c, nullptr); }
void CGPDFContextEndPage(CGContextRef c) { CGContextEndPage(c); }
void CGPDFContextClose(CGContextRef c)
{
    if (is_pdf(c))
        finish(c);
}
