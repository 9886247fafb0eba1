// The File menu's commands of the text editor's own documents ('TNEW', 'TOPN', 'TSAV',
// 'TSVA', 'TSPL', 'TSPT', 'TPRF', 'TPPP' (the document properties panel), 'TPSG' and
// 'TPRT' (page setup and printing), and 'TFCL', 'TFSV', 'TFSA' for Close, Save and Save
// As while an editor document is in front).
// HandleEditorDocumentCommand and ReviewEditorDocumentsBeforeQuit are declared in the
// services header, which the shell calls them through.
#pragma once

#include "cocoa/CocoaServices.h"
