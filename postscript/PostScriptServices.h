// What earlier folders may call in postscript/. A folder earlier in the subsystem order
// includes this header (or PostScriptTypes.h for record types), never the inner headers.
#pragma once

#include "text/FontStyleNames.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptPicture.h"
#include "postscript/PrintingState.h"
#include "postscript/PostScriptExport.h"
#include "postscript/EPSPathReader.h"
#include "postscript/CustomPathLibrary.h"
#include "postscript/PrintJob.h"
#include "postscript/PictureScan.h"
#include "postscript/PageFormats.h"
