// Reading Illustrator-style path text: the operators' nodes, group marks, the filled
// flag, the end markers, and damaged or hostile text refused without harm.
#include "postscript/EPSPathReader.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Feeds short path texts to the reader and checks the nodes, the object count and the filled flag
// that come back. Each text goes through parse as a pointer and a length, and kinds turns an
// object's nodes into a string of digits, so a whole path compares as one word. In the well-formed
// texts the path operators follow an %%EndSetup line. The last test asks only that damaged text
// gets through the reader and that no node has an unknown kind.
lv::EPSPathParse parse(const std::string& text) { return lv::parse_eps_paths({ text.data(), text.size() }); }

// One character per node is enough because the kinds run from 1 to 6: "1226" is a move, two lines
// and a close.
std::string kinds(const std::vector<lv::EPSPathNode>& nodes)
{
    std::string s;
    for (const auto& n : nodes)
        s += char('0' + n.kind);
    return s;
}

TEST(EPSPathReader, SquareBodyMakesOneFilledObject)
{
    const auto p = parse("%!PS-Adobe-3.0\r%%EndSetup\r0 0 m 100 0 l 100 100 l f\r");
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_TRUE(p.filled);
    const auto& n = p.objects[0];
    EXPECT_EQ(kinds(n), "1226");
    // Heights are flipped about 780: a y of 0 in the text gives 780, and the third node's 100
    // gives 680.
    EXPECT_EQ(n[0].v, Long2Fix(780));
    EXPECT_EQ(n[2].h, Long2Fix(100));
    EXPECT_EQ(n[2].v, Long2Fix(680));
    EXPECT_EQ(n[3].h, 0);
    EXPECT_EQ(n[3].v, Long2Fix(780)) << "the close lies at the subpath start";
    EXPECT_TRUE(n[1].appended);
}

TEST(EPSPathReader, OperatorTable)
{
    // Each curve operator (c, v or y) adds three nodes, of kinds 4, 5 and 3, though v and y take
    // four numbers where c takes six. In the second case the f belongs to the second group, yet
    // the flag is set: it speaks for the whole text, not for the first object.
    struct {
        const char* body;
        std::size_t objects;
        const char* firstKinds;
        bool filled;
    } const cases[] = {
        { "0 0 m 100 0 l 100 100 l S", 1, "122", false },
        { "u 0 0 m 1 1 l U u 5 5 m 6 6 l f U", 2, "12", true },
        { "0 0 m 10 10 20 20 30 30 c 40 40 50 50 v 60 60 70 70 y h", 1, "14534534536", true },
        { "0 0 m 5 5 l %%PageTrailer\r 9 9 l", 1, "12", false },
        { "0 0 m 5 5 l _ 9 9 l", 1, "12", false },
        // "*" alone discards the last subpath.
        { "0 0 m 5 5 l * 7 7 m 8 8 l", 1, "12", false },
        { "0 0 m 5 5 l 7 7 m 8 8 l *\r", 1, "12", false },
        { "0 0 m", 0, "", false },
        { "", 0, "", false },
    };
    for (const auto& c : cases) {
        const auto p = parse(std::string("%%EndSetup\r") + c.body);
        ASSERT_EQ(p.objects.size(), c.objects) << c.body;
        if (c.objects) {
            EXPECT_EQ(kinds(p.objects[0]), c.firstKinds) << c.body;
        }
        EXPECT_EQ(p.filled, c.filled) << c.body;
    }
}

TEST(EPSPathReader, NumbersAsTheReaderReadsThem)
{
    // 2 3 stay on the stack; the line goes to (4, 780 - 5).
    auto p = parse("%%EndSetup\r0 0 m 2 3 4 5 l 1-2 .5 l 12.3456 -.5 l S");
    ASSERT_EQ(p.objects.size(), 1u);
    const auto& n = p.objects[0];
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[1].h, Long2Fix(4));
    EXPECT_EQ(n[1].v, Long2Fix(775));
    // A minus inside a number negates all its digits, so 1-2 reads as -12.
    EXPECT_EQ(n[2].h, Long2Fix(-12));
    EXPECT_EQ(n[2].v, Long2Fix(780 - 5)) << ".5 reads as 5";
    // Three decimals count and the rest are dropped: 12.3456 gives 12 + 345/1000.
    EXPECT_EQ(n[3].h, Long2Fix(12) + Fixed(Long2Fix(345) / 1000));
    // After a minus the point does count: -.5 is minus a half, and 780 - (-0.5) is 780.5.
    EXPECT_EQ(n[3].v, Long2Fix(780) + Long2Fix(1) / 2);
}

TEST(EPSPathReader, HugeNumbersSaturateInsteadOfOverflowing)
{
    const auto p = parse("%%EndSetup\r99999999999999 -99999999999999 m 32768 0 l S");
    ASSERT_EQ(p.objects.size(), 1u);
    // The whole part of a Fixed is a signed 16-bit number, so 32767 is the limit; the line's 32768
    // is just one above it.
    EXPECT_EQ(p.objects[0][0].h, Fixed(32767 << 16));
    EXPECT_EQ(p.objects[0][1].h, Fixed(32767 << 16));
}

TEST(EPSPathReader, OperandStackHoldsOneHundred)
{
    std::string text = "%%EndSetup\r";
    // Pushes 0 to 100, one number more than the stack keeps.
    for (int i = 0; i < 101; ++i)
        text += std::to_string(i) + " ";
    text += "l S";
    const auto p = parse(text + " 0 0 m 1 1 l S");
    ASSERT_EQ(p.objects.size(), 1u);
    // The line used the top two of the hundred kept: 98 and 99 (100 was dropped).
    EXPECT_EQ(p.objects[0][0].kind, kPathLine);
    EXPECT_EQ(p.objects[0][0].h, Long2Fix(98));
}

TEST(EPSPathReader, DamagedAndMutatedTextsAreReadWithoutHarm)
{
    const std::string good = "%!PS-Adobe-3.0\r%%EndSetup\r*u\r0 0 m\r100 0 l\r100 100 100 200 0 200 c\rf\r*U\r"
                             "u (str) /nm 1 2 3 4 e 5 5 l S U\r%%PageTrailer\r";
    // The space after \x04 ends the hex escape; without it the 9 would become part of the
    // character.
    const std::string damaged[] = { "%%EndSetup", "%%EndSetup\r(unterminated", "%%EndSetup\r/name", "%%EndSetup\r%",
        std::string("%%EndSetup\r0 0 m 5 5 l\x04 9 9 l f"), std::string(5000, '-'), "%%EndSetup\r" + std::string(3000, '9') };
    for (const std::string& t : damaged)
        parse(t);
    // The fixed seed gives the same edits on every run, so the i printed by a failure finds its
    // text again.
    std::mt19937 random(24);
    for (int i = 0; i < 2000; ++i) {
        std::string t = good;
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % t.size();
            switch (random() % 3) {
            case 0:
                t[at] = char(random() % 256);
                break;
            case 1:
                t.erase(at, 1 + random() % 4);
                break;
            default:
                t.insert(at, 1, char(random() % 256));
                break;
            }
            // The next edit takes its position modulo the size, which must not be zero.
            if (t.empty())
                t = "x";
        }
        const auto p = parse(t);
        for (const auto& nodes : p.objects)
            for (const auto& n : nodes)
                ASSERT_TRUE(n.kind >= 1 && n.kind <= 6) << i;
    }
}

}
