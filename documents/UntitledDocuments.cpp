#include "documents/UntitledDocuments.h"

#include "documents/records/DocTemplate.h"
#include "documents/DocumentPackage.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "platform/core/PascalStrings.h"
#include "model/WindowTable.h"

#include <string>

void MakeUntitledDocumentName(Str255 name)
{
    GetMessageString(3);
    const std::string base = gMessageString[0] ? std::string(reinterpret_cast<const char*>(gMessageString + 1), gMessageString[0])
                                               : std::string("Untitled");
    for (int n = 1;; ++n) {
        lv::set_pstring(name, base + "-" + std::to_string(n));
        if (!IsDocumentNameInUse(name))
            return;
    }
}

void PrepareUntitledDocument(ConstStr255Param name)
{
    // The working copy that Save writes from; without the temporary folder (a failed
    // start-up step, already reported) the document is still made.
    if (gTempFolderRef.dirID)
        (void)InitNewDocumentPackage(name);
    for (int i = 0; i < 36; ++i)
        gHorGuides[i] = gVertGuides[i] = -1;
    gActualRulerOriginOffset = {};
    gGuidesAreVisible = 1;
}
