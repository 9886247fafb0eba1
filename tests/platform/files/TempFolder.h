// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace lv::test {

// Makes a uniquely named folder under the system's temporary directory, hands out paths inside it
// as strings or as an FSSpec, and unlocks and removes the contents in its destructor. The free
// functions after it write and read whole files byte for byte and build strings with a leading
// length byte.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string, not a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-files-test-XXXXXX").string();
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempFolder()
    {
        // Links are skipped below because permissions() follows them and would change a target
        // that may lie outside this folder.
        std::error_code ec;
        // Unlock everything first: locked items are read-only.
        for (auto& e : std::filesystem::recursive_directory_iterator(m_path, ec))
            if (!e.is_symlink())
                std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write,
                    std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    FSSpec fileSpec(const std::string& name) const
    {
        FSSpec s {};
        // fnfErr is accepted too, so a test can get a spec for a file it has yet to create.
        const OSErr err = lv::spec_from_path(*this / name, &s);
        EXPECT_TRUE(err == noErr || err == fnfErr) << name << ": " << err;
        return s;
    }
    SInt32 id() const { return lv::directory_id_of_path(m_path); }

private:
    std::string m_path;
};

inline void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Four static buffers are used in turn, so a result survives the next three calls and the fifth
// call overwrites it. "ab" gives the bytes 2, 'a', 'b' with no terminator; s may hold at most 255
// bytes, the limit of the length byte and the buffer.
inline unsigned char* pstr(const char* s)
{
    static unsigned char buffers[4][256];
    static int next = 0;
    unsigned char* b = buffers[next++ % 4];
    std::size_t n = std::strlen(s);
    b[0] = static_cast<unsigned char>(n);
    std::memcpy(b + 1, s, n);
    return b;
}

}
