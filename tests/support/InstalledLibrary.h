// The library files the build installs for a first start, opened for a test as start-up
// opens them: read only, their stored records read through the program's flippers.
#pragma once

#include "documents/records/ResourceFlippers.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "foundation/files/LibraryFiles.h"

#include <string>

namespace lv::test {

// The file refNum of the installed library `name` (e.g. "Fill Library"), or -1.
inline SInt16 open_installed_library(const std::string& name)
{
    const std::string path
        = std::string(LV_BUILD_DIR "/share/lettrovane/For Library App Support Folder/Lettrovane Library/") + name;
    FSRef ref {};
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr)
        return -1;
    InstallResourceTypeFlippers();
    return FSOpenResFile(&ref, fsRdPerm);
}

// The installed image library (the textures) and background library (the pictures of
// part settings 286 and up) open in gImageLibraryRefNum and gImageLibraryRefNum2 while
// this lives, as start-up leaves them; the files they held before and the current
// resource file come back afterwards.
class InstalledImageLibraries {
public:
    InstalledImageLibraries()
        : m_saved { gImageLibraryRefNum, gImageLibraryRefNum2 }
        , m_savedFile(CurResFile())
    {
        gImageLibraryRefNum = open_installed_library("Image Library");
        gImageLibraryRefNum2 = open_installed_library("Background Library");
        UseResFile(m_savedFile);
    }
    ~InstalledImageLibraries()
    {
        for (SInt16 file : { gImageLibraryRefNum, gImageLibraryRefNum2 })
            if (file >= 0)
                CloseResFile(file);
        gImageLibraryRefNum = m_saved[0];
        gImageLibraryRefNum2 = m_saved[1];
        UseResFile(m_savedFile);
    }
    InstalledImageLibraries(const InstalledImageLibraries&) = delete;
    InstalledImageLibraries& operator=(const InstalledImageLibraries&) = delete;
    bool open() const { return gImageLibraryRefNum >= 0 && gImageLibraryRefNum2 >= 0; }

private:
    SInt16 m_saved[2];
    SInt16 m_savedFile;
};

}
