// PDF contexts: each page is begun and ended explicitly; the file is written to a
// temporary file beside the destination and moved into place when the context is
// closed or released, so a failed export never replaces a good file.
#pragma once

#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFURL.h"
#include "platform/quartz/CGContext.h"

// mediaBox null: US Letter (612 x 792 points). Null for a URL that is not a file or
// a folder that cannot be written.
CGContextRef CGPDFContextCreateWithURL(CFURLRef url, const CGRect* mediaBox, CFDictionaryRef auxiliaryInfo);
void CGPDFContextBeginPage(CGContextRef c, CFDictionaryRef pageInfo);
void CGPDFContextEndPage(CGContextRef c);
// Completes the file. Drawing after it does nothing.
void CGPDFContextClose(CGContextRef c);

namespace lv {
// The same from a path; pdf_context_close reports whether the file was completed and
// moved into place.
CGContextRef pdf_context_create(const char* path, const CGRect* mediaBox);
bool pdf_context_close(CGContextRef c);
}
