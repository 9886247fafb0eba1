// For targets whose reader takes a file: one temporary file per target, rewritten with
// every input. A memory file system keeps that cheap where there is one.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace lv::fuzz {

// The path of the target's file, now holding exactly the input's bytes.
inline const std::string& write_input_file(const uint8_t* data, size_t size, const char* stem)
{
    static const std::string file = [stem] {
        std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/" + stem + "-XXXXXX";
        int fd = mkstemp(tmpl.data());
        if (fd < 0)
            std::abort();
        ::close(fd);
        static std::string made = tmpl;
        std::atexit([] { ::unlink(made.c_str()); });
        return tmpl;
    }();
    int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || (size && ::write(fd, data, size) != ssize_t(size)))
        std::abort();
    ::close(fd);
    return file;
}

}
