// The library files the build installs for a first start, opened for a test as start-up
// opens them: read only, their stored records read through the program's flippers.
#pragma once

#include "documents/ResourceFlippers.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <string>

namespace lv::test {

// The file refNum of the installed library `name` (e.g. "Fill Library"), or -1.
inline SInt16 open_installed_library(const std::string& name)
{
    const std::string path
        = std::string(LV_BUILD_DIR) + "/share/lettrovane/For Library App Support Folder/Lettrovane Library/" + name;
    FSRef ref {};
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr)
        return -1;
    InstallResourceTypeFlippers();
    return FSOpenResFile(&ref, fsRdPerm);
}

}
