/*
 * Keeps a file inside an attributed string by packing its name and bytes into one program
 * attribute on an attachment character. Lookups find that attribute and split it into views, which
 * are copied only for callers that want a wrapper of their own. Separate helpers test or repair
 * file names for use in a package, and work out how much room the attachment takes in a line from
 * its first bytes.
 */
#include "platform/appkit/TextAttachment.h"

#include <algorithm>
#include <cstring>

namespace lv {
namespace {

constexpr float kIconWidth = 32;
constexpr float kIconHeight = 40;
constexpr float kMaxCellSide = 2000;

// Reads four bytes, high byte first. The caller must make sure that at + 4 bytes exist. The
// unsigned bytes keep values above 0x7F from being sign-extended.
UInt32 be32(std::string_view s, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3];
}

}

std::string encode_file_wrapper(const NSFileWrapper& wrapper)
{
    // The name's length (two bytes, big-endian), the name, then the bytes.
    const std::size_t n = std::min<std::size_t>(wrapper.preferredFilename.size(), 0xFFFF);
    std::string out;
    out.reserve(2 + n + wrapper.regularFileContents.size());
    // A 300-byte name gives the bytes 01 2C. Names are cut to 65,535 bytes, the most two bytes can
    // express, so the stored length and the stored name agree.
    out += char(n >> 8);
    out += char(n & 0xFF);
    out.append(wrapper.preferredFilename, 0, n);
    out += wrapper.regularFileContents;
    return out;
}

namespace {

// The name and contents inside an encoded wrapper, without copying them.
std::optional<FileWrapperView> decode_view(std::string_view bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    const std::size_t n = std::size_t(static_cast<unsigned char>(bytes[0])) << 8 | static_cast<unsigned char>(bytes[1]);
    // The size is at least 2 here, so the subtraction cannot wrap. A length reaching past the end
    // is refused.
    if (bytes.size() - 2 < n)
        return std::nullopt;
    // Whatever follows the name is the contents, so they need no length of their own and may be
    // empty.
    return FileWrapperView { bytes.substr(2, n), bytes.substr(2 + n) };
}

// The encoded wrapper the attachment character at index carries.
std::optional<std::string_view> attachment_bytes(const NSAttributedString& text, UInt32 index)
{
    // The bounds test must come first, since it guards the character lookup. The attribute counts
    // only on U+FFFC, not on ordinary text that happens to carry it.
    if (index >= text.length() || text.string()[index] != NSAttachmentCharacter)
        return std::nullopt;
    const TextAttributes& a = text.attributesAtIndex(index);
    const auto it = a.program.find(kAttachmentAttribute);
    if (it == a.program.end())
        return std::nullopt;
    return std::string_view(it->second);
}

NSFileWrapper owned(const FileWrapperView& v)
{
    return NSFileWrapper { std::string(v.preferredFilename), std::string(v.regularFileContents) };
}

}

std::optional<NSFileWrapper> decode_file_wrapper(std::string_view bytes)
{
    const std::optional<FileWrapperView> v = decode_view(bytes);
    return v ? std::optional<NSFileWrapper>(owned(*v)) : std::nullopt;
}

std::optional<FileWrapperView> attachment_view_at_index(const NSAttributedString& text, UInt32 index)
{
    const std::optional<std::string_view> bytes = attachment_bytes(text, index);
    return bytes ? decode_view(*bytes) : std::nullopt;
}

std::optional<NSFileWrapper> attachment_at_index(const NSAttributedString& text, UInt32 index)
{
    const std::optional<FileWrapperView> v = attachment_view_at_index(text, index);
    return v ? std::optional<NSFileWrapper>(owned(*v)) : std::nullopt;
}

NSAttributedString attributed_string_with_attachment(const NSFileWrapper& wrapper, TextAttributes attributes)
{
    // Replaces any wrapper already in the given attributes, so attributes copied from another
    // attachment can be passed in.
    attributes.program[kAttachmentAttribute] = encode_file_wrapper(wrapper);
    return NSAttributedString(std::u16string(1, NSAttachmentCharacter), std::move(attributes));
}

bool has_attachments(const NSAttributedString& text)
{
    bool found = false;
    // The callback cannot stop the walk, but once `found` is set the remaining runs skip the
    // lookup.
    text.enumerateRuns([&](NSRange, const TextAttributes& a) { found = found || a.program.count(kAttachmentAttribute); });
    return found;
}

bool is_safe_attachment_name(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    // Bytes are compared unsigned, so UTF-8 bytes from 0x80 up pass. As signed values they would
    // be negative and fail the 0x20 test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    return true;
}

std::string safe_attachment_name(std::string_view name)
{
    // The last path component, without control characters or leading dots (no hidden
    // files), cut to a length every file system takes.
    if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F)
            out += char(c);
    // Runs after control characters are dropped, since one of them could have hidden a leading
    // dot. "../../.profile" is first cut to ".profile" and becomes "profile" here.
    while (!out.empty() && (out.front() == '.' || out.front() == ' '))
        out.erase(0, 1);
    while (!out.empty() && out.back() == ' ')
        out.pop_back(); // the RTF name ends at the first space after it
    if (out.size() > 200) {
        std::size_t cut = 200;
        // out[cut] is the first byte to be dropped. If a two-byte character sits at 199 and 200,
        // byte 200 is a continuation, so the cut moves to 199 and the whole character goes.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        out.resize(cut);
    }
    // A name such as ".." has nothing left by now and becomes "Attachment".
    return out.empty() || !is_safe_attachment_name(out) ? std::string("Attachment") : out;
}

AttachmentCell attachment_cell(std::string_view b)
{
    static const char kPNG[8] = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n' };
    // A PNG has an 8-byte signature, then a chunk length, the type at 12, the width at 16 and the
    // height at 20, so 24 bytes are needed. The size test comes first because the later reads
    // depend on it.
    if (b.size() >= 24 && std::memcmp(b.data(), kPNG, 8) == 0 && b.substr(12, 4) == "IHDR") {
        const float w = float(be32(b, 16)), h = float(be32(b, 20));
        if (w >= 1 && h >= 1) {
            // One factor for both sides keeps the shape, and its cap of 1 means small pictures are
            // not enlarged. 4000 by 1000 gives 0.5 and a cell of 2000 by 500; 8000 by 2 gives 2000
            // by 0.5, whose height is raised to 1.
            const float fit = std::min(1.f, kMaxCellSide / std::max(w, h));
            return { std::max(1.f, w * fit), std::max(1.f, h * fit), true };
        }
    }
    return { kIconWidth, kIconHeight, false };
}

}
