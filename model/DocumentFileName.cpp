/*
 * Hands out a saved document's name as a Pascal string; name may be null when only the result code
 * matters.
 */
#include "model/DocumentFileName.h"

#include "platform/core/MacErrors.h"
#include "model/WindowControlBlock.h"

#include <algorithm>
#include <cstring>

OSErr GetDocumentFileName(const WindowControlBlock* block, Str255 name)
{
    if (name)
        name[0] = 0;
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return paramErr;
    const DocumentWindowInfo& doc = block->wDocumentWindow;
    if (!doc.wDocumentState.wFileHasBeenSaved || doc.wDocumentName[0] == 0)
        return fnfErr;
    // The extra byte is the length byte: a three-letter name copies four bytes.
    if (name)
        std::memcpy(name, doc.wDocumentName, std::min<std::size_t>(doc.wDocumentName[0], 63) + 1);
    return noErr;
}
