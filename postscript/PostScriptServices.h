// What earlier folders may call in postscript/: the EPS, PostScript and PDF writers of a
// document or a part of its page, printing a document and its page format, and reading the paths of an EPS
// file. A folder earlier in the subsystem order and in the same library includes this
// header (or PostScriptTypes.h for record types), never the inner headers; the libraries
// above include the inner headers they use.
#pragma once

#include "postscript/EPSPathReader.h"
#include "postscript/PageFormats.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PostScriptPicture.h"
#include "postscript/PrintJob.h"
#include "postscript/PageFormats.h"
