/*
 * Saves the document's colour table, colour list, template and lists as resources of the file
 * named by gCurrentFileSpec. MakeFSSpecFromReply sets that specification from a file dialog's
 * reply, so it has to run before a write to the chosen file. The steps of the write run in a fixed
 * order and stop at the first error, but the file is closed and the previous resource file made
 * current again in either case.
 */
#include "foundation/files/DocumentResourceFile.h"

#include "documents/records/RecordServices.h"
#include "model/ModelServices.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"
#include "styles/StyleServices.h"

#include <cstring>

FSSpec gCurrentFileSpec {};

namespace {

constexpr ResID kDocumentColorListID = 19524;
constexpr ResID kDocumentTemplateID = 257;
constexpr ResID kDocumentColorTableID = 256;

// An existing resource of the file takes the new bytes in place; nothing is removed
// first, so a failure leaves the old resource as it was. Takes `data` over.
OSErr replace_resource(Handle data, ResType type, ResID id, ResFileRefNum file)
{
    // Get1Resource searches only the current resource file, so `file` must have been made current
    // by the caller.
    Handle old = Get1Resource(type, id);
    if (old && HomeResFile(old) == file) {
        const Size size = GetHandleSize(data);
        SetHandleSize(old, size);
        OSErr err = MemError();
        if (!err)
            std::memcpy(*old, *data, std::size_t(size));
        DisposeHandle(data);
        if (err)
            return err;
        // WriteResource writes only a resource marked as changed.
        ChangedResource(old);
        if ((err = ResError()))
            return err;
        WriteResource(old);
        return ResError();
    }
    static const UInt8 kNoName[1] = { 0 };
    AddResource(data, type, id, kNoName);
    // Once added, the handle belongs to the resource file and must not be disposed of here; after
    // a failed add it is still ours.
    if (OSErr err = ResError()) {
        DisposeHandle(data);
        return err;
    }
    WriteResource(data);
    return ResError();
}

// The document's colour table as 'clut' 256: the header and its ctSize + 1 entries, with
// nothing of the handle beyond them.
OSErr write_colour_table(ResFileRefNum file)
{
    if (!gScreenColorTable || !*gScreenColorTable || (*gScreenColorTable)->ctSize < 0)
        return noErr;
    // ctSize is the index of the last entry: 255 gives 16 + 8 * 255 = 2056 bytes, an 8-byte header
    // and 256 entries of 8.
    const Size size = Size(16 + 8 * SInt32((*gScreenColorTable)->ctSize));
    if (GetHandleSize(Handle(gScreenColorTable)) < size)
        return noErr; // a damaged table is not the document's to keep
    Handle copy = NewHandle(size);
    if (!copy)
        return memFullErr;
    std::memcpy(*copy, *Handle(gScreenColorTable), std::size_t(size));
    return replace_resource(copy, FOUR_CHAR_CODE("clut"), kDocumentColorTableID, file);
}

}

OSErr WriteDocumentResourceFile(Boolean)
{
    static bool flippersInstalled = false;
    if (!flippersInstalled) {
        InstallResourceTypeFlippers();
        flippersInstalled = true;
    }
    ResFileRefNum saved = CurResFile();
    FSpCreateResFile(&gCurrentFileSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX"), 0);
    ResFileRefNum file = FSpOpenResFile(&gCurrentFileSpec, 3);
    if (file < 0) {
        // The error is read before UseResFile, which sets a result of its own.
        OSErr err = ResError();
        UseResFile(saved);
        return err != noErr ? err : OSErr(fnfErr);
    }
    // The Get1Resource and AddResource calls below act on the current file.
    UseResFile(file);
    OSErr err = write_colour_table(file);
    if (!err && gColorList && *gColorList)
        err = WriteColorListResource(gColorList, kDocumentColorListID);
    if (!err) {
        Handle tmpl = NewHandle(sizeof(DocTemplate));
        if (!tmpl) {
            err = memFullErr;
        } else {
            std::memcpy(*tmpl, &gCurDocTemplate, sizeof(DocTemplate));
            err = replace_resource(tmpl, FOUR_CHAR_CODE("docX"), kDocumentTemplateID, file);
        }
        // The older form of the page setup goes once the current one is written.
        while (!err) {
            Handle old = Get1Resource(FOUR_CHAR_CODE("docC"), kDocumentTemplateID);
            if (!old)
                break;
            // Removing the resource detaches its handle, which then has to be disposed of here.
            // The loop ends when no such resource is left.
            RemoveResource(old);
            if ((err = ResError()))
                break;
            DisposeHandle(old);
        }
    }
    if (!err)
        err = WriteStringListResource();
    if (!err)
        err = WriteTarListResource();
    CloseResFile(file);
    // A failed close counts only if nothing failed earlier, and is read before UseResFile replaces
    // it.
    if (!err)
        err = ResError();
    UseResFile(saved);
    return err;
}

// Free space beyond 32 bits is reported as 0xFFFFFFFF, so 5 GB free reads as just under 4 GB. A
// result of 0 can mean a full volume or a failed query.
UInt32 GetVolumeFreeBytes(const char* path)
{
    lv::VolumeSpace space;
    if (!path || !lv::volume_space_of(path, &space))
        return 0;
    return space.free > 0xFFFFFFFFu ? 0xFFFFFFFFu : UInt32(space.free);
}

OSErr MakeFSSpecFromReply(const FileReplyRec* reply)
{
    if (!reply)
        return paramErr;
    return FSMakeFSSpec(reply->sfFile.vRefNum, reply->sfFile.parID, reply->sfFile.name, &gCurrentFileSpec);
}
