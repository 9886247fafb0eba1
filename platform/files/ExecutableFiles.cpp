/*
 * Judges from a file's mode bits whether it could be run as a program.
 */
#include "platform/files/ExecutableFiles.h"

#include <sys/stat.h>

namespace lv {

bool file_is_executable(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return true;
    return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}
