// The layout of Word 97 binary documents that the reader and the writer share: the header's
// fields, the property modifiers of character runs, the colours of the old colour index,
// the 8-bit character set and the summary properties. Private to platform/appkit.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <cstddef>

namespace lv::docformat {

// The run styles the HTML, Word XML and Word writers look for, by the font's face and the
// program's underline attribute.
bool is_bold(const TextAttributes& a);
bool is_italic(const TextAttributes& a);
bool is_underlined(const TextAttributes& a);

namespace word97 {

inline constexpr std::size_t kPage = 512; // size of a formatting page

// The header ("file information block").
inline constexpr UInt16 kIdent = 0xA5EC;
inline constexpr UInt16 kWord97 = 0x00C1; // the format version Word 97 to 2003 write
inline constexpr UInt16 kWord97Back = 0x00BF; // the oldest version that reads it
inline constexpr UInt16 kFlagEncrypted = 0x0100;
inline constexpr UInt16 kFlagTable1 = 0x0200; // the table stream is "1Table", not "0Table"
inline constexpr UInt16 kFlagExtChar = 0x1000; // the text may hold UTF-16
inline constexpr std::size_t kFlagsAt = 0x0A;
inline constexpr std::size_t kCswAt = 0x20; // count of the 16-bit words that follow
inline constexpr std::size_t kCsw = 14;
inline constexpr std::size_t kCslw = 22; // 32-bit words
inline constexpr std::size_t kCbRgFcLcb = 0x5D; // position and length pairs
// Indexes of the 32-bit words and of the position and length pairs.
inline constexpr std::size_t kLwCbMac = 0, kLwCcpText = 3;
inline constexpr std::size_t kStshf = 1, kPlcfSed = 6, kPlcfBteChpx = 12, kPlcfBtePapx = 13, kSttbfFfn = 15,
                             kPlcfFldMom = 16, kDop = 31, kClx = 33;

// Property modifiers of character runs.
inline constexpr UInt16 kSprmCFSpecialChar = 0x0855; // a special character (here: a field mark)
inline constexpr UInt16 kSprmCFBold = 0x0835;
inline constexpr UInt16 kSprmCFItalic = 0x0836;
inline constexpr UInt16 kSprmCKul = 0x2A3E; // underline kind, 1 single
inline constexpr UInt16 kSprmCIco = 0x2A42; // colour index
inline constexpr UInt16 kSprmCHps = 0x4A43; // size in half points
inline constexpr UInt16 kSprmCRgFtc0 = 0x4A4F; // font for ASCII text
inline constexpr UInt16 kSprmCRgFtc1 = 0x4A50; // font for East Asian text
inline constexpr UInt16 kSprmCRgFtc2 = 0x4A51; // font for other text
inline constexpr UInt16 kSprmCCv = 0x6870; // colour as red, green, blue
// Section properties, in twips: the paper's width and height, the page's margins.
inline constexpr UInt16 kSprmSXaPage = 0xB01F, kSprmSYaPage = 0xB020, kSprmSDxaLeft = 0xB021, kSprmSDxaRight = 0xB022,
                        kSprmSDyaTop = 0x9023, kSprmSDyaBottom = 0x9024;

// The sixteen colours of the old colour index (index 0 is "automatic").
inline constexpr UInt8 kIndexColors[17][3] = { { 0, 0, 0 },       { 0, 0, 0 },     { 0, 0, 255 },   { 0, 255, 255 },
                                               { 0, 255, 0 },     { 255, 0, 255 }, { 255, 0, 0 },   { 255, 255, 0 },
                                               { 255, 255, 255 }, { 0, 0, 128 },   { 0, 128, 128 }, { 0, 128, 0 },
                                               { 128, 0, 128 },   { 128, 0, 0 },   { 128, 128, 0 }, { 128, 128, 128 },
                                               { 192, 192, 192 } };

// The characters 0x80 to 0x9F of Windows Latin 1, which 8-bit pieces are stored in.
inline constexpr char16_t kCP1252High[32] = { 0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                              0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178 };

// Field marks in the text: the instruction lies between begin and separator, the result
// between separator and end.
inline constexpr char16_t kFieldBegin = 0x13, kFieldSeparator = 0x14, kFieldEnd = 0x15;
inline constexpr UInt8 kFieldHyperlink = 88; // the field kind of HYPERLINK

// The summary properties the editor keeps, by the editor's key and libgsf's name.
inline constexpr const char* kSummaryProperties[][2] = { { "title", "dc:title" },
                                                         { "subject", "dc:subject" },
                                                         { "author", "dc:creator" },
                                                         { "keywords", "dc:keywords" },
                                                         { "comment", "dc:description" } };

} // namespace word97
} // namespace lv::docformat
