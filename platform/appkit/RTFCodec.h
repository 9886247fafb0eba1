// Our RTF and RTFD codec for attributed strings.
//
// RTF: the subset attributed strings need (fonts by PostScript name, sizes, colours,
// kerning, baseline offset, paragraph alignment, indents, spacing and tabs). The
// program's own attributes and the width expansion ride in ignorable groups
// ({\*\lvattr NAME HEX}, {\*\lvexpansion E}) that other readers skip.
//
// The document's own attributes go in the header: paper, margins, view size and scale as
// the usual document control words, and what RTF has no word for (the hyphenation
// factor, read-only, the background colour) in ignorable groups ({\*\lvhyphenation F},
// {\*\lvreadonly N}, {\*\lvbackground R G B A}).
//
// Attachments: in RTFD the character standing for an attached file follows a
// {{\NeXTGraphic NAME \widthW \heightH}} group naming the package's file; bare RTF leaves
// them out.
//
// RTFD bytes: a container of named entries ("TXT.rtf" plus attachments) with a CRC-32
// over everything, so damaged bytes are refused as a whole. Reading also accepts bare
// RTF. Every read is bounded: nesting, table sizes, numbers and lengths are checked,
// and truncated input is refused.
#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/DocumentAttributes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lv {

std::string rtf_from_attributed_string(const NSAttributedString& text, const docformat::DocumentAttributes& attributes = {});
// Nullopt with a reason in `error` for input that is not complete, well-formed RTF. The
// document's attributes go to `attributes` when given (a value the reader cannot use is
// left absent).
std::optional<NSAttributedString> attributed_string_from_rtf(std::string_view rtf, std::string* error = nullptr,
    docformat::DocumentAttributes* attributes = nullptr);

// The bytes of a package's attached file by its name; nullopt with a reason when there is
// no such file or it cannot be read.
using AttachmentSource = std::function<std::optional<std::string>(const std::string& name, std::string* error)>;
// RTF whose attachment groups take their files from `files`: a file it cannot give
// refuses the whole text.
std::optional<NSAttributedString> attributed_string_from_rtf(std::string_view rtf, const AttachmentSource& files,
    std::string* error, docformat::DocumentAttributes* attributes = nullptr);

// What an RTFD package holds: "TXT.rtf" and the attached files by their (safe, distinct)
// names.
struct RTFDContents {
    std::string rtf;
    std::vector<std::pair<std::string, std::string>> files;
};
RTFDContents rtfd_contents_from_attributed_string(const NSAttributedString& text,
    const docformat::DocumentAttributes& attributes = {});

std::string rtfd_from_attributed_string(const NSAttributedString& text, const docformat::DocumentAttributes& attributes = {});
std::optional<NSAttributedString> attributed_string_from_rtfd(std::string_view bytes, std::string* error = nullptr,
    docformat::DocumentAttributes* attributes = nullptr);

// CRC-32 (IEEE, as zip uses it).
UInt32 crc32(std::string_view bytes);

}
