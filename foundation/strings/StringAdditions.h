// Additions to the string type: escaping for HTML and URLs, safe file names,
// truncation, character access. Strings are UTF-16 (the units the string objects
// hold); a missing result (nil) is std::nullopt.
#pragma once

#include "platform/cf/CFString.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

// n characters from 0-9 and A-Z (the generator is reseeded from the tick count).
std::u16string randomStringOfLength(size_t n);
// The file's text as UTF-8 (or ASCII); nullopt for a missing file (silently) or text
// in neither encoding (with a log line).
std::optional<std::u16string> stringWithContentsOfUTF8File(const std::string& path);
std::optional<std::u16string> stringWithBytesEncoding(std::string_view bytes, CFStringEncoding encoding);
std::u16string ellipsis();
std::u16string stringByAppendingEllipsis(std::u16string_view s);
std::u16string stringWithEllipsisByTruncatingToLength(std::u16string_view s, size_t n);
// Cut at the end with an ellipsis to fit `width` pixels in the small system font.
std::u16string stringByTruncatingTailToWidth(std::u16string_view s, float width);
std::u16string stringByTranslatingByOffset(std::u16string_view s, int offset);
std::u16string stringByReplacing(std::u16string_view s, std::u16string_view a, std::u16string_view b);
std::u16string stringByRemovingCharactersInSet(std::u16string_view s, const std::set<char16_t>& set,
    CFStringCompareFlags options = 0);
// The hexadecimal number at the start (after spaces, an optional 0x); 0 when there is none.
UInt32 intValueFromHex(std::u16string_view s);
// "$$BundlePath$$" at the start replaced by the bundle folder, and back; other strings
// are copied.
std::u16string stringByExpandingBundlePath(std::u16string_view s);
std::u16string stringByCollapsingBundlePath(std::u16string_view s);
// A name that is safe as one file-name component: at most 255 units; the slash and
// control characters become hyphens; a leading hyphen or dot becomes an underscore,
// so ".", ".." and option-like names cannot come out. Empty stays empty.
std::u16string safeFilenameString(std::u16string_view s);
// True when the name can be used as it stands: not empty, not "." or "..", no path
// separator or control character, no leading hyphen, at most 255 units.
bool isSafeFilename(std::u16string_view s);
std::u16string stringByEncodingURLEscapes(std::u16string_view s);
std::u16string stringByDecodingURLEscapes(std::u16string_view s);
// &, <, >, " and ' become entities.
std::u16string stringByEscapingForHTML(std::u16string_view s);
// Entities become characters; an ampersand that begins no entity is kept as it is.
std::u16string stringByUnescapingFromHTML(std::u16string_view s);
// Backslash escapes for display. Never use it to build a command line: commands are
// run with an argument vector, without a shell.
std::optional<std::u16string> stringByEscapingForShell(std::u16string_view s);
// The mount point of the local volume holding the path, "/" for the root volume.
std::u16string volumePath(std::u16string_view path);
char16_t lastCharacter(std::u16string_view s);
char16_t nextToLastCharacter(std::u16string_view s);
char32_t lastLongCharacter(std::u16string_view s);
// Lower case (ASCII and Latin letters), every space removed.
std::u16string compactedString(std::u16string_view s);
