// Attributed strings archived with the non-keyed archiver ("streamtyped" byte streams),
// the form the oldest documents hold their text in.
//
// The stream is an object graph, but nothing in it is ever instantiated: the bytes are
// parsed into a plain tree of classes and typed values, with bounds on every length,
// count and nesting, and then only a fixed set of classes is understood: strings,
// attributed strings, dictionaries, fonts, colours, paragraph styles and numbers. An
// attribute whose value is any other object is dropped, except an object whose contents
// are a byte array (the program's own style wrapper), which is kept as a program
// attribute holding those bytes. Anything malformed or truncated is refused as a whole.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <optional>
#include <string>
#include <string_view>

namespace lv {

// Nullopt with a reason in `error` when the bytes are not a complete archive of an
// attributed string.
std::optional<NSAttributedString> attributed_string_from_archive(std::string_view bytes, std::string* error = nullptr);

}
