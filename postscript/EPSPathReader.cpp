/*
 * Reads Illustrator path text into lists of path nodes and makes path objects, or one object's
 * shape, from them. Reader supplies characters to Parser, which stacks numbers as operands and
 * lets each operator letter consume them, adding nodes whose y is turned to run down the page.
 * Group marks and the end of the text cut the nodes into objects. ParseEPSPathText takes its text
 * from gReaderText, so that must be set first, as ImportEPSPathsFromHandle does. The closing
 * functions read big-endian numbers from an open file.
 */
#include "postscript/EPSPathReader.h"

#include "model/PathShapes.h"
#include "model/SizeLimits.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>

// Whether the text parsed last held a filling operator; written on every parse, with or without a
// target.
UInt8 gNewPathFilled;
UInt32 gCustomPathIndex;
UInt32 gContourIndex;

namespace {

// The height of the page the text's y axis counts up from.
constexpr SInt64 kReaderPageHeight = 780;
constexpr int kMaxOperands = 100;
constexpr int kEndOfText = 4;
// Integer parts beyond 16.16 saturate at the largest coordinate.
constexpr SInt64 kMaxMagnitude = SInt64(32767) << 16;

// Characters with one character of pushback; the value 4 stands for the end.
class Reader {
public:
    explicit Reader(std::span<const char> text)
        : m_text(text)
    {
    }
    int get()
    {
        if (m_pushed) {
            m_pushed = false;
            return m_last;
        }
        // The signed cast makes bytes from 0x80 up negative, so they match no operator or digit. A
        // byte of value 4 in the text reads as its end.
        m_last = m_at < m_text.size() ? static_cast<signed char>(m_text[m_at]) : kEndOfText;
        // Stops one past the size, so asking again after the end keeps answering the end value.
        if (m_at <= m_text.size())
            ++m_at;
        return m_last;
    }
    // Only the latest character can be put back; a second call before the next get changes
    // nothing.
    void unget() { m_pushed = true; }

private:
    std::span<const char> m_text;
    std::size_t m_at = 0;
    int m_last = kEndOfText;
    bool m_pushed = false;
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_space(int c) { return c == ' ' || c == '\r' || c == '\n'; }

class Parser {
public:
    explicit Parser(std::span<const char> text)
        : m_in(text)
    {
    }

    lv::EPSPathParse run()
    {
        // The order matters: the body starts just after the setup section, and finish turns
        // whatever nodes are left into the last object.
        skip_prolog();
        body();
        finish();
        m_result.filled = m_filled;
        return std::move(m_result);
    }

private:
    void skip_prolog()
    {
        // Skips everything up to a line starting "%%EndSetup": the first percent sign is matched
        // here and the other nine characters below. A text without that line is used up here and
        // yields no objects.
        bool lineStart = true;
        for (;;) {
            const int c = m_in.get();
            if (c == kEndOfText)
                return;
            if (c == '%' && lineStart) {
                char word[10] = {};
                int n = 0;
                while (n < 9) {
                    const int d = m_in.get();
                    if (d == kEndOfText || d == '\n')
                        break;
                    word[n++] = char(d);
                }
                if (n == 9 && std::memcmp(word, "%EndSetup", 9) == 0)
                    return;
                lineStart = false;
                continue;
            }
            lineStart = c == '\r' || c == '\n';
        }
    }

    // Limits a value to plus or minus 32767 in 16.16 and ignores operands once 100 are waiting, so
    // neither a huge number nor a long array can overrun the stack.
    void push(SInt64 value)
    {
        if (m_count < kMaxOperands)
            m_stack[m_count++] = Fixed(std::clamp(value, -kMaxMagnitude, kMaxMagnitude));
    }
    // An operator with too few operands reads zeros instead of running below the stack.
    Fixed pop() { return m_count > 0 ? m_stack[--m_count] : 0; }
    void drop(int n) { m_count = std::max(0, m_count - n); }
    void clear() { m_count = 0; }

    // Turns a y that counts up from the foot of the 780-point page into a v that counts down from
    // its top: y 100 becomes v 680. The subtraction is done in 64 bits and clamped, as a far
    // negative y would overflow a Fixed.
    Fixed v_of(Fixed y) const
    {
        return Fixed(std::clamp((kReaderPageHeight << 16) - SInt64(y), -kMaxMagnitude, kMaxMagnitude));
    }

    void append(UInt16 kind, Fixed h, Fixed v, bool appended) { m_nodes.push_back({ kind, appended, h, v }); }

    // Moves alone draw nothing, so only a line or a curve end makes the nodes worth an object.
    bool has_segments() const
    {
        return std::any_of(m_nodes.begin(), m_nodes.end(),
            [](const lv::EPSPathNode& n) { return n.kind == kPathLine || n.kind == kPathCurveEnd; });
    }

    void close()
    {
        append(kPathClose, m_startH, m_startV, false);
    }

    void make_object()
    {
        m_result.objects.push_back(std::move(m_nodes));
        m_nodes.clear();
    }

    // Builds the value in 16.16 while reading: "12" goes from 1 * 65536 to 12 * 65536. Each minus
    // sign flips the sign, so "--5" is 5. The character that ends the number is put back, since it
    // may be an operator.
    void number()
    {
        SInt64 value = 0;
        bool negative = false;
        int c;
        for (;;) {
            c = m_in.get();
            if (c == '-')
                negative = !negative;
            else if (c == '+')
                continue;
            else if (is_digit(c))
                value = std::min(value * 10 + SInt64(c - '0') * 65536, kMaxMagnitude * 10);
            else
                break;
        }
        if (c == '.') {
            SInt64 fraction = 0, divisor = 1;
            int digits = 0;
            while (is_digit(c = m_in.get())) {
                // Three decimals count and the rest are read but dropped, so that they don't turn
                // into a number of their own. For "12.3456" the fraction is 345 * 65536 / 1000 =
                // 22609, and the value 786432 + 22609 = 809041.
                if (digits++ < 3) {
                    fraction = fraction * 10 + SInt64(c - '0') * 65536;
                    divisor *= 10;
                }
            }
            m_in.unget();
            value += fraction / divisor;
        } else {
            m_in.unget();
        }
        push(negative ? -value : value);
    }

    void move_to(bool dropFour)
    {
        // Operands come off in reverse, y before x, as in every operator here that takes points.
        const Fixed y = pop(), x = pop();
        m_currentH = m_startH = x;
        m_currentV = m_startV = v_of(y);
        append(kPathMove, x, m_startV, false);
        // A fresh subpath has no segments yet; m_open turns true with its first line or curve, so
        // a bare move never gets a close node.
        m_open = false;
        // The four-operand form leaves anything deeper on the stack alone, while the plain move
        // empties it.
        if (dropFour)
            drop(4);
        else
            clear();
    }

    void line_to(bool appended)
    {
        const Fixed y = pop(), x = pop();
        m_currentH = x;
        m_currentV = v_of(y);
        append(kPathLine, x, m_currentV, appended);
        m_open = true;
    }

    // Adds three nodes in a fixed order: first control, second control, end. After "0 0 m", the
    // text "10 20 30 40 v" gives controls (0, 0) and (10, 20) and the end (30, 40), before y is
    // flipped.
    void curve(int form, bool appended)
    {
        // form 0: c (two controls), 1: v (first control the current point), 2: y (second
        // control the end point).
        const Fixed y3 = pop(), x3 = pop();
        Fixed x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (form == 0) {
            y2 = pop(), x2 = pop(), y1 = pop(), x1 = pop();
        } else if (form == 1) {
            y2 = pop(), x2 = pop();
        } else {
            y1 = pop(), x1 = pop();
        }
        const Fixed v3 = v_of(y3);
        if (form == 1)
            append(kPathControl1, m_currentH, m_currentV, appended);
        else
            append(kPathControl1, x1, v_of(y1), appended);
        if (form == 2)
            append(kPathControl2, x3, v3, appended);
        else
            append(kPathControl2, x2, v_of(y2), appended);
        append(kPathCurveEnd, x3, v3, appended);
        m_currentH = x3;
        m_currentV = v3;
        m_open = true;
        clear();
    }

    // Ends a subpath and returns the current point to its start. With onlyWhenOpen the fill mark
    // needs a segment since the last move or close; without it the text counts as filled
    // regardless. Nothing clears m_filled again, so one fill speaks for the whole text.
    void fill_close(bool markFilled, bool onlyWhenOpen)
    {
        if (markFilled && (!onlyWhenOpen || m_open))
            m_filled = true;
        if (m_open)
            close();
        m_currentH = m_startH;
        m_currentV = m_startV;
        m_open = false;
        clear();
    }

    // Cuts an object at a group mark. Marks with no segments before them make nothing, so nested
    // groups add no empty objects.
    void group_mark()
    {
        if (!has_segments())
            return;
        // In a filled text an outline still open is closed before it is stored; in a text with no
        // fill so far it stays open.
        if (m_open && m_filled)
            close();
        make_object();
        m_open = false;
    }

    // Cuts the list back to just before its last move; without a move the list stays as it is.
    void discard_last_subpath()
    {
        for (std::size_t i = m_nodes.size(); i-- > 0;)
            if (m_nodes[i].kind == kPathMove) {
                m_nodes.resize(i);
                return;
            }
    }

    // Reads the next character; a space or line end is put back and answers true.
    bool next_is_space(int* next)
    {
        *next = m_in.get();
        if (is_space(*next)) {
            m_in.unget();
            return true;
        }
        return false;
    }

    // The character after a letter that no two-letter case named: consumed, and a
    // printing character clears the operands.
    void other_after(int c)
    {
        if (c >= 0x21 && c <= 0x7E)
            clear();
    }

    // The operator loop. Each way out, the end of the text included, only leaves the loop, and
    // finish still stores the nodes gathered so far.
    void body()
    {
        m_nodes.clear();
        m_open = false;
        clear();
        for (;;) {
            const int c = m_in.get();
            if (c == kEndOfText)
                return;
            // The first character is put back so that number sees the whole number, sign included.
            if (is_digit(c) || c == '+' || c == '-') {
                m_in.unget();
                number();
                continue;
            }
            int n = 0;
            switch (c) {
            case '%': {
                char word[9] = {};
                int count = 0;
                bool stoppedAtCR = false;
                while (count < 8) {
                    const int d = m_in.get();
                    if (d == kEndOfText)
                        return;
                    if (d == '\r') {
                        stoppedAtCR = true;
                        break;
                    }
                    word[count++] = char(d);
                }
                // The first percent sign is already consumed, so these match lines starting
                // "%%PageTra" and "%%Trailer", after which no paths are read.
                if (count == 8 && (std::memcmp(word, "%PageTra", 8) == 0 || std::memcmp(word, "%Trailer", 8) == 0))
                    return;
                if (!stoppedAtCR)
                    for (int d = m_in.get(); d != '\r'; d = m_in.get())
                        if (d == kEndOfText)
                            return;
                break;
            }
            // Strings and names are passed over whole, as their letters would otherwise be taken
            // for operators.
            case '(':
                for (int d = m_in.get(); d != ')'; d = m_in.get())
                    if (d == kEndOfText)
                        return;
                break;
            case '/':
                for (int d = m_in.get(); !is_space(d); d = m_in.get())
                    if (d == kEndOfText)
                        return;
                break;
            case '_':
                return;
            case 'm':
                move_to(false);
                break;
            case 'e':
                move_to(true);
                break;
            case 'l':
                line_to(true);
                break;
            // The second letter decides: a space or line end makes this a line, while "Lb", "LB"
            // and "Ln" are other operators whose second letter must not run by itself.
            case 'L':
                if (next_is_space(&n))
                    line_to(false);
                else if (n == 'b')
                    clear();
                else if (n != 'n' && n != 'B')
                    other_after(n);
                break;
            case 'c':
            case 'C':
                curve(0, c == 'c');
                break;
            case 'v':
            case 'V':
                curve(1, c == 'v');
                break;
            case 'y':
            case 'Y':
                curve(2, c == 'y');
                break;
            case 'h':
            case 'H':
            case 'x':
                fill_close(true, true);
                break;
            case 'f':
            case 'F':
                fill_close(true, false);
                break;
            case 'b':
            case 'B':
                if (next_is_space(&n))
                    fill_close(true, false);
                else
                    other_after(n);
                break;
            case 'n':
            case 'N':
                if (m_open) {
                    close();
                    m_open = false;
                }
                break;
            case 's':
            case 'S':
                clear();
                break;
            case 'u':
            case 'U':
                group_mark();
                break;
            // A star before a space or line end takes back the last subpath. In "*u" and "*U" the
            // letter is swallowed here and never reaches group_mark, so the subpaths between them
            // stay in one object.
            case '*':
                if (next_is_space(&n))
                    discard_last_subpath();
                else if (n != 'u' && n != 'U' && n != 'w' && n != 'W')
                    other_after(n);
                break;
            case 'z':
                drop(4);
                break;
            case 'A':
                if (next_is_space(&n) || n == 'r')
                    drop(1);
                else
                    other_after(n);
                break;
            // These settings take one operand; only that one is dropped, and those beneath it wait
            // for the next operator.
            case 'D':
            case 'J':
            case 'M':
            case 'O':
            case 'R':
            case 'd':
            case 'i':
            case 'w':
                drop(1);
                break;
            case 'X':
                if (next_is_space(&n))
                    clear();
                else if (n == 'R')
                    drop(1);
                else
                    other_after(n);
                break;
            case 'G':
            case 'T':
                if (!next_is_space(&n))
                    other_after(n);
                break;
            case '\'':
            case 'K':
            case 'P':
            case 'g':
            case 'k':
            case 'p':
                clear();
                break;
            default:
                break;
            }
        }
    }

    void finish()
    {
        // Paths outside a group meet no group mark, so the last object is often made here.
        if (!has_segments())
            return;
        if (m_open && m_filled)
            close();
        make_object();
    }

    Reader m_in;
    Fixed m_stack[kMaxOperands] {};
    int m_count = 0;
    // Before the first move the origin of the text's page stands in for both points.
    Fixed m_currentH = 0, m_currentV = Fixed(kReaderPageHeight << 16);
    Fixed m_startH = 0, m_startV = Fixed(kReaderPageHeight << 16);
    bool m_open = false;
    bool m_filled = false;
    std::vector<lv::EPSPathNode> m_nodes;
    lv::EPSPathParse m_result;
};

// The parsed text handed to the parse entry point by the handle wrappers.
std::span<const char> gReaderText;

bool load_nodes(const std::vector<lv::EPSPathNode>& nodes)
{
    // The node list is shared, so the nodes of the object before must go first. After a failure it
    // holds only part of the path, and callers must not build from it.
    ResetPathNodeList();
    for (const lv::EPSPathNode& n : nodes)
        if (!AppendPathNode(n.h, n.v, n.kind, n.appended))
            return false;
    return true;
}

}

lv::EPSPathParse lv::parse_eps_paths(std::span<const char> text) { return Parser(text).run(); }

// Without a target each parsed object becomes a new path object, in text order. With a target only
// the last parsed object is used, and a text with no paths leaves the target untouched. The answer
// is 1 in every case.
SInt16 ParseEPSPathText(ObjectRecHandle target)
{
    const lv::EPSPathParse parse = lv::parse_eps_paths(gReaderText);
    gNewPathFilled = parse.filled ? 1 : 0;
    if (!target) {
        // Paths the text fills keep their library style; outlines only drawn become strokes.
        const UInt8 keepStyle = gKeepStyleStrokeSettings;
        // A shared setting, borrowed for the new objects and put back after the loop.
        gKeepStyleStrokeSettings = gNewPathFilled;
        for (const auto& nodes : parse.objects)
            if (load_nodes(nodes))
                (void)NewPathObject(); // an object that cannot be stored is left out; the others stay
        gKeepStyleStrokeSettings = keepStyle;
        return 1;
    }
    if (parse.objects.empty() || !load_nodes(parse.objects.back()))
        return 1;
    ComputePathBounds();
    (void)SetObjectShapeFromPath(target, 1, SInt32(parse.objects.back().size()) - 1);
    return 1;
}

SInt16 ImportEPSPathsFromHandle(ObjectRecHandle target, Handle text)
{
    if (!text || !*text)
        return 1;
    // The span points straight into the handle's block, which must not move while the parser reads
    // it and new objects are allocated.
    HLock(text);
    gReaderText = { *text, std::size_t(GetHandleSize(text)) };
    const SInt16 result = ParseEPSPathText(target);
    // Cleared before unlocking, so that no later parse reads through a pointer to a block that may
    // have moved.
    gReaderText = {};
    HUnlock(text);
    return result;
}

// The rectangle is not used: the target object alone decides where the path goes.
void LoadEPSPathsIntoObject(ObjectRecHandle object, Handle text, const Rect*)
{
    ImportEPSPathsFromHandle(object, text);
}

namespace {

// Reads count bytes, at most 4, with the highest first: 0x01 0x02 gives 258. A failed or short
// read answers 0, which a caller can't tell from a stored zero.
UInt32 read_big_endian(SInt16 refNum, int count)
{
    UInt8 bytes[4] = {};
    SInt32 n = count;
    if (FSRead(refNum, &n, bytes) != noErr || n != count)
        return 0;
    UInt32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

}

UInt32 ReadFileLong(SInt16 refNum) { return read_big_endian(refNum, 4); }
UInt16 ReadFileWord(SInt16 refNum) { return UInt16(read_big_endian(refNum, 2)); }
UInt8 ReadFileByte(SInt16 refNum) { return UInt8(read_big_endian(refNum, 1)); }
