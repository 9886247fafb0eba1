/*
 * Writes pages through a Cairo PDF surface into a temporary file, which is committed over the
 * destination only when the context finishes without error. Creation opens the file and the
 * surface, each page then gets a new cairo_t on that one surface, and finish() takes everything
 * down once. After that the closed flag makes the page calls and a second finish() return at once.
 */
#include "platform/quartz/CGPDFContext.h"
#include "platform/quartz/Quartz_p.h"

#include <cairo-pdf.h>

using namespace lv;

namespace {

constexpr CGRect kLetter = { { 0, 0 }, { 612, 792 } };

bool is_pdf(CGContextRef c) { return c && c->kind == CGContext::Kind::PDF; }

void finish(CGContext* c)
{
    if (c->closed)
        return;
    // The open page has to end while cr still exists, since CGContextEndPage shows the page
    // through it and does nothing once closed is set.
    if (c->pageOpen)
        CGContextEndPage(c);
    cairo_destroy(c->cr);
    c->cr = nullptr;
    cairo_surface_finish(c->surface);
    // The status is read after finishing the surface, which writes out the rest of the file, and
    // before destroying it.
    c->pdfOk = c->pdfOk && cairo_surface_status(c->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(c->surface);
    c->surface = nullptr;
    c->closed = true;
    // Only a complete file replaces the destination; otherwise the temporary goes.
    if (c->pdfOk)
        c->pdfOk = c->pdfFile->commit() == noErr;
    c->pdfFile.reset();
}

}

namespace lv {

CGContextRef pdf_context_create(const char* path, const CGRect* mediaBox)
{
    if (!path || !*path)
        return nullptr;
    auto file = std::make_unique<SafeFileWrite>(path);
    if (file->status() != noErr)
        return nullptr;
    CGRect box = mediaBox ? CGRectStandardize(*mediaBox) : kLetter;
    if (CGRectIsEmpty(box))
        box = kLetter;
    SurfaceOwner surface(cairo_pdf_surface_create(file->temporary_path().c_str(), box.size.width, box.size.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    CGContextRef c = context_create(CGContext::Kind::PDF, surface.release(), box.size.width, box.size.height);
    c->pdfFile = std::move(file);
    c->mediaBox = box;
    c->onFinish = finish;
    return c;
}

bool pdf_context_close(CGContextRef c)
{
    if (!is_pdf(c))
        return false;
    // On a second close finish() returns at its first test, so the result of the first close is
    // reported again.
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
    // Cairo accepts a new page size only before anything is drawn on the page, so this comes
    // first.
    cairo_pdf_surface_set_size(c->surface, box.size.width, box.size.height);
    c->deviceWidth = box.size.width;
    c->deviceHeight = box.size.height;
    // Each page starts with a fresh graphics state; the box's origin is the page's.
    cairo_destroy(c->cr);
    c->cr = cairo_create(c->surface);
    c->gs = GState();
    // With a box whose origin is (10, 20), user point (10, 20) lands on the page's corner.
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
