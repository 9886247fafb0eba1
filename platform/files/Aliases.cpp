/*
 * Stores a file as the text of its path and later turns that text back into a file reference.
 */
#include "platform/files/Aliases.h"

#include <string>

OSErr FSNewAlias(const FSRef*, const FSRef* target, AliasHandle* inAlias)
{
    if (!target || !inAlias)
        return paramErr;
    *inAlias = nullptr;
    UInt8 path[4096] {};
    if (FSRefMakePath(target, path, sizeof path) != noErr)
        return fnfErr;
    const std::string text(reinterpret_cast<const char*>(path));
    // The handle's size is the length of the path, and FSResolveAlias takes exactly that many
    // bytes back.
    return PtrToHand(text.data(), inAlias, long(text.size()));
}

OSErr FSResolveAlias(const FSRef*, AliasHandle alias, FSRef* target, Boolean* wasChanged)
{
    if (wasChanged)
        *wasChanged = false;
    if (!alias || !*alias || !target || GetHandleSize(alias) <= 0)
        return paramErr;
    const std::string path(*alias, std::size_t(GetHandleSize(alias)));
    // A NUL inside the record would end c_str() early, so a shorter path would be looked up
    // instead.
    if (path.find('\0') != std::string::npos)
        return paramErr;
    return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), target, nullptr) == noErr ? OSErr(noErr) : OSErr(fnfErr);
}
