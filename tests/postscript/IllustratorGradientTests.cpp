// Illustrator 5 gradients: one table entry for every distinct blend, the definitions in
// the setup with their ramps and stops, the instance after each blended path, angles and
// ramps by table, and a table that can never hold more gradients than it has ids.
#include "render/RenderFixture.h"

#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "postscript/IllustratorGradients.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PostScriptStream.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace lv::test;

// Draws blended panels, then checks the gradient table built from them and the Illustrator text
// written from that table. The table is global: collecting the document's gradients or writing the
// definitions fills it, an object is matched to its entry by index, and an index of -1 means that
// no gradient applies. Tests that read the written text open the output in handle mode, write,
// read the text and only then close it. TearDown empties the table before the base fixture goes,
// so that no test starts with another's entries.
class IllustratorGradientTest : public RenderTest {
protected:
    void SetUp() override
    {
        Str255 item;
        GetIndString(item, 270, 1);
        RenderTest::SetUp();
    }
    void TearDown() override
    {
        lv::reset_gradient_table();
        RenderTest::TearDown();
    }
    ObjectRecHandle blend(Rect r, RGBColor fore, UInt16 fillType)
    {
        StyleSpec s;
        s.fill = { 1, fore, { 0xFFFF, 0xFFFF, 0xFFFF }, 0 };
        s.fillType = fillType;
        s.fillDirection = 0;
        return panel(r, s);
    }
};

TEST_F(IllustratorGradientTest, EqualBlendsShareOneEntryAndSolidFillsHaveNone)
{
    ObjectRecHandle a = blend({ 10, 10, 60, 60 }, { 0xFFFF, 0, 0 }, 2);
    ObjectRecHandle b = blend({ 70, 10, 120, 60 }, { 0xFFFF, 0, 0 }, 2);
    ObjectRecHandle radial = blend({ 10, 70, 60, 120 }, { 0xFFFF, 0, 0 }, 3);
    ObjectRecHandle grey = blend({ 70, 70, 120, 120 }, { 0x4000, 0x4000, 0x4000 }, 4);
    ObjectRecHandle solid = blend({ 130, 10, 180, 60 }, { 0, 0, 0xFFFF }, 1);
    CollectDocumentGradients();
    // Five panels make three entries: the two equal red blends share one, the radial and the grey
    // have their own, and the solid fill adds none.
    ASSERT_EQ(gGradientTable.size(), 3u);
    EXPECT_EQ(ObjectGradientIndex(a, false), ObjectGradientIndex(b, false));
    EXPECT_NE(ObjectGradientIndex(radial, false), ObjectGradientIndex(a, false));
    EXPECT_EQ(ObjectGradientIndex(solid, false), -1);
    EXPECT_EQ(ObjectGradientIndex(a, true), -1) << "no shadow";
    const GradientEntry& g = gGradientTable[std::size_t(ObjectGradientIndex(grey, false))];
    EXPECT_EQ(g.kind, 0);
    EXPECT_EQ(g.stops, 3);
    // The fixture's blends put the back colour (white) at both ends: it is the first colour.
    EXPECT_EQ(g.stopText, "1 0 50 100 %_Bs\r0.25 0 50 50 %_Bs\r1 0 50 0 %_Bs\rBD\r");
    const GradientEntry& r = gGradientTable[std::size_t(ObjectGradientIndex(radial, false))];
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.radial, 1);
    EXPECT_EQ(r.stopText, "0 1 1 0 1 50 0 %_Bs\r0 0 0 0 1 50 100 %_Bs\rBD\r") << "radial: second colour first";
}

TEST_F(IllustratorGradientTest, DefinitionsCarryRampsAndStops)
{
    blend({ 10, 10, 60, 60 }, { 0xFFFF, 0, 0 }, 2);
    ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    // Nothing collects the gradients beforehand: this call also fills the table, whose size and id
    // are read below.
    WriteGradientDefinitions();
    const std::string text = lv::ps_output_text();
    (void)ClosePSOutput(false); // nothing to deliver
    ASSERT_EQ(gGradientTable.size(), 1u);
    const std::string name = "ZQ Gradient " + std::to_string(gGradientTable[0].id);
    // The name holds the entry's id, so the expected text can be built only after the table is
    // filled.
    std::string expected = "1 Bn\r%AI5_BeginGradient: (" + name + ")\r(" + name + ") 0 2 Bd\r[\r";
    // Red to white: cyan 0 throughout, magenta and yellow from full to none, no black.
    std::string down = "<";
    // One byte for each of 256 levels, high digit first: i = 0 gives ff, i = 95 gives 160 or a0,
    // and i = 255 gives 00.
    for (int i = 0; i < 256; ++i) {
        static const char digits[] = "0123456789abcdef";
        const int v = 255 - i;
        down += digits[v >> 4];
        down += digits[v & 15];
    }
    // The ramps stand in the order cyan, magenta, yellow, black; a constant ink is a plain number
    // instead of a hex string. The stops follow with the same inks, red at 100 and white at 0, the
    // reverse of the radial order.
    expected += "0\r" + down + ">\r" + down + ">\r0\r1 %_Br\r[\r0 1 1 0 1 50 100 %_Bs\r0 0 0 0 1 50 0 %_Bs\rBD\r"
        + "%AI5_EndGradient\r";
    EXPECT_EQ(text, expected);
}

TEST_F(IllustratorGradientTest, AnglesAndRampsByTable)
{
    // The pairs follow 90 minus the direction, brought into 0 to 359: 180 gives -90, so 270, and
    // -90 gives 180.
    const std::pair<SInt32, SInt32> angles[] = { { 0, 90 }, { 90, 0 }, { 180, 270 }, { 270, 180 }, { 45, 45 },
        { -90, 180 } };
    for (auto [direction, angle] : angles)
        EXPECT_EQ(lv::gradient_angle(direction), angle) << direction;
    ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    WriteHexRamp(256, 128, 128);
    WriteHexRamp(3, 255, 0);
    WriteHexRamp(2, 0, 255);
    // Equal ends collapse to one number, 128/255 = 0.502. Otherwise the ramp runs from the last
    // argument to the middle one: three steps from 0 to 255 pass 127.5, which rounds to 128, hex
    // 80.
    EXPECT_EQ(lv::ps_output_text(), "0.502\r<0080ff>\r<ff00>\r");
    (void)ClosePSOutput(false); // nothing to deliver
}

TEST_F(IllustratorGradientTest, TheTableStopsAtItsLastIdWithEveryIdUnique)
{
    std::set<SInt16> ids;
    for (int i = 0; i < kGradientIdCount; ++i) {
        // Stepping the grey by 40 makes each colour new; one that matched an earlier entry would
        // return an index below i.
        const UInt16 v = UInt16(i * 40);
        const RGBColor c { v, v, v };
        const SInt16 index = FindOrAddGradient(c, { 0xFFFF, 0xFFFF, 0xFFFF }, 0, 0, 100, 100, 0, 2, 0);
        ASSERT_EQ(index, i);
        ids.insert(gGradientTable[std::size_t(index)].id);
    }
    EXPECT_EQ(ids.size(), std::size_t(kGradientIdCount));
    // Together with the size check this shows that the ids are distinct and that none goes past
    // the last one.
    EXPECT_EQ(*ids.rbegin(), kGradientIdCount - 1);
    const RGBColor other { 1, 2, 3 };
    EXPECT_EQ(FindOrAddGradient(other, other, 0, 0, 100, 100, 0, 2, 1), -1) << "no id left: written flat";
}

TEST_F(IllustratorGradientTest, BlendedPathsEndWithTheirGradientInstance)
{
    blend({ 10, 10, 60, 110 }, { 0xFFFF, 0, 0 }, 2);
    blend({ 70, 10, 120, 60 }, { 0, 0, 0xFFFF }, 3);
    TempFolder folder;
    const std::string file = folder / "gradients.ai";
    ASSERT_EQ(ExportDocumentPostScript(file, lv::fourcc("TEXT"), PostScriptForm::Illustrator), noErr);
    // Binary mode keeps the carriage returns that the searches below depend on.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::ofstream(test_output_dir() + "/gradients.ai", std::ios::binary) << text;
    EXPECT_NE(text.find("2 Bn\r"), std::string::npos);
    const std::size_t setupEnd = text.find("%%EndSetup");
    // A missing definition also fails here, because npos is larger than any position found.
    EXPECT_LT(text.find("%AI5_BeginGradient"), setupEnd) << "definitions in the setup";
    // Searching from the end of the setup keeps the definitions from being taken for an instance.
    // Each later search starts at the operator before it, so the order Bb, Bg, then Bm, Bc and BB
    // is checked as well as their presence.
    const std::size_t bb = text.find("Bb\r", setupEnd);
    ASSERT_NE(bb, std::string::npos);
    const std::size_t bg = text.find(" Bg\r", bb);
    ASSERT_NE(bg, std::string::npos);
    EXPECT_NE(text.find(" Bm\r", bg), std::string::npos);
    EXPECT_NE(text.find(" Bc\r", bg), std::string::npos);
    EXPECT_NE(text.find("BB\r", bg), std::string::npos);
    EXPECT_NE(text.find("0 0 0 0 Bh\r"), std::string::npos) << "the radial instance";
}

}
