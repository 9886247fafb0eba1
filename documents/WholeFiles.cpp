/*
 * Moves whole files between disk and handles, with the file named by a reply record that is first
 * turned into a path. Reading resizes the caller's handle to the data; writing builds all bytes in
 * memory, replaces the file in one step and then sets its type and creator.
 */
#include "documents/WholeFiles.h"

#include "documents/DocumentContentsFile.h"
#include "foundation/files/DocumentResourceFile.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"

#include <cstring>

namespace {

std::string reply_path(const FileReplyRec* reply) { return reply ? lv::path_from_spec(reply->sfFile) : std::string(); }

}

OSErr GetReplyFileLength(const FileReplyRec* reply, SInt32* length)
{
    if (length)
        *length = 0;
    lv::ItemInfo info;
    const std::string path = reply_path(reply);
    if (path.empty() || !lv::lookup_item(path, &info))
        return fnfErr;
    // Lengths beyond the signed 32-bit range are capped: a 3 GB file reports 2147483647.
    if (length)
        *length = info.size > 0x7FFFFFFF ? 0x7FFFFFFF : SInt32(info.size);
    return noErr;
}

OSErr ReadWholeFileFromReply(Handle h, const FileReplyRec* reply)
{
    if (!h || !reply)
        return paramErr;
    std::string bytes;
    if (OSErr err = lv::read_whole_file(reply_path(reply), &bytes))
        return err;
    if (bytes.size() > kMaxPartRead)
        return -1;
    SetHandleSize(h, Size(bytes.size()));
    if (MemError())
        return -1;
    // The handle is dereferenced only after resizing, since SetHandleSize can move its block.
    std::memcpy(*h, bytes.data(), bytes.size());
    return noErr;
}

OSErr WriteHandleToFile(Handle h, const FileReplyRec* reply, OSType fileType, OSType creator, Boolean pictureHeader)
{
    if (!h || !reply)
        return paramErr;
    const std::string path = reply_path(reply);
    SInt32 current = 0;
    // The error can be ignored: a file that does not exist yet leaves the length at 0.
    GetReplyFileLength(reply, &current);
    const Size size = GetHandleSize(h) + (pictureHeader ? 512 : 0);
    // Keeps the trailing slash: "/a/b.pict" gives "/a/".
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const UInt64 free = GetVolumeFreeBytes(folder.c_str());
    // An answer of 0xFFFFFFFF for the free bytes skips the space check.
    if (free != 0xFFFFFFFFu && free + UInt64(current) < UInt64(size))
        return -1;
    std::string bytes(pictureHeader ? 512 : 0, '\0');
    bytes.append(*h, std::size_t(GetHandleSize(h)));
    if (OSErr err = lv::write_file_atomically(path, bytes))
        return err;
    FInfo info {};
    info.fdType = fileType;
    info.fdCreator = creator;
    // The type can be set only once the file exists, so an error from here is returned with the
    // data already written.
    return FSpSetFInfo(&reply->sfFile, &info);
}
