/*
 * Keeps Finder comments in an extended attribute of the file and finds applications by searching
 * the catalog. The comment calls that take a volume, folder and name build an FSSpec and pass it
 * to the FSSpec versions. Lookups by creator narrow down from all volumes to one volume to a
 * single catalog search, while lookups by name step through the matches of a resumable search.
 * Each lookup starts a new search and so gives up the position kept for searches of its kind.
 */
#include "foundation/files/DesktopDatabase.h"

#include "foundation/files/CatalogSearch.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"

#include <cerrno>

namespace {

constexpr const char* kCommentAttribute = "user.xdg.comment";

OSErr fs_spec_of(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* fsSpec)
{
    return FSMakeFSSpec(vRefNum, dirID, name, fsSpec);
}

// POSIX allows these two codes to be the same or different, so both are tested.
bool no_attributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

} // namespace

// The output is emptied before the file is read, so a failure leaves an empty string and not old
// text.
OSErr GetFinderComment(const FSSpec* fileSpec, Str255 comment)
{
    if (!comment)
        return paramErr;
    comment[0] = 0;
    const std::string path = lv::path_from_spec(*fileSpec);
    // A comment longer than a Pascal string is read whole and cut.
    std::string whole;
    const int error = lv::read_extended_attribute(path, kCommentAttribute, &whole);
    if (error == 0) {
        lv::set_pstring(comment, whole);
        return noErr;
    }
    // The item is there but has no comment, which is a success with an empty result. Other errors,
    // including a file system without attributes, become afpItemNotFound.
    if (error == ENODATA)
        return noErr;
    return afpItemNotFound;
}

OSErr GetFinderCommentByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Str255 comment)
{
    FSSpec fsSpec {};
    if (!comment)
        return paramErr;
    comment[0] = 0;
    if (fs_spec_of(vRefNum, dirID, name, &fsSpec) != noErr)
        return afpItemNotFound;
    return GetFinderComment(&fsSpec, comment);
}

// A null comment counts as empty and removes the stored one.
OSErr SetFinderComment(const FSSpec* fileSpec, ConstStr255Param comment)
{
    const std::string path = lv::path_from_spec(*fileSpec);
    // A comment of 230 bytes is written as its first 200.
    const std::size_t length = std::min<std::size_t>(comment ? comment[0] : 0, kMaxFinderCommentWrite);
    int error = 0;
    if (length == 0) {
        error = lv::remove_extended_attribute(path, kCommentAttribute);
        // Removing a comment that was never there is a success.
        if (error == ENODATA)
            error = 0;
    } else {
        error = lv::write_extended_attribute(path, kCommentAttribute,
            std::string(reinterpret_cast<const char*>(comment + 1), length));
    }
    if (error == 0)
        return noErr;
    if (no_attributes(error))
        return paramErr;
    return error == ENOENT ? fnfErr : ioErr;
}

OSErr SetFinderCommentByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, ConstStr255Param comment)
{
    FSSpec fsSpec {};
    if (OSErr err = fs_spec_of(vRefNum, dirID, name, &fsSpec))
        return err;
    return SetFinderComment(&fsSpec, comment);
}

// Reading can yield 255 bytes but writing keeps 200, so a longer comment arrives shortened. With
// an empty source comment, the destination keeps the one it has.
OSErr CopyFinderCommentBySpec(const FSSpec* source, const FSSpec* dest)
{
    Str255 comment;
    if (GetFinderComment(source, comment) != noErr)
        return afpItemNotFound;
    if (comment[0] == 0)
        return noErr;
    return SetFinderComment(dest, comment);
}

OSErr CopyFinderComment(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param dstName)
{
    FSSpec source {};
    FSSpec dest {};
    if (fs_spec_of(srcVRefNum, srcDirID, srcName, &source) != noErr)
        return afpItemNotFound;
    // Both items must resolve; a source failure is reported as afpItemNotFound, a destination
    // failure with its own error.
    if (OSErr err = fs_spec_of(dstVRefNum, dstDirID, dstName, &dest))
        return err;
    return CopyFinderCommentBySpec(&source, &dest);
}

// Goes by the file type alone; a file whose Finder information cannot be read is not an
// application.
Boolean IsApplicationSpec(const FSSpec* fileSpec)
{
    FInfo info {};
    if (FSpGetFInfo(fileSpec, &info) != noErr)
        return false;
    switch (info.fdType) {
    case FOUR_CHAR_CODE("APPL"):
    case FOUR_CHAR_CODE("appe"):
    case FOUR_CHAR_CODE("APPC"):
    case FOUR_CHAR_CODE("APPD"):
        return true;
    default:
        return false;
    }
}

// Volume indexes run from 1 to this count, and the loops below depend on that.
SInt16 CountMountedVolumes() { return 1; }

SInt16 GetVolumeRefNumByIndex(SInt16 index) { return index == 1 ? kLVVolumeRefNum : 0; }

Boolean IsLocalHFSVolumeByIndex(SInt16 index) { return index == 1; }

// 0 is accepted as well as the volume's own number.
Boolean VolumeHasDesktopDatabase(SInt16 vRefNum) { return vRefNum == kLVVolumeRefNum || vRefNum == 0; }

// Without `searchCatalog` there is nowhere else to look, so the answer is at once "not found". A
// creator of 0 matches any creator and gives the first 'APPL' file of the walk.
OSErr FindApplicationByCreatorOnVolume(ConstStr255Param volName, SInt16 vRefNum, OSType creator,
    Boolean searchCatalog, SInt16* foundVRefNum, SInt32* foundParID, StringPtr foundName)
{
    if (!searchCatalog)
        return afpItemNotFound;
    FSSpec match {};
    SInt32 count = 0;
    const OSErr err = SearchFilesByCreatorAndType(volName, vRefNum, creator, FOUR_CHAR_CODE("APPL"), &match, 1, &count, true);
    // One match is enough to end the search with 0, so eofErr comes with a count of 0 and is
    // caught by the second test.
    if ((err != noErr && err != eofErr) || count == 0)
        return afpItemNotFound;
    *foundVRefNum = match.vRefNum;
    *foundParID = match.parID;
    PLstrcpy(foundName, match.name);
    return noErr;
}

// `application` is changed only on success.
Boolean FindApplicationOnVolume(OSType creator, SInt16 vRefNum, FSSpec* application)
{
    // FSSpec is packed: its fields are read through aligned locals, never by address.
    SInt16 foundVRefNum = 0;
    SInt32 foundParID = 0;
    if (FindApplicationByCreatorOnVolume(nullptr, vRefNum, creator, true, &foundVRefNum, &foundParID,
            application->name)
        != noErr)
        return false;
    application->vRefNum = foundVRefNum;
    application->parID = foundParID;
    return true;
}

Boolean FindApplicationOnAllVolumes(OSType creator, FSSpec* application)
{
    for (SInt16 i = 1; i <= CountMountedVolumes(); ++i)
        if (IsLocalHFSVolumeByIndex(i) && FindApplicationOnVolume(creator, GetVolumeRefNumByIndex(i), application))
            return true;
    return false;
}

// True means that a file of that name was found, not that it is an application: if a document is
// the only match, the second search ends with count 0 and the document is returned. Callers who
// need an application must check with IsApplicationSpec.
Boolean FindApplicationByName(ConstStr255Param name, SInt16 vRefNum, FSSpec* application, Boolean partial)
{
    FSSpec match {};
    bool any = false;
    SInt32 count = 0;
    OSErr err = SearchFilesByName(nullptr, vRefNum, name, &match, 1, &count, true, partial);
    while (count > 0) {
        any = true;
        // After an error there may be no position to go on from, and another call could start at
        // the root and find the same file again.
        if (IsApplicationSpec(&match) || err != noErr)
            break;
        err = SearchFilesByName(nullptr, vRefNum, name, &match, 1, &count, false, partial);
        if (count == 0)
            break;
    }
    if (!any)
        return false;
    *application = match;
    return true;
}

// The first volume with any file of that name ends the search.
Boolean FindApplicationByNameOnAllVolumes(ConstStr255Param name, FSSpec* application, Boolean partial)
{
    for (SInt16 i = 1; i <= CountMountedVolumes(); ++i)
        if (IsLocalHFSVolumeByIndex(i) && FindApplicationByName(name, GetVolumeRefNumByIndex(i), application, partial))
            return true;
    return false;
}

// Only the document's creator is used; its type plays no part.
OSErr FindApplicationForDocument(const FSSpec* document, FSSpec* application)
{
    FInfo info {};
    if (OSErr err = FSpGetFInfo(document, &info))
        return err;
    return FindApplicationOnAllVolumes(info.fdCreator, application) ? OSErr(noErr) : afpItemNotFound;
}
