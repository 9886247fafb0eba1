// lvrez: compiles the program's resource sources (see resources/README.md) into one
// classic resource file.
//
//   lvrez -o <output file> <source>...
//
// Each resource type the compiler knows has a small writer in kWriters that parses the
// body of a resource and produces its stored bytes; any type can also be given as raw
// bytes with the `hex` form.
#include "platform/core/ByteOrder.h"
#include "platform/core/MacRoman.h"
#include "platform/files/Files.h"
#include "platform/files/ResourceFork.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CompileError {
    std::string message;
};

// ---- Tokens ------------------------------------------------------------------------------

enum class TokenKind { End, Identifier, Number, String, FourCC, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // identifier, punctuation, or the Mac Roman bytes of a string
    long number = 0;
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string source, std::string file)
        : m_source(std::move(source))
        , m_file(std::move(file))
    {
    }

    [[noreturn]] void fail(int line, const std::string& message) const
    {
        throw CompileError { m_file + ":" + std::to_string(line) + ": " + message };
    }

    Token next()
    {
        skip_space();
        Token t;
        t.line = m_line;
        if (m_pos >= m_source.size())
            return t;
        char c = m_source[m_pos];
        if (c == '"') {
            t.kind = TokenKind::String;
            t.text = read_string();
        } else if (c == '\'') {
            t.kind = TokenKind::FourCC;
            t.text = read_fourcc();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            t.kind = TokenKind::Number;
            t.number = read_number();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = TokenKind::Identifier;
            while (m_pos < m_source.size()
                && (std::isalnum(static_cast<unsigned char>(m_source[m_pos])) || m_source[m_pos] == '_'))
                t.text += m_source[m_pos++];
        } else if (std::string_view("{}:,").find(c) != std::string_view::npos) {
            t.kind = TokenKind::Punct;
            t.text = std::string(1, c);
            ++m_pos;
        } else {
            fail(m_line, std::string("unexpected character '") + c + "'");
        }
        return t;
    }

    // Raw hex digits up to the closing brace (whitespace and comments ignored).
    std::string read_hex_body()
    {
        std::string bytes;
        int pending = -1;
        for (;;) {
            skip_space();
            if (m_pos >= m_source.size())
                fail(m_line, "unterminated hex body");
            char c = m_source[m_pos++];
            if (c == '}') {
                if (pending >= 0)
                    fail(m_line, "odd number of hex digits");
                return bytes;
            }
            int v = hex_value(c);
            if (v < 0)
                fail(m_line, std::string("not a hex digit: '") + c + "'");
            if (pending < 0) {
                pending = v;
            } else {
                bytes += char(pending * 16 + v);
                pending = -1;
            }
        }
    }

    int line() const { return m_line; }

private:
    static int hex_value(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void skip_space()
    {
        while (m_pos < m_source.size()) {
            char c = m_source[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '#') {
                while (m_pos < m_source.size() && m_source[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    long read_number()
    {
        std::size_t start = m_pos;
        if (m_source[m_pos] == '-')
            ++m_pos;
        int base = 10;
        if (m_source.compare(m_pos, 2, "0x") == 0 || m_source.compare(m_pos, 2, "0X") == 0) {
            base = 16;
            m_pos += 2;
        }
        std::size_t digits = m_pos;
        while (m_pos < m_source.size() && std::isxdigit(static_cast<unsigned char>(m_source[m_pos]))
            && (base == 16 || std::isdigit(static_cast<unsigned char>(m_source[m_pos]))))
            ++m_pos;
        if (digits == m_pos)
            fail(m_line, "malformed number");
        return std::strtol(m_source.substr(start, m_pos - start).c_str(), nullptr, 0);
    }

    // A UTF-8 string in double quotes with \" \\ \n \r \t and \xHH (a raw Mac Roman byte).
    std::string read_string()
    {
        ++m_pos;
        std::string utf8;
        std::string out;
        auto flush = [&] {
            bool lossless = true;
            out += lv::utf8_to_mac_roman(utf8, '?', &lossless);
            if (!lossless)
                fail(m_line, "string has a character Mac Roman cannot hold: " + utf8);
            utf8.clear();
        };
        for (;;) {
            if (m_pos >= m_source.size() || m_source[m_pos] == '\n')
                fail(m_line, "unterminated string");
            char c = m_source[m_pos++];
            if (c == '"')
                break;
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            if (m_pos >= m_source.size())
                fail(m_line, "unterminated string");
            char e = m_source[m_pos++];
            switch (e) {
            case '"':
            case '\\':
                utf8 += e;
                break;
            case 'n':
                utf8 += '\n';
                break;
            case 'r':
                utf8 += '\r';
                break;
            case 't':
                utf8 += '\t';
                break;
            case 'x': {
                int hi = m_pos < m_source.size() ? hex_value(m_source[m_pos]) : -1;
                int lo = m_pos + 1 < m_source.size() ? hex_value(m_source[m_pos + 1]) : -1;
                if (hi < 0 || lo < 0)
                    fail(m_line, "\\x needs two hex digits");
                m_pos += 2;
                flush();
                out += char(hi * 16 + lo);
                break;
            }
            default:
                fail(m_line, std::string("unknown escape \\") + e);
            }
        }
        flush();
        return out;
    }

    std::string read_fourcc()
    {
        ++m_pos;
        std::size_t end = m_source.find('\'', m_pos);
        if (end == std::string::npos)
            fail(m_line, "unterminated type code");
        std::string code = lv::utf8_to_mac_roman(m_source.substr(m_pos, end - m_pos));
        if (code.size() != 4)
            fail(m_line, "a type code has four characters: '" + m_source.substr(m_pos, end - m_pos) + "'");
        m_pos = end + 1;
        return code;
    }

    std::string m_source;
    std::string m_file;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// ---- Parser support ---------------------------------------------------------------------------

class Parser {
public:
    explicit Parser(Lexer& lexer)
        : m_lexer(lexer)
    {
        advance();
    }

    const Token& peek() const { return m_token; }
    Token take()
    {
        Token t = m_token;
        advance();
        return t;
    }
    [[noreturn]] void fail(const std::string& message) const { m_lexer.fail(m_token.line, message); }

    bool at_punct(const char* p) const { return m_token.kind == TokenKind::Punct && m_token.text == p; }
    void expect_punct(const char* p)
    {
        if (!at_punct(p))
            fail(std::string("expected '") + p + "'");
        advance();
    }
    long expect_number(long min, long max, const char* what)
    {
        if (m_token.kind != TokenKind::Number)
            fail(std::string("expected ") + what);
        long v = m_token.number;
        if (v < min || v > max)
            fail(std::string(what) + " out of range: " + std::to_string(v));
        advance();
        return v;
    }
    std::string expect_string(std::size_t maxBytes = 255)
    {
        if (m_token.kind != TokenKind::String)
            fail("expected a string");
        if (m_token.text.size() > maxBytes)
            fail("string longer than " + std::to_string(maxBytes) + " bytes");
        std::string s = m_token.text;
        advance();
        return s;
    }
    // Hands the raw body after an opening brace to the hex reader.
    std::string hex_body()
    {
        if (!at_punct("{"))
            fail("expected '{'");
        std::string bytes = m_lexer.read_hex_body();
        advance();
        return bytes;
    }

private:
    void advance() { m_token = m_lexer.next(); }
    Lexer& m_lexer;
    Token m_token;
};

// ---- Resource writers, one per type -----------------------------------------------------------
// A writer parses the body between the braces (the opening brace is consumed, the
// closing one is left for the caller) and returns the stored bytes.

using Writer = std::function<std::string(Parser&)>;

// The id of the resource being compiled (the 'MENU' record repeats it).
ResID g_currentID = 0;

// 'STR#': a count, then length-prefixed strings. Items may carry their number ("6:");
// numbers only grow, and skipped numbers become empty strings. A list may be continued
// in another file (several parts of the program add to the message list): each part
// numbers its first item, and no item may be given twice.
using StringItems = std::map<long, std::string>;

StringItems parse_string_items(Parser& p)
{
    StringItems items;
    long next = 1;
    while (!p.at_punct("}")) {
        if (p.peek().kind == TokenKind::Number) {
            long index = p.expect_number(1, 32767, "item number");
            p.expect_punct(":");
            if (index < next)
                p.fail("item " + std::to_string(index) + " is out of order");
            next = index;
        }
        if (next > 32767)
            p.fail("too many items");
        items[next++] = p.expect_string();
        if (p.at_punct(","))
            p.take();
    }
    return items;
}

std::string encode_string_list(const StringItems& items)
{
    long count = items.empty() ? 0 : items.rbegin()->first;
    std::string out(2, '\0');
    lv::store_be16(out.data(), UInt16(count));
    for (long i = 1; i <= count; ++i) {
        auto it = items.find(i);
        std::string s = it == items.end() ? std::string() : it->second;
        out += char(s.size());
        out += s;
    }
    return out;
}

std::string write_string_list(Parser& p) { return encode_string_list(parse_string_items(p)); }

// 'STR ': one length-prefixed string.
std::string write_string(Parser& p)
{
    std::string s = p.expect_string();
    return std::string(1, char(s.size())) + s;
}

// 'TEXT': its strings, each one line ended by a carriage return (the line end of the
// PostScript and text the program writes from these resources).
std::string text_lines(Parser& p)
{
    std::string out;
    while (!p.at_punct("}")) {
        out += p.expect_string();
        out += '\r';
    }
    return out;
}

std::string write_text(Parser& p) { return text_lines(p); }

// 'WSTR': the same text after a 16-bit length word.
std::string write_wide_string(Parser& p)
{
    std::string text = text_lines(p);
    if (text.size() > 0xFFFF)
        p.fail("'WSTR' text longer than 65535 bytes");
    std::string out(2, '\0');
    lv::store_be16(out.data(), UInt16(text.size()));
    return out + text;
}


// ---- Dialog, alert, menu and cursor writers --------------------------------------------------

std::string be16(long v)
{
    std::string out(2, '\0');
    lv::store_be16(out.data(), UInt16(v));
    return out;
}

std::string be32(long v)
{
    std::string out(4, '\0');
    lv::store_be32(out.data(), UInt32(v));
    return out;
}

std::string pstring(const std::string& s) { return std::string(1, char(s.size())) + s; }

std::string expect_word(Parser& p)
{
    if (p.peek().kind != TokenKind::Identifier)
        p.fail("expected a keyword");
    return p.take().text;
}

// "{ top, left, bottom, right }" as a stored QuickDraw rectangle.
std::string expect_rect(Parser& p)
{
    p.expect_punct("{");
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out += be16(p.expect_number(-32768, 32767, "rectangle coordinate"));
        if (i < 3)
            p.expect_punct(",");
    }
    p.expect_punct("}");
    return out;
}

std::string expect_fourcc(Parser& p)
{
    if (p.peek().kind != TokenKind::FourCC)
        p.fail("expected a four-character code");
    return p.take().text;
}

// 'DLOG': bounds, window definition, visible, close box, reference, item list, title,
// and the optional position word.
std::string write_dialog(Parser& p)
{
    std::string bounds(8, '\0'), title;
    long proc = 0, refcon = 0, items = 0, position = -1;
    bool visible = true, goAway = false;
    while (!p.at_punct("}")) {
        std::string key = expect_word(p);
        if (key == "bounds") bounds = expect_rect(p);
        else if (key == "proc") proc = p.expect_number(0, 32767, "window definition");
        else if (key == "visible") visible = true;
        else if (key == "invisible") visible = false;
        else if (key == "goaway") goAway = true;
        else if (key == "refcon") refcon = p.expect_number(-0x7FFFFFFF, 0x7FFFFFFF, "reference");
        else if (key == "items") items = p.expect_number(-32768, 32767, "item list id");
        else if (key == "title") title = p.expect_string();
        else if (key == "position") position = p.expect_number(0, 0xFFFF, "position");
        else p.fail("unknown dialog field '" + key + "'");
    }
    std::string out = bounds + be16(proc) + char(visible ? 1 : 0) + '\0' + char(goAway ? 1 : 0) + '\0' + be32(refcon)
        + be16(items) + pstring(title);
    if (position >= 0) {
        if (out.size() & 1)
            out += '\0';
        out += be16(position);
    }
    return out;
}

// 'ALRT': bounds, item list, the four stage nibbles, the optional position word.
std::string write_alert(Parser& p)
{
    std::string bounds(8, '\0');
    long items = 0, stages = 0x5555, position = -1;
    while (!p.at_punct("}")) {
        std::string key = expect_word(p);
        if (key == "bounds") bounds = expect_rect(p);
        else if (key == "items") items = p.expect_number(-32768, 32767, "item list id");
        else if (key == "stages") stages = p.expect_number(0, 0xFFFF, "stages");
        else if (key == "position") position = p.expect_number(0, 0xFFFF, "position");
        else p.fail("unknown alert field '" + key + "'");
    }
    std::string out = bounds + be16(items) + be16(stages);
    if (position >= 0)
        out += be16(position);
    return out;
}

// 'DITL': items in order, each "kind [disabled] { rect } data":
//   button/checkbox/radio "title", control <CNTL id>, static/edit "text",
//   icon <id>, picture <id>, user.
std::string write_item_list(Parser& p)
{
    static const std::map<std::string, int> kKinds = {
        { "user", 0 }, { "button", 4 }, { "checkbox", 5 }, { "radio", 6 }, { "control", 7 },
        { "static", 8 }, { "edit", 16 }, { "icon", 32 }, { "picture", 64 },
    };
    std::string body;
    int count = 0;
    while (!p.at_punct("}")) {
        std::string kindName = expect_word(p);
        auto it = kKinds.find(kindName);
        if (it == kKinds.end())
            p.fail("unknown item kind '" + kindName + "'");
        int kind = it->second;
        if (p.peek().kind == TokenKind::Identifier && p.peek().text == "disabled") {
            p.take();
            kind |= 128;
        }
        std::string rect = expect_rect(p);
        std::string data;
        int base = kind & 127;
        if (base == 4 || base == 5 || base == 6 || base == 8 || base == 16)
            data = p.expect_string();
        else if (base == 7 || base == 32 || base == 64)
            data = be16(p.expect_number(-32768, 32767, "resource id"));
        std::string item = std::string(4, '\0') + rect + char(kind) + char(data.size()) + data;
        if (item.size() & 1)
            item += '\0';
        body += item;
        ++count;
    }
    if (count == 0)
        p.fail("an item list needs at least one item");
    return be16(count - 1) + body;
}

// 'dctb': colour table entries "part, red, green, blue".
std::string write_dialog_colors(Parser& p)
{
    std::string entries;
    int count = 0;
    while (!p.at_punct("}")) {
        long part = p.expect_number(0, 0xFFFF, "part");
        std::string rgb;
        for (int i = 0; i < 3; ++i) {
            p.expect_punct(",");
            rgb += be16(p.expect_number(0, 0xFFFF, "colour component"));
        }
        entries += be16(part) + rgb;
        ++count;
        if (p.at_punct(","))
            p.take();
    }
    return be32(0) + be16(0) + be16(count - 1) + entries;
}

// 'MENU': "title" then items: item "text" [key "K"] [mark N] [style N] [disabled]
// ("-" is a separator line). Enable bits: bit 0 the menu, bit n item n (items past 31
// are always enabled).
std::string write_menu(Parser& p, ResID id)
{
    std::string title, items;
    UInt32 enable = 0xFFFFFFFF;
    int index = 0;
    while (!p.at_punct("}")) {
        std::string key = expect_word(p);
        if (key == "title") {
            title = p.expect_string();
        } else if (key == "disabled" && index == 0) {
            enable &= ~1u;
        } else if (key == "item") {
            ++index;
            std::string text = p.expect_string();
            char keyEquiv = 0, mark = 0, style = 0;
            bool disabled = text == "-";
            while (p.peek().kind == TokenKind::Identifier && p.peek().text != "item") {
                std::string opt = p.take().text;
                if (opt == "key") {
                    std::string k = p.expect_string(1);
                    keyEquiv = k.empty() ? 0 : k[0];
                } else if (opt == "mark") {
                    mark = char(p.expect_number(0, 255, "mark"));
                } else if (opt == "style") {
                    style = char(p.expect_number(0, 127, "style"));
                } else if (opt == "disabled") {
                    disabled = true;
                } else {
                    p.fail("unknown item option '" + opt + "'");
                }
            }
            if (disabled && index < 32)
                enable &= ~(1u << index);
            items += pstring(text) + '\0' + keyEquiv + mark + style;
        } else {
            p.fail("unknown menu field '" + key + "'");
        }
    }
    return be16(id) + be16(0) + be16(0) + be16(0) + be16(0) + be32(long(enable)) + pstring(title) + items + '\0';
}

// 'xmnu': "item N command 'abcd' [modifiers M]" entries for items 1..n (items not
// named get empty entries). Entry: type, command, modifiers, icon type, icon handle,
// text encoding, two reference constants, submenu id, font id (28 bytes).
std::string write_menu_extensions(Parser& p)
{
    struct Entry {
        long command = 0, modifiers = 0;
        bool used = false;
    };
    std::vector<Entry> entries;
    while (!p.at_punct("}")) {
        if (expect_word(p) != "item")
            p.fail("expected 'item'");
        long index = p.expect_number(1, 999, "item number");
        if (std::size_t(index) > entries.size())
            entries.resize(std::size_t(index));
        Entry& e = entries[std::size_t(index) - 1];
        e.used = true;
        while (p.peek().kind == TokenKind::Identifier && p.peek().text != "item") {
            std::string opt = p.take().text;
            if (opt == "command")
                e.command = long(lv::load_be32(expect_fourcc(p).data()));
            else if (opt == "modifiers")
                e.modifiers = p.expect_number(0, 255, "modifiers");
            else
                p.fail("unknown entry option '" + opt + "'");
        }
    }
    std::string out = be16(0) + be16(long(entries.size()));
    for (auto& e : entries) {
        out += be16(e.used ? 1 : 0) + be32(e.command) + char(e.modifiers) + '\0' + be32(0) + be32(0) + be32(0)
            + be32(0) + be16(0) + be16(0);
    }
    return out;
}

// One row of a 16 x 16 one-bit image with its mask: '#' black, 'o' white, '.' transparent,
// 'x' inverting (black, outside the mask), into row `row` of data and mask.
void read_mask_row(Parser& p, const std::string& text, int row, std::string& data, std::string& mask)
{
    for (int x = 0; x < 16; ++x) {
        bool black = text[std::size_t(x)] == '#' || text[std::size_t(x)] == 'x';
        bool inMask = text[std::size_t(x)] == '#' || text[std::size_t(x)] == 'o';
        if (std::string_view("#ox.").find(text[std::size_t(x)]) == std::string_view::npos)
            p.fail("rows use # o x and .");
        int byte = row * 2 + x / 8, bit = 7 - x % 8;
        if (black)
            data[std::size_t(byte)] = char(data[std::size_t(byte)] | (1 << bit));
        if (inMask)
            mask[std::size_t(byte)] = char(mask[std::size_t(byte)] | (1 << bit));
    }
}

// 'CURS': "hotspot v, h" and 16 rows of 16 characters: '#' black, 'o' white,
// '.' transparent, 'x' inverting.
std::string write_cursor(Parser& p)
{
    std::string data(32, '\0'), mask(32, '\0');
    long v = 0, h = 0;
    int rows = 0;
    while (!p.at_punct("}")) {
        if (p.peek().kind == TokenKind::String) {
            std::string row = p.expect_string();
            if (row.size() != 16 || rows >= 16)
                p.fail("a cursor has 16 rows of 16 characters");
            read_mask_row(p, row, rows, data, mask);
            ++rows;
            continue;
        }
        if (expect_word(p) != "hotspot")
            p.fail("expected 'hotspot' or a row");
        v = p.expect_number(0, 15, "hot spot v");
        p.expect_punct(",");
        h = p.expect_number(0, 15, "hot spot h");
    }
    if (rows != 16)
        p.fail("a cursor has 16 rows");
    return data + mask + be16(v) + be16(h);
}

// 'ics#': the small icon, 16 rows of 16 characters: '#' black, 'o' white, '.' outside
// the icon. Stored as the image's 32 bytes, then the mask's.
std::string write_small_icon(Parser& p)
{
    std::string data(32, '\0'), mask(32, '\0');
    int rows = 0;
    while (!p.at_punct("}")) {
        std::string row = p.expect_string();
        if (row.size() != 16 || rows >= 16 || row.find('x') != std::string::npos)
            p.fail("a small icon has 16 rows of 16 characters # o and .");
        read_mask_row(p, row, rows, data, mask);
        ++rows;
    }
    if (rows != 16)
        p.fail("a small icon has 16 rows");
    return data + mask;
}

// 'acur': "frames id, id, ..." : frame count, a zero frame counter, then each frame's
// 'CURS' id followed by two fill bytes.
std::string write_animated_cursor(Parser& p)
{
    std::vector<long> frames;
    if (expect_word(p) != "frames")
        p.fail("expected 'frames'");
    while (!p.at_punct("}")) {
        frames.push_back(p.expect_number(-32768, 32767, "cursor id"));
        if (p.at_punct(","))
            p.take();
    }
    std::string out = be16(long(frames.size())) + be16(0);
    for (long f : frames)
        out += be16(f) + be16(0);
    return out;
}

// The pixel art of a colour cursor or icon: palette entries "colour "c" red, green, blue"
// (16-bit components; '#' black and 'o' white are given) and 16 rows of 16 characters,
// each a palette character or '.' for transparent.
struct PixelArt {
    struct Entry {
        char key;
        long r, g, b;
    };
    std::vector<Entry> palette { { '#', 0, 0, 0 }, { 'o', 0xFFFF, 0xFFFF, 0xFFFF } };
    std::vector<std::string> rows;

    long index_of(char c) const
    {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (palette[i].key == c)
                return long(i);
        }
        return -1;
    }
};

// Reads one row or one colour entry of `what` ("a colour cursor") into `art`. Answers the
// word read instead when it starts neither, for the caller's own keys; "" otherwise.
std::string read_pixel_art_item(Parser& p, PixelArt& art, const std::string& what)
{
    if (p.peek().kind == TokenKind::String) {
        std::string row = p.expect_string();
        if (row.size() != 16 || art.rows.size() >= 16)
            p.fail(what + " has 16 rows of 16 characters");
        for (char c : row) {
            if (c != '.' && art.index_of(c) < 0)
                p.fail(std::string("no colour for '") + c + "'");
        }
        art.rows.push_back(row);
        return {};
    }
    std::string key = expect_word(p);
    if (key != "colour" && key != "color")
        return key;
    std::string name = p.expect_string();
    if (name.size() != 1 || name[0] == '.')
        p.fail("a colour is named by one character other than '.'");
    long r = p.expect_number(0, 0xFFFF, "red");
    p.expect_punct(",");
    long g = p.expect_number(0, 0xFFFF, "green");
    p.expect_punct(",");
    long b = p.expect_number(0, 0xFFFF, "blue");
    long at = art.index_of(name[0]);
    if (at > 1)
        p.fail("colour '" + name + "' given twice");
    if (at >= 0)
        art.palette[std::size_t(at)] = { name[0], r, g, b };
    else if (art.palette.size() >= 256)
        p.fail(what + " has at most 256 colours");
    else
        art.palette.push_back({ name[0], r, g, b });
    return {};
}

// 'crsr': "hotspot v, h", palette entries "colour "c" red, green, blue" (16-bit
// components), then 16 rows of 16 characters, each a palette character or '.' for
// transparent ('#' black and 'o' white need no entry). Stored as the colour cursor
// record, its pixel map (8 bits a pixel), the pixels and the colour table; the
// black-and-white form keeps the dark opaque pixels black.
std::string write_colour_cursor(Parser& p)
{
    PixelArt art;
    long v = 0, h = 0;
    while (!p.at_punct("}")) {
        const std::string key = read_pixel_art_item(p, art, "a colour cursor");
        if (key == "hotspot") {
            v = p.expect_number(0, 15, "hot spot v");
            p.expect_punct(",");
            h = p.expect_number(0, 15, "hot spot h");
        } else if (!key.empty()) {
            p.fail("expected 'hotspot', 'colour' or a row");
        }
    }
    const auto& rows = art.rows;
    const auto& palette = art.palette;
    const auto index_of = [&](char c) { return art.index_of(c); };
    using Entry = PixelArt::Entry;
    if (rows.size() != 16)
        p.fail("a colour cursor has 16 rows");
    std::string data(32, '\0'), mask(32, '\0'), pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            char c = rows[std::size_t(y)][std::size_t(x)];
            long at = c == '.' ? 0 : index_of(c);
            pixels += char(at);
            if (c == '.')
                continue;
            const Entry& e = palette[std::size_t(at)];
            bool dark = e.r * 30 + e.g * 59 + e.b * 11 < 0xFFFF * 50;
            int byte = y * 2 + x / 8, bit = 7 - x % 8;
            mask[std::size_t(byte)] = char(mask[std::size_t(byte)] | (1 << bit));
            if (dark)
                data[std::size_t(byte)] = char(data[std::size_t(byte)] | (1 << bit));
        }
    }
    const long kRecord = 96, kPixMap = 50, kRowBytes = 16;
    const long pixOffset = kRecord + kPixMap, tableOffset = pixOffset + kRowBytes * 16;
    std::string out = be16(0x8001) + be32(kRecord) + be32(pixOffset) + be32(0) + be16(0) + be32(0) + data + mask
        + be16(v) + be16(h) + be32(0) + be32(0);
    out += be32(0) + be16(0x8000 | kRowBytes) + be16(0) + be16(0) + be16(16) + be16(16) + be16(0) + be16(0) + be32(0)
        + be32(0x00480000) + be32(0x00480000) + be16(0) + be16(8) + be16(1) + be16(8) + be32(0) + be32(tableOffset)
        + be32(0);
    out += pixels;
    out += be32(0) + be16(0) + be16(long(palette.size()) - 1);
    for (std::size_t i = 0; i < palette.size(); ++i)
        out += be16(long(i)) + be16(palette[i].r) + be16(palette[i].g) + be16(palette[i].b);
    return out;
}

// 'cicn': palette entries "colour "c" red, green, blue" (16-bit components; '#' black
// and 'o' white are given), then 16 rows of 16 characters, each a palette character or
// '.' for transparent. Stored as the colour icon record (pixel map, mask and bitmap
// headers, a data handle), the mask, the black-and-white bitmap (dark opaque pixels),
// the colour table and the pixels (8 bits a pixel).
std::string write_colour_icon(Parser& p)
{
    PixelArt art;
    while (!p.at_punct("}")) {
        if (!read_pixel_art_item(p, art, "a colour icon").empty())
            p.fail("expected 'colour' or a row");
    }
    const auto& rows = art.rows;
    const auto& palette = art.palette;
    const auto index_of = [&](char c) { return art.index_of(c); };
    using Entry = PixelArt::Entry;
    if (rows.size() != 16)
        p.fail("a colour icon has 16 rows");
    std::string mask(32, '\0'), bits(32, '\0'), pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            char c = rows[std::size_t(y)][std::size_t(x)];
            long at = c == '.' ? 0 : index_of(c);
            pixels += char(c == '.' ? 1 : at); // transparent pixels are white under the mask
            if (c == '.')
                continue;
            const Entry& e = palette[std::size_t(at)];
            bool dark = e.r * 30 + e.g * 59 + e.b * 11 < 0xFFFF * 50;
            int byte = y * 2 + x / 8, bit = 7 - x % 8;
            mask[std::size_t(byte)] = char(mask[std::size_t(byte)] | (1 << bit));
            if (dark)
                bits[std::size_t(byte)] = char(bits[std::size_t(byte)] | (1 << bit));
        }
    }
    const long kRowBytes = 16;
    const std::string bounds = be16(0) + be16(0) + be16(16) + be16(16);
    std::string out = be32(0) + be16(0x8000 | kRowBytes) + bounds + be16(0) + be16(0) + be32(0) + be32(0x00480000)
        + be32(0x00480000) + be16(0) + be16(8) + be16(1) + be16(8) + be32(0) + be32(0) + be32(0);
    out += be32(0) + be16(2) + bounds; // the mask
    out += be32(0) + be16(2) + bounds; // the bitmap
    out += be32(0);                    // the data handle
    out += mask + bits;
    out += be32(0) + be16(0) + be16(long(palette.size()) - 1);
    for (std::size_t i = 0; i < palette.size(); ++i)
        out += be16(long(i)) + be16(palette[i].r) + be16(palette[i].g) + be16(palette[i].b);
    out += pixels;
    return out;
}

// 'CNTL': bounds, value, visible, maximum, minimum, the control definition, reference
// and title.
std::string write_control(Parser& p)
{
    std::string bounds(8, '\0'), title;
    long value = 0, minimum = 0, maximum = 0, proc = 0, refcon = 0;
    bool visible = true;
    while (!p.at_punct("}")) {
        std::string key = expect_word(p);
        if (key == "bounds") bounds = expect_rect(p);
        else if (key == "value") value = p.expect_number(-32768, 32767, "value");
        else if (key == "min") minimum = p.expect_number(-32768, 32767, "minimum");
        else if (key == "max") maximum = p.expect_number(-32768, 32767, "maximum");
        else if (key == "proc") proc = p.expect_number(0, 32767, "control definition");
        else if (key == "visible") visible = true;
        else if (key == "invisible") visible = false;
        else if (key == "refcon") refcon = p.expect_number(-0x7FFFFFFF, 0x7FFFFFFF, "reference");
        else if (key == "title") title = p.expect_string();
        else p.fail("unknown control field '" + key + "'");
    }
    return bounds + be16(value) + char(visible ? 0xFF : 0) + '\0' + be16(maximum) + be16(minimum) + be16(proc)
        + be32(refcon) + pstring(title);
}

// 'docX' and 'docZ': the 1332-byte page setup record. Lengths of the fold-up template are
// given in thousandths of an inch and its ratios in thousandths, since the lexer knows
// only integers; everything not given is zero.
std::string bef32(double v)
{
    float f = float(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return be32(long(bits));
}

std::string write_page_setup(Parser& p)
{
    std::string out(1332, '\0');
    auto put = [&](size_t at, const std::string& bytes) { out.replace(at, bytes.size(), bytes); };
    auto thousandths = [&](const char* what) { return double(p.expect_number(0, 1000000, what)) / 1000.0; };
    static const std::map<std::string, int> kFlags = {
        { "printable", 12 }, { "exported", 11 }, { "printed", 10 }, { "safeareas", 9 }, { "custom", 8 },
        { "centermarks", 7 }, { "grid", 6 }, { "video", 5 }, { "overlay", 2 }, { "default", 1 }, { "hidden", 0 },
    };
    long flags = 0, opacity = 100;
    put(16, be16(822));
    put(44, be32(6));
    while (!p.at_punct("}")) {
        std::string key = expect_word(p);
        if (key == "page") {
            std::string r = expect_rect(p);
            put(0, r);
            put(8, r);
        } else if (key == "kind") {
            out[28] = char(p.expect_number(1, 8, "document kind"));
        } else if (key == "unit") {
            out[26] = char(p.expect_number(0, 4, "unit"));
        } else if (key == "item") {
            out[27] = char(p.expect_number(0, 255, "menu item"));
        } else if (key == "columns") {
            out[24] = char(p.expect_number(0, 64, "grid columns"));
            p.expect_punct(",");
            out[25] = char(p.expect_number(0, 64, "grid rows"));
        } else if (key == "background") {
            for (int i = 0; i < 3; ++i) {
                put(38 + 2 * i, be16(p.expect_number(0, 65535, "colour component")));
                if (i < 2)
                    p.expect_punct(",");
            }
        } else if (key == "template") {
            put(1080, be32(p.expect_number(0, 106, "template type")));
        } else if (key == "fold") {
            for (int i = 0; i < 3; ++i) {
                put(1088 + 4 * i, bef32(thousandths("fold-up length")));
                if (i < 2)
                    p.expect_punct(",");
            }
        } else if (key == "opacity") {
            opacity = p.expect_number(1, 100, "opacity");
        } else if (key == "bag") {
            // top fold-over, opening, handle width, handle thickness, hole centre
            const size_t at[] = { 1152, 1168, 1172, 1176, 1180 };
            for (int i = 0; i < 5; ++i) {
                put(at[i], bef32(thousandths("bag ratio")));
                if (i < 4)
                    p.expect_punct(",");
            }
        } else if (key == "holes") {
            out[1184] = char(p.expect_number(0, 3, "die-cut hole kind"));
        } else if (auto flag = kFlags.find(key); flag != kFlags.end()) {
            flags |= 1L << flag->second;
        } else {
            p.fail("unknown page setup field '" + key + "'");
        }
    }
    put(20, be16(flags));
    put(1148, be32(opacity));
    return out;
}


// The shape presets: 46 envelopes of 98 bytes. `shape { top h v, h v, h v, h v [curve]
// bottom h v, h v, h v, h v [curve] }` gives each edge as its end point, two control
// points and its far end (points as h v); `arc { start A extent E thickness T }` a circle
// band. Missing entries repeat the first.
std::string write_shape_presets(Parser& p)
{
    constexpr std::size_t kRecordBytes = 98;
    constexpr std::size_t kCount = 46;
    std::vector<std::string> records;
    auto point = [&p](long* h, long* v) {
        *h = p.expect_number(-32768, 32767, "point h");
        *v = p.expect_number(-32768, 32767, "point v");
    };
    while (p.peek().kind == TokenKind::Identifier) {
        const std::string kind = p.take().text;
        std::string rec(kRecordBytes, '\0');
        auto put16 = [&rec](std::size_t at, long value) { rec.replace(at, 2, be16(value)); };
        p.expect_punct("{");
        if (kind == "arc") {
            long start = 0, extent = 360, thickness = 3000;
            while (p.peek().kind == TokenKind::Identifier) {
                const std::string key = p.take().text;
                if (key == "start") start = p.expect_number(-360, 360, "start angle");
                else if (key == "extent") extent = p.expect_number(1, 360, "extent");
                else if (key == "thickness") thickness = p.expect_number(1, 32767, "thickness");
                else p.fail("unknown arc field '" + key + "'");
            }
            put16(4, 100);
            put16(6, 100);
            rec[8] = 1;
            put16(14, start);
            put16(16, extent);
            put16(18, thickness);
        } else if (kind == "shape") {
            long top = 32767, left = 32767, bottom = -32768, right = -32768;
            // Edge points at 14 (top: p1, p2, c1, c2) and 30 (bottom), each stored v then h.
            for (const char* edge : { "top", "bottom" }) {
                const std::string key = p.take().text;
                if (key != edge)
                    p.fail(std::string("expected '") + edge + "'");
                long h[4], v[4];
                for (int i = 0; i < 4; ++i) {
                    if (i)
                        p.expect_punct(",");
                    point(&h[i], &v[i]);
                    top = std::min(top, v[i]);
                    bottom = std::max(bottom, v[i]);
                    left = std::min(left, h[i]);
                    right = std::max(right, h[i]);
                }
                const std::size_t base = std::string(edge) == "top" ? 14 : 30;
                const int order[4] = { 0, 3, 1, 2 };
                for (int i = 0; i < 4; ++i) {
                    put16(base + std::size_t(i) * 4, v[order[i]]);
                    put16(base + std::size_t(i) * 4 + 2, h[order[i]]);
                }
                if (p.peek().kind == TokenKind::Identifier && p.peek().text == "curve") {
                    p.take();
                    rec[std::string(edge) == "top" ? 11 : 12] = 1;
                }
            }
            put16(0, top);
            put16(2, left);
            put16(4, bottom);
            put16(6, right);
            rec[9] = 1; // the characters follow the envelope
        } else {
            p.fail("expected 'shape' or 'arc'");
        }
        p.expect_punct("}");
        records.push_back(std::move(rec));
    }
    if (records.empty() || records.size() > kCount)
        p.fail("a shape table holds 1 to 46 shapes");
    std::string out;
    for (std::size_t i = 0; i < kCount; ++i)
        out += i < records.size() ? records[i] : records[0];
    return out;
}

const std::map<std::string, Writer>& writers()
{
    static const std::map<std::string, Writer> kWriters = {
        { "STR#", write_string_list },
        { "STR ", write_string },
        { "TEXT", write_text },
        { "WSTR", write_wide_string },
        { "DLOG", write_dialog },
        { "ALRT", write_alert },
        { "DITL", write_item_list },
        { "dctb", write_dialog_colors },
        { "xmnu", write_menu_extensions },
        { "MENU", [](Parser& p) { return write_menu(p, g_currentID); } },
        { "CURS", write_cursor },
        { "ics#", write_small_icon },
        { "acur", write_animated_cursor },
        { "crsr", write_colour_cursor },
        { "cicn", write_colour_icon },
        { "CNTL", write_control },
        { "docX", write_page_setup },
        { "docZ", write_page_setup },
        { "SHAP", write_shape_presets },
    };
    return kWriters;
}

// ---- Files ----------------------------------------------------------------------------------------

const std::map<std::string, UInt8> kAttributes = {
    { "sysheap", 64 },
    { "purgeable", 32 },
    { "locked", 16 },
    { "protected", 8 },
    { "preload", 4 },
};

// String lists met so far, by id: their items and their place in the image.
struct ListPart {
    std::size_t index;
    StringItems items;
};
using StringLists = std::map<ResID, ListPart>;

void compile_source(const std::string& file, lv::ResourceForkImage& image, std::set<std::pair<ResType, ResID>>& seen,
    StringLists& lists)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CompileError { file + ": cannot be read" };
    std::stringstream buffer;
    buffer << in.rdbuf();
    Lexer lexer(buffer.str(), file);
    Parser p(lexer);
    while (p.peek().kind != TokenKind::End) {
        Token keyword = p.take();
        if (keyword.kind != TokenKind::Identifier || keyword.text != "resource")
            p.fail("expected 'resource'");
        if (p.peek().kind != TokenKind::FourCC)
            p.fail("expected a type code such as 'STR#'");
        std::string typeText = p.take().text;
        lv::ResourceRecord rec;
        rec.type = lv::load_be32(typeText.data());
        rec.id = ResID(p.expect_number(-32768, 32767, "resource id"));
        bool isList = typeText == "STR#";
        bool continued = isList && lists.count(rec.id);
        if (!seen.insert({ rec.type, rec.id }).second && !continued)
            p.fail("resource '" + typeText + "' " + std::to_string(rec.id) + " is defined twice");
        if (p.peek().kind == TokenKind::String) {
            rec.hasName = true;
            rec.name = p.expect_string();
        }
        bool hex = false;
        while (p.peek().kind == TokenKind::Identifier) {
            std::string word = p.take().text;
            if (word == "hex") {
                hex = true;
            } else if (auto it = kAttributes.find(word); it != kAttributes.end()) {
                rec.attributes |= it->second;
            } else {
                p.fail("unknown attribute '" + word + "'");
            }
        }
        if (isList && !hex) {
            p.expect_punct("{");
            if (continued && p.peek().kind != TokenKind::Number && !p.at_punct("}"))
                p.fail("a continued 'STR#' " + std::to_string(rec.id) + " numbers its first item");
            StringItems items = parse_string_items(p);
            p.expect_punct("}");
            if (continued) {
                ListPart& part = lists[rec.id];
                for (auto& [number, text] : items)
                    if (!part.items.emplace(number, text).second)
                        p.fail("'STR#' " + std::to_string(rec.id) + " item " + std::to_string(number)
                            + " is given twice");
                auto& existing = image.resources[part.index];
                existing.data = encode_string_list(part.items);
                existing.attributes |= rec.attributes;
                if (!existing.hasName && rec.hasName) {
                    existing.hasName = true;
                    existing.name = rec.name;
                }
                continue;
            }
            rec.data = encode_string_list(items);
            lists[rec.id] = { image.resources.size(), std::move(items) };
        } else if (hex) {
            if (isList && lists.count(rec.id))
                p.fail("'STR#' " + std::to_string(rec.id) + " is defined twice");
            rec.data = p.hex_body();
        } else {
            auto it = writers().find(typeText);
            if (it == writers().end())
                p.fail("no writer for type '" + typeText + "' (give its bytes with 'hex')");
            p.expect_punct("{");
            g_currentID = rec.id;
            rec.data = it->second(p);
            p.expect_punct("}");
        }
        image.resources.push_back(std::move(rec));
    }
}

}

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else
            sources.push_back(arg);
    }
    if (output.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: lvrez -o <output> <source>...\n");
        return 2;
    }
    try {
        lv::ResourceForkImage image;
        std::set<std::pair<ResType, ResID>> seen;
        StringLists lists;
        for (auto& source : sources)
            compile_source(source, image, seen, lists);
        std::string bytes;
        if (OSErr err = lv::build_resource_fork(image, &bytes))
            throw CompileError { "the resources exceed the resource file's limits (error " + std::to_string(err) + ")" };
        if (OSErr err = lv::write_file_atomically(output, bytes))
            throw CompileError { output + ": cannot be written (error " + std::to_string(err) + ")" };
    } catch (const CompileError& e) {
        std::fprintf(stderr, "lvrez: %s\n", e.message.c_str());
        return 1;
    }
    return 0;
}
