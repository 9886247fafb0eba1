/*
 * Converts between the bytes of a sidecar file and a resource fork with 32 bytes of Finder
 * information, and reads, replaces or removes that file on disk. Reading loads the whole file and
 * then parses it. Writing serialises the whole contents, so a caller that changes one part must
 * first read the sidecar and pass the other part back with it.
 */
#include "platform/files/AppleDouble.h"
#include "platform/files/Files.h"
#include "platform/files/ResourceFork.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {
constexpr UInt32 kMagic = 0x00051607;
constexpr UInt32 kVersion = 0x00020000;
constexpr UInt32 kResourceForkEntry = 2;
constexpr UInt32 kFinderInfoEntry = 9;
constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kEntrySize = 12;
}

namespace lv {

bool AppleDoubleContents::empty() const
{
    return resourceFork.empty() && std::all_of(finderInfo.begin(), finderInfo.end(), [](UInt8 b) { return b == 0; });
}

OSErr parse_apple_double(std::span<const UInt8> bytes, AppleDoubleContents* out)
{
    *out = {};
    if (bytes.size() < kHeaderSize)
        return ioErr;
    if (load_be32(bytes.data()) != kMagic || load_be32(bytes.data() + 4) != kVersion)
        return ioErr;
    std::size_t count = load_be16(bytes.data() + 24);
    // With two entries the table ends at 26 + 2 * 12 = 50, so a file shorter than that is refused
    // before an entry is read.
    if (kHeaderSize + count * kEntrySize > bytes.size())
        return ioErr;
    for (std::size_t i = 0; i < count; ++i) {
        const UInt8* e = bytes.data() + kHeaderSize + i * kEntrySize;
        UInt32 id = load_be32(e);
        // The 32-bit fields are widened so that offset + length cannot wrap and slip past the
        // bounds check.
        UInt64 offset = load_be32(e + 4);
        UInt64 length = load_be32(e + 8);
        if (offset + length > bytes.size())
            return ioErr;
        const char* data = reinterpret_cast<const char*>(bytes.data() + offset);
        if (id == kResourceForkEntry) {
            out->resourceFork.assign(data, length);
        } else if (id == kFinderInfoEntry) {
            // A longer entry is cut to 32 bytes; a shorter one leaves the rest at zero from the
            // reset at the start.
            std::copy_n(bytes.data() + offset, std::min<UInt64>(length, 32), out->finderInfo.begin());
        }
    }
    return noErr;
}

std::string build_apple_double(const AppleDoubleContents& contents)
{
    // Finder information first, then the resource fork, as the Mac lays them out.
    std::string out(kHeaderSize + 2 * kEntrySize, '\0');
    auto* p = reinterpret_cast<UInt8*>(out.data());
    store_be32(p, kMagic);
    store_be32(p + 4, kVersion);
    store_be16(p + 24, 2);
    // Header and table take 26 + 2 * 12 = 50 bytes, so the Finder information starts at 50 and the
    // fork at 82.
    UInt32 finderOffset = UInt32(out.size());
    UInt32 forkOffset = finderOffset + 32;
    store_be32(p + 26, kFinderInfoEntry);
    store_be32(p + 30, finderOffset);
    store_be32(p + 34, 32);
    store_be32(p + 38, kResourceForkEntry);
    store_be32(p + 42, forkOffset);
    store_be32(p + 46, UInt32(contents.resourceFork.size()));
    out.append(reinterpret_cast<const char*>(contents.finderInfo.data()), 32);
    out += contents.resourceFork;
    return out;
}

OSErr read_sidecar(const std::string& dataPath, AppleDoubleContents* out)
{
    *out = {};
    std::string bytes;
    OSErr err = read_whole_file(sidecar_path(dataPath), &bytes, false, kMaxSidecarSize);
    if (err != noErr)
        return err;
    return parse_apple_double({ reinterpret_cast<const UInt8*>(bytes.data()), bytes.size() }, out);
}

OSErr write_sidecar(const std::string& dataPath, const AppleDoubleContents& contents)
{
    std::string path = sidecar_path(dataPath);
    if (contents.empty()) {
        // ENOENT counts as success, because a sidecar that is already absent is the wanted result.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return ioErr;
        return noErr;
    }
    return write_file_atomically(path, build_apple_double(contents));
}

}
