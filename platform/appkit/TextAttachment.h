// Attached files in attributed strings. An attachment is one character, U+FFFC, carrying
// the attached file's wrapper (its name and bytes) as a program attribute of its own; the
// text view draws it as its picture (a PNG) or as a file icon, and RTFD keeps the file
// beside the text.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <optional>
#include <string>
#include <string_view>

// A regular file held in memory: the name it is saved under and its bytes.
struct NSFileWrapper {
    std::string preferredFilename;
    std::string regularFileContents;
    bool operator==(const NSFileWrapper&) const = default;
};

inline constexpr char16_t NSAttachmentCharacter = 0xFFFC;

namespace lv {

// The program attribute holding an attachment's wrapper; never written as an ordinary
// program attribute, and refused when a file names it as one.
inline constexpr const char* kAttachmentAttribute = "NSAttachment";

// The most an attached file may hold, and the most files one text may attach: beyond
// them a file is refused rather than read into memory.
inline constexpr std::size_t kMaxAttachmentBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxAttachments = 1024;
// The most all attached files of one text may hold together.
inline constexpr std::size_t kMaxAttachmentTotal = std::size_t(256) << 20;

std::string encode_file_wrapper(const NSFileWrapper& wrapper);
std::optional<NSFileWrapper> decode_file_wrapper(std::string_view bytes);

// The wrapper of the attachment character at `index`; nullopt for any other character.
std::optional<NSFileWrapper> attachment_at_index(const NSAttributedString& text, UInt32 index);
// The same without copying the file: views into the text's own attribute, valid until
// the text changes (what layout and drawing use, each time they pass).
struct FileWrapperView {
    std::string_view preferredFilename;
    std::string_view regularFileContents;
};
std::optional<FileWrapperView> attachment_view_at_index(const NSAttributedString& text, UInt32 index);
// One attachment character for the file, in `attributes` (font and colour of the text
// around it).
NSAttributedString attributed_string_with_attachment(const NSFileWrapper& wrapper, TextAttributes attributes = {});
bool has_attachments(const NSAttributedString& text);

// A name a package may hold as one of its files: not empty, not "." or "..", no "/" and
// no control characters, at most 255 bytes.
bool is_safe_attachment_name(std::string_view name);
// A safe name for the wrapper's file (what a hostile or empty name becomes).
std::string safe_attachment_name(std::string_view name);

// The space an attachment takes in a line, in points: a PNG's pixel size (scaled down to
// at most 2000 points either way), else the file icon's.
struct AttachmentCell {
    float width = 0;
    float height = 0;
    bool picture = false;
};
AttachmentCell attachment_cell(std::string_view contents);
inline AttachmentCell attachment_cell(const NSFileWrapper& wrapper) { return attachment_cell(wrapper.regularFileContents); }

}
