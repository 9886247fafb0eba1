/*
 * Carries the user's choice in a file dialog from the Navigation callback to the code that waits
 * for it. A save, discard or cancel choice is noted in the dialog's NavDialogContext and ends the
 * document window's modal loop; when the dialog terminates, the noted result is copied to
 * gLastNavAnswer. Files chosen for opening go another way, as an open-documents event. The
 * remaining routines stand apart from that path: they keep the list of picture file types, read
 * the name out of a save reply and fit one rectangle into another.
 */
#include "documents/NavigationDialogs.h"

#include "documents/SaveQuestions.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacRoman.h"
#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/AppleEvents.h"
#include "shell/WindowControlBlock.h"
#include "shell/WindowTable.h"

#include <cstring>
#include <iterator>

SInt16 gLastNavAnswer = kAskAnswerCancel;
OSType* gImporterTypes = nullptr;
SInt32 gImporterTypeCount = 0;

namespace {

// The picture formats the program decodes itself.
constexpr OSType kDecodedPictureTypes[] = {FOUR_CHAR_CODE("PICT")};

// A dialog may belong to no document, and a document may have no window; in both cases there is no
// loop to end.
void end_parent_loop(const NavDialogContext* context)
{
    if (context->block)
        if (WindowRef w = WindowOfBlock(context->block))
            QuitAppModalLoopForWindow(w);
}

void user_action(NavDialogContext* context, NavDialogRef dialog)
{
    switch (NavDialogGetUserAction(dialog)) {
    case kNavUserActionCancel:
        context->result = kAskAnswerCancel;
        end_parent_loop(context);
        break;
    case kNavUserActionSaveAs:
    case kNavUserActionSaveChanges:
        context->result = kAskAnswerSave;
        end_parent_loop(context);
        break;
    case kNavUserActionDontSaveChanges:
    case kNavUserActionDiscardChanges:
        context->result = kAskAnswerDontSave;
        end_parent_loop(context);
        break;
    // Opening leaves context->result as it was and ends no modal loop.
    case kNavUserActionOpen: {
        // The open itself happens in the program's open-documents handler.
        NavReplyRecord reply;
        if (NavDialogGetReply(dialog, &reply) == noErr && reply.validRecord)
            lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, lv::file_list_paths(reply.selection));
        (void)NavDisposeReply(&reply); // nothing to report once the files are queued
        break;
    }
    default:
        break;
    }
}


// Each edge is scaled and cut towards zero on its own, so a size can be off by one: edges 3 and 10
// at 0.5 become 1 and 5, a width of 4 instead of 3.5.
void scale_rect(Rect* r, float factor)
{
    r->top = SInt16(float(r->top) * factor);
    r->left = SInt16(float(r->left) * factor);
    r->bottom = SInt16(float(r->bottom) * factor);
    r->right = SInt16(float(r->right) * factor);
}

} // namespace

void FitRectProportionally(const Rect* source, const Rect* bounds, Rect* result)
{
    Rect r = *source;
    const SInt32 boundsWidth = SInt32(bounds->right) - bounds->left;
    const SInt32 boundsHeight = SInt32(bounds->bottom) - bounds->top;
    SInt32 width = SInt32(r.right) - r.left;
    if (width > boundsWidth && width > 0)
        scale_rect(&r, float(boundsWidth) / float(width));
    // The height is measured after the width pass, so the second pass shrinks only what is still
    // too tall. A 400 by 400 source in bounds of 100 by 50 becomes 100 by 100, then 50 by 50, and
    // is placed 25 from the left edge.
    SInt32 height = SInt32(r.bottom) - r.top;
    if (height > boundsHeight && height > 0)
        scale_rect(&r, float(boundsHeight) / float(height));
    width = SInt32(r.right) - r.left;
    height = SInt32(r.bottom) - r.top;
    // Centred from the bounds' corner, whatever the source's own origin.
    result->left = SInt16(bounds->left + ((boundsWidth - width) >> 1));
    result->top = SInt16(bounds->top + ((boundsHeight - height) >> 1));
    result->right = SInt16(result->left + width);
    result->bottom = SInt16(result->top + height);
}

void HandleNavDialogEvent(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData)
{
    auto* context = static_cast<NavDialogContext*>(userData);
    if (!context || !parms)
        return;
    if (message == kNavCBUserAction)
        user_action(context, parms->context);
    else if (message == kNavCBTerminate)
        gLastNavAnswer = context->result;
}

OSErr CollectGraphicsImporterTypes(SInt32 fixedCount, const OSType* fixedTypes)
{
    if (fixedCount < 0 || (fixedCount > 0 && !fixedTypes))
        return paramErr;
    const SInt32 count = fixedCount + SInt32(std::size(kDecodedPictureTypes));
    // The new list is complete before the old one is freed, so a failed allocation leaves the old
    // list in use.
    Ptr block = NewPtr(Size(count) * Size(sizeof(OSType)));
    if (!block)
        return memFullErr;
    auto* types = reinterpret_cast<OSType*>(block);
    // Without fixed types the block stands in as its own source for a copy of 0 bytes, so that
    // memcpy is not handed a null pointer.
    std::memcpy(types, fixedTypes ? fixedTypes : types, size_t(fixedCount) * sizeof(OSType));
    std::memcpy(types + fixedCount, kDecodedPictureTypes, sizeof kDecodedPictureTypes);
    if (gImporterTypes)
        DisposePtr(reinterpret_cast<Ptr>(gImporterTypes));
    gImporterTypes = types;
    gImporterTypeCount = count;
    return noErr;
}

OSErr GetNavSaveFileName(NavDialogRef, NavDialogContext* context, const NavReplyRecord* reply, StringPtr name)
{
    if (!name)
        return paramErr;
    name[0] = 0;
    // The file type is noted before the reply is looked at, so it is set even when paramErr
    // follows. The caller's buffer needs 64 bytes: the length and up to 63 characters.
    if (context && context->block)
        context->block->wFileType = context->fileType;
    if (!reply || !reply->saveFileName)
        return paramErr;
    const std::string macRoman = lv::utf8_to_mac_roman(lv::cfstring_utf8(reply->saveFileName));
    lv::set_pstring(name, macRoman, 63);
    return name[0] ? noErr : paramErr;
}

void lv::reset_navigation_dialogs()
{
    if (gImporterTypes)
        DisposePtr(reinterpret_cast<Ptr>(gImporterTypes));
    gImporterTypes = nullptr;
    gImporterTypeCount = 0;
    gLastNavAnswer = kAskAnswerCancel;
}
