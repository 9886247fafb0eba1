// Our RTF and RTFD codec for attributed strings.
//
// RTF: the subset attributed strings need (fonts by PostScript name, sizes, colours,
// kerning, baseline offset, paragraph alignment, indents, spacing and tabs). The
// program's own attributes and the width expansion ride in ignorable groups
// ({\*\lvattr NAME HEX}, {\*\lvexpansion E}) that other readers skip.
//
// RTFD bytes: a container of named entries ("TXT.rtf" plus attachments) with a CRC-32
// over everything, so damaged bytes are refused as a whole. Reading also accepts bare
// RTF. Every read is bounded: nesting, table sizes, numbers and lengths are checked,
// and truncated input is refused.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <optional>
#include <string>
#include <string_view>

namespace lv {

std::string rtf_from_attributed_string(const NSAttributedString& text);
// Nullopt with a reason in `error` for input that is not complete, well-formed RTF.
std::optional<NSAttributedString> attributed_string_from_rtf(std::string_view rtf, std::string* error = nullptr);

std::string rtfd_from_attributed_string(const NSAttributedString& text);
std::optional<NSAttributedString> attributed_string_from_rtfd(std::string_view bytes, std::string* error = nullptr);

// CRC-32 (IEEE, as zip uses it).
UInt32 crc32(std::string_view bytes);

}
