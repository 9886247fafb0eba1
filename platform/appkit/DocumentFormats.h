// The text editor's own document formats, read from and written to bytes: plain text in
// a chosen encoding, RTF and RTFD (RTFCodec), HTML, Word 2003 XML, web archives and
// SimpleText (its text plus the 'styl' resource of its sidecar, read only) and Word 97
// binary documents.
//
// Every reader works over a byte span and answers a clear reason for bytes it cannot
// take: nothing it reads can make it read outside the span, recurse without bound or
// fetch anything from outside (XML readers never load external entities or DTDs).
#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/DocumentAttributes.h"
#include "platform/cf/CFString.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lv::docformat {

// The editor's format codes. Plain text is kept as its encoding's number; these sixteen
// values (the highest when read unsigned) are never an encoding.
enum Format : SInt32 {
    kPlainText = -1,
    kRTF = -2,
    kRTFD = -3,
    kHTML = -4,
    kSimpleText = -5,
    kWord = -6,
    kWordXML = -7,
    kWebArchive = -8,
};
inline bool is_format_code(UInt32 encodingOrCode) { return SInt32(encodingOrCode) >= -16 && SInt32(encodingOrCode) <= -1; }
// "rtf", "rtfd", "html", "doc", "xml", "webarchive"; empty for plain text and SimpleText.
const char* extension_for_format(SInt32 code);
// "Rich Text Format (RTF)" and so on, as the save panel names them.
const char* format_title(SInt32 code);

// The program attribute of a run that is a link: the address (a URL, or a path relative to
// the document's folder), as the HTML and Word readers find it.
inline constexpr const char* kLinkAttribute = "lv.link";

// The document's properties by their keys ("author", "comment", "company", "copyright",
// "keywords", "subject", "title"); an absent key is an unset property.
using Properties = std::map<std::string, std::string>;
const std::vector<std::string>& known_properties();

struct ReadOptions {
    // The plain-text encoding to read in; kCFStringEncodingInvalidId chooses.
    CFStringEncoding encoding = kCFStringEncodingInvalidId;
    // Read whatever the bytes are as plain text (the user's "Ignore rich text commands").
    bool plainText = false;
    // The file's extension, lower case; it decides the format before the bytes do.
    std::string extension;
    // A SimpleText file's 'styl' resource (from its sidecar), when it has one.
    std::optional<std::string> styl;
};

struct Document {
    NSAttributedString text;
    SInt32 format = kPlainText;
    // The plain text's encoding (kCFStringEncodingInvalidId for the rich formats).
    CFStringEncoding encoding = kCFStringEncodingInvalidId;
    // > 0: the reader converted the file (nothing lost); < 0: the conversion lost something.
    SInt32 conversion = 0;
    Properties properties;
    // Paper, margins, view, hyphenation and background as RTF, RTFD and Word XML keep them.
    DocumentAttributes attributes;
    // The file's read-only attribute is above 0.
    bool readOnly = false;
};

// Reads the bytes as a document; nullopt with a reason in `error` when they cannot be
// read in the format that the extension or the bytes name.
std::optional<Document> read_document(std::string_view bytes, const ReadOptions& options, std::string* error);

// The options of the HTML writer (the editor's preferences).
struct HTMLOptions {
    bool xhtml = false;
    bool transitional = false;
    bool embeddedCSS = true;
    bool inlineCSS = false;
    bool preserveWhitespace = true;
    CFStringEncoding encoding = kCFStringEncodingUTF8;
};

// The document's bytes in a rich format (kRTF, kRTFD, kHTML, kWord, kWordXML, kWebArchive); empty
// with a reason for a format that cannot be written. RTF and RTFD keep every attribute;
// Word XML the paper, margins, zoom, background and read-only; Word 97 the paper and
// margins; the others none.
std::string write_document(const NSAttributedString& text, SInt32 format, const Properties& properties,
    const DocumentAttributes& attributes, const HTMLOptions& html, std::string* error);

// The single formats, for the tests and the fuzz targets.
std::optional<Document> read_html(std::string_view bytes, CFStringEncoding encoding, std::string* error);
std::optional<Document> read_word_xml(std::string_view bytes, std::string* error);
std::optional<Document> read_web_archive(std::string_view bytes, std::string* error);
// Word 97 to 2003 binary documents (".doc"): the main text with its bold, italic, underline,
// size, font and colour runs, and the summary's properties. Fields show their results;
// pictures, footnotes, headers and tables' structure are not read.
std::optional<Document> read_word_doc(std::string_view bytes, std::string* error);
// SimpleText: the data fork's Mac Roman text and its 'styl' resource.
std::optional<NSAttributedString> read_styl(std::string_view text, std::string_view styl, std::string* error);
std::string write_html(const NSAttributedString& text, const Properties& properties, const HTMLOptions& options);
std::string write_word_xml(const NSAttributedString& text, const Properties& properties,
    const DocumentAttributes& attributes = {});
std::string write_web_archive(const NSAttributedString& text, const Properties& properties, const HTMLOptions& options);
// Word 97 binary documents: the text with its bold, italic, underline, size, font and colour
// runs, links as HYPERLINK fields, the title, subject, author, keywords and comment in the
// summary, and the paper size and margins in the section. Empty with a reason when the
// container cannot be written.
std::string write_word_doc(const NSAttributedString& text, const Properties& properties, std::string* error,
    const DocumentAttributes& attributes = {});

}
