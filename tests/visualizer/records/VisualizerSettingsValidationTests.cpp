// Loading clamps every field of a stored visualizer record: a damaged or hostile document
// must not hand the controls or the renderers a value they cannot show.
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Copying the bytes works at offsets that are not aligned for T and avoids reading the record
// through a pointer of the wrong type. The caller must name the type really stored there and keep
// offset plus size within the record.
template<typename T>
T read_at(const VisualizerSettings& s, std::size_t offset)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const UInt8*>(&s) + offset, sizeof v);
    return v;
}

// Writing the raw bytes gets a value such as NaN into the record exactly as given. The limits on
// type and offset are those of read_at.
template<typename T>
void write_at(VisualizerSettings& s, std::size_t offset, T v)
{
    std::memcpy(reinterpret_cast<UInt8*>(&s) + offset, &v, sizeof v);
}

// Calls must agree in every byte, since records made here are compared with memcmp. The zoom is
// not ready for use until validation has set it.
VisualizerSettings defaults()
{
    VisualizerSettings s;
    SetDefaultVisualizerSettings(&s);
    return s;
}

// NaN compares false with every number, so a plain check against low and high would let it
// through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity counts as damage and not as a very large number: the cases below expect a default for
// it, not the nearest limit.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Every float field of the record with the range a valid one lies in.
struct FloatField {
    // Counted in bytes from the start of the record.
    std::size_t offset;
    // Both ends belong to the range.
    float low, high;
};

// Neighbouring floats with one range are walked in steps of 4 bytes, from the first field to the
// one that follows the run. The list thus depends on the record's layout: a field of another type
// or range put inside a run would be checked wrongly.
std::vector<FloatField> float_fields()
{
    std::vector<FloatField> f;
    // This run takes in the sizes and positions of the document label and the other labels, and
    // stops short of modelSpinRate, which has a range of its own.
    for (std::size_t at = offsetof(VisualizerSettings, zqDocLabelImage); at < offsetof(VisualizerSettings, modelSpinRate); at += 4)
        f.push_back({ at, 0, 100 });
    f.push_back({ offsetof(VisualizerSettings, modelSpinRate), -10, 10 });
    f.push_back({ offsetof(VisualizerSettings, orbSpinRate), -10, 10 });
    f.push_back({ offsetof(VisualizerSettings, backdropBlendRatio), 0, 1 });
    // The lower end is above 0, so a zoom of zero does not count as valid.
    f.push_back({ offsetof(VisualizerSettings, zoom), 0.25f, 5 });
    for (std::size_t at = offsetof(VisualizerSettings, pitch); at < offsetof(VisualizerSettings, modelHPosition); at += 4)
        f.push_back({ at, -360, 360 });
    f.push_back({ offsetof(VisualizerSettings, modelHPosition), -100, 100 });
    f.push_back({ offsetof(VisualizerSettings, modelVPosition), -100, 100 });
    // The loop includes its end, because that is the last rotation itself and not the field after
    // it.
    for (std::size_t at = offsetof(VisualizerSettings, backdrop_A_TrackBall_xRot); at <= offsetof(VisualizerSettings, backdrop_B_TrackBall_zRot); at += 4)
        f.push_back({ at, -360, 360 });
    return f;
}

// The record holds only values its controls can show.
::testing::AssertionResult valid(const VisualizerSettings& s)
{
    // The first bad field ends the check, and its offset in the message tells which one it was.
    for (const FloatField& f : float_fields()) {
        const float v = read_at<float>(s, f.offset);
        // The test for a finite value has to be there for NaN, which neither comparison would
        // catch.
        if (!std::isfinite(v) || v < f.low || v > f.high)
            return ::testing::AssertionFailure() << "float at " << f.offset << " is " << v;
    }
    const UInt8* b = reinterpret_cast<const UInt8*>(&s);
    // These percents are read as unsigned bytes, so a negative value written there shows up as a
    // number above 100 and fails too.
    for (std::size_t at = offsetof(VisualizerSettings, modelSize); at < offsetof(VisualizerSettings, floorReflectionVerticalSeparation); ++at)
        if (b[at] > 100)
            return ::testing::AssertionFailure() << "percent at " << at << " is " << int(b[at]);
    // The gap is signed. Widening it to int first lets -128 become 128, and makes the message
    // print a number and not a character.
    if (std::abs(int(s.floorReflectionVerticalSeparation)) > 100)
        return ::testing::AssertionFailure() << "floor gap " << int(s.floorReflectionVerticalSeparation);
    // The record begins with ten image keys of four bytes each. Zero passes, as it means that
    // there is no image.
    for (std::size_t at = 0; at < 40; at += 4)
        if (read_at<SInt32>(s, at) < 0)
            return ::testing::AssertionFailure() << "image key at " << at;
    // Model and sub-index take turns: offsets 40 and 44 divide by 4 and are held to the model
    // limit, 42 and 46 to the sub-index limit.
    for (std::size_t at = 40; at < 48; at += 2) {
        const SInt16 v = read_at<SInt16>(s, at);
        if (v < 0 || v > (at % 4 == 0 ? kVisualizerMaxModelIndex : kVisualizerMaxSubIndex))
            return ::testing::AssertionFailure() << "model index at " << at << " is " << v;
    }
    // The radio rows are the low bytes of the flag words (in memory the words are native).
    for (std::size_t at = offsetof(VisualizerSettings, word258); at < offsetof(VisualizerSettings, word282); at += 2)
        if ((read_at<UInt16>(s, at) & 0xFF) > kVisualizerMaxRadioRow)
            return ::testing::AssertionFailure() << "radio row of the word at " << at << " is " << (read_at<UInt16>(s, at) & 0xFF);
    for (unsigned basis : { s.label1SizeBasis(), s.label2SizeBasis(), s.label3SizeBasis(), s.label4SizeBasis(),
             s.label5SizeBasis(), s.label6SizeBasis(), s.docLabelSizeBasis() })
        if (basis > kVisualizerMaxSizeBasis)
            return ::testing::AssertionFailure() << "size basis " << basis;
    if (s.backdrop_A_ProjectionIndex > kVisualizerMaxProjectionRow || s.backdrop_B_ProjectionIndex > kVisualizerMaxProjectionRow)
        return ::testing::AssertionFailure() << "projection row";
    // 360 itself is out, being the same turn as 0.
    if (s.backdropHueAngle() >= 360)
        return ::testing::AssertionFailure() << "hue " << s.backdropHueAngle();
    return ::testing::AssertionSuccess();
}

} // namespace

// A fresh record must come through validation unharmed, or loading would alter documents that were
// never damaged.
TEST(VisualizerSettingsValidation, DefaultsKeepEverythingButTheUnsetZoom)
{
    VisualizerSettings s = defaults();
    ValidateVisualizerSettings(&s);
    VisualizerSettings expected = defaults();
    expected.zoom = 1.0f;
    // Comparing all bytes also catches changes to fields that valid() does not look at.
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
    EXPECT_TRUE(valid(s));
}

// Each case damages a default record, validates it and looks at the repaired value. The repair
// depends on the kind of field: a float that is not finite takes its default, a number out of
// range goes to the nearest limit, an index past its list goes to 0 and not to the last row, and
// an angle is wrapped. Cases at the very end of a list guard against a limit that is one too low.
TEST(VisualizerSettingsValidation, HostileValuesBecomeUsableOnes)
{
    struct Case {
        const char* what;
        // These are plain function pointers, so the lambdas in the table can't capture anything.
        void (*damage)(VisualizerSettings&);
        void (*expect)(const VisualizerSettings&);
    };
    // Some results worked out: 725 degrees less two full turns is 5, a hue of 500 less one turn is
    // 140, a label position of 1e30 stops at 100 and a size of -5 at 0.
    const Case cases[] = {
        { "NaN label size takes the default", [](VisualizerSettings& s) { write_at(s, offsetof(VisualizerSettings, labelImage), kNaN); },
            [](const VisualizerSettings& s) { EXPECT_EQ(read_at<float>(s, offsetof(VisualizerSettings, labelImage)), 40.0f); } },
        { "huge label position is clamped", [](VisualizerSettings& s) { write_at(s, offsetof(VisualizerSettings, labelImage) + 8, 1e30f); },
            [](const VisualizerSettings& s) { EXPECT_EQ(read_at<float>(s, offsetof(VisualizerSettings, labelImage) + 8), 100.0f); } },
        { "negative document label size is clamped", [](VisualizerSettings& s) { write_at(s, offsetof(VisualizerSettings, zqDocLabelImage), -5.0f); },
            [](const VisualizerSettings& s) { EXPECT_EQ(read_at<float>(s, offsetof(VisualizerSettings, zqDocLabelImage)), 0.0f); } },
        { "infinite spin rate takes the default", [](VisualizerSettings& s) { s.modelSpinRate = kInf; },
            [](const VisualizerSettings& s) { EXPECT_EQ(float(s.modelSpinRate), -0.55f); } },
        { "NaN zoom becomes 1", [](VisualizerSettings& s) { s.zoom = kNaN; }, [](const VisualizerSettings& s) { EXPECT_EQ(float(s.zoom), 1.0f); } },
        { "a camera angle keeps its turn", [](VisualizerSettings& s) { s.angle = 725.0f; }, [](const VisualizerSettings& s) { EXPECT_EQ(float(s.angle), 5.0f); } },
        { "NaN trackball rotation becomes 0", [](VisualizerSettings& s) { s.backdrop_B_TrackBall_yRot = kNaN; },
            [](const VisualizerSettings& s) { EXPECT_EQ(float(s.backdrop_B_TrackBall_yRot), 0.0f); } },
        { "infinite position is 0", [](VisualizerSettings& s) { s.modelVPosition = -kInf; }, [](const VisualizerSettings& s) { EXPECT_EQ(float(s.modelVPosition), 0.0f); } },
        { "blend above 1 is 1", [](VisualizerSettings& s) { s.backdropBlendRatio = 7.0f; }, [](const VisualizerSettings& s) { EXPECT_EQ(float(s.backdropBlendRatio), 1.0f); } },
        { "model past the list is model 0", [](VisualizerSettings& s) { s.modelCategory = 300; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.modelCategory, 0); } },
        { "negative orb model is model 0", [](VisualizerSettings& s) { s.orbCategory = -4; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.orbCategory, 0); } },
        { "sub-index past the list is 0", [](VisualizerSettings& s) { s.modelSubCategory = 99; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.modelSubCategory, 0); } },
        { "the egg, the last contour, is kept", [](VisualizerSettings& s) { s.modelCategory = 9, s.modelSubCategory = 21; },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.modelSubCategory, 21); } },
        { "the orb surface's last row is kept", [](VisualizerSettings& s) { s.set_orbitImageRadio(7); },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.orbitImageRadio(), 7u); } },
        { "a backdrop zoom of 1.5 is kept", [](VisualizerSettings& s) { s.backdrop_B_Zoom = 150; },
            [](const VisualizerSettings& s) { EXPECT_EQ(int(s.backdrop_B_Zoom), 150); } },
        { "percent above 100 is 100", [](VisualizerSettings& s) { s.modelOpacity = 250; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.modelOpacity, 100); } },
        { "label opacity above 100 is 100", [](VisualizerSettings& s) { s.labelImageOpacity[5] = 255; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.labelImageOpacity[5], 100); } },
        { "floor gap is clamped", [](VisualizerSettings& s) { s.floorReflectionVerticalSeparation = -128; },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.floorReflectionVerticalSeparation, -100); } },
        { "radio row past the matrix is row 0, flags kept",
            [](VisualizerSettings& s) {
                // The visible flag is set together with the bad row, so a repair that simply
                // cleared the whole value would be noticed.
                VisualizerLabelFlags f = s.labelFlags[2];
                f.set_visible(1);
                f.set_imageRadio(200);
                s.labelFlags[2] = f;
            },
            [](const VisualizerSettings& s) {
                VisualizerLabelFlags f = s.labelFlags[2];
                EXPECT_EQ(f.imageRadio(), 0u);
                EXPECT_EQ(f.visible(), 1u);
            } },
        { "backdrop radio row past the matrix is 0", [](VisualizerSettings& s) { s.set_backdrop_B_ImageRadio(77); },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.backdrop_B_ImageRadio(), 0u); } },
        { "projection row past the matrix is 0", [](VisualizerSettings& s) { s.backdrop_A_ProjectionIndex = 9; },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.backdrop_A_ProjectionIndex, 0); } },
        { "size basis past the popup is 0", [](VisualizerSettings& s) { s.set_label5SizeBasis(15); },
            [](const VisualizerSettings& s) {
                EXPECT_EQ(s.label5SizeBasis(), 0u);
                // Label 6 must keep its default of 6: repairing one label's basis may not touch
                // its neighbour's.
                EXPECT_EQ(s.label6SizeBasis(), 6u);
            } },
        { "negative image key is none", [](VisualizerSettings& s) { s.orbitImageKey = -12; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.orbitImageKey, 0); } },
        { "image key is kept", [](VisualizerSettings& s) { s.backdrop_B_ImageKey = 4711; }, [](const VisualizerSettings& s) { EXPECT_EQ(s.backdrop_B_ImageKey, 4711); } },
        { "hue angle of 500 degrees keeps its turn", [](VisualizerSettings& s) { s.set_backdropHueAngle(500); },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.backdropHueAngle(), 140u); } },
        { "hue angle of 300 degrees is kept", [](VisualizerSettings& s) { s.set_backdropHueAngle(300); },
            [](const VisualizerSettings& s) { EXPECT_EQ(s.backdropHueAngle(), 300u); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh record, so damage can't carry over from the one before.
        VisualizerSettings s = defaults();
        c.damage(s);
        ValidateVisualizerSettings(&s);
        c.expect(s);
        // The rest of the record is checked as well, since a repair could get its own field right
        // and spoil another.
        EXPECT_TRUE(valid(s));
    }
}

// The table above tries chosen fields one at a time; here several hits land anywhere and may
// overlap. What is asked is only that the result is valid and that a second validation changes
// nothing.
TEST(VisualizerSettingsValidation, RandomDamageAlwaysEndsValidAndStable)
{
    // With a fixed seed, and plain remainders in place of library distributions, each run does the
    // same damage, so the round number in a failure is enough to find it again.
    std::mt19937 random(20261217);
    for (int round = 0; round < 2000; ++round) {
        VisualizerSettings s = defaults();
        UInt8* b = reinterpret_cast<UInt8*>(&s);
        // The remainder runs from 0 to 23, which gives 1 to 24 hits.
        const int hits = 1 + int(random() % 24);
        for (int i = 0; i < hits; ++i) {
            // The position ignores field borders, so a float written there may straddle two fields
            // and damage both.
            const std::size_t at = random() % sizeof s;
            switch (random() % 3) {
            case 0: b[at] = UInt8(random()); break;
            case 1:
                // A float that would run past the end of the record is skipped; one starting at
                // exactly four bytes before the end still fits.
                if (at + 4 <= sizeof s) {
                    const float specials[] = { kNaN, kInf, -kInf, 1e38f, -1e38f, 3e9f };
                    std::memcpy(b + at, &specials[random() % 6], 4);
                }
                break;
            // Flipping one bit makes damage that random bytes seldom do, such as a value with only
            // its sign changed.
            default: b[at] ^= UInt8(1u << (random() % 8)); break;
            }
        }
        ValidateVisualizerSettings(&s);
        ASSERT_TRUE(valid(s)) << "round " << round;
        // Every repaired value must itself pass untouched, or a document would change a little
        // each time it is loaded. The copy keeps the first result for comparison.
        VisualizerSettings again = s;
        ValidateVisualizerSettings(&again);
        ASSERT_EQ(std::memcmp(&again, &s, sizeof s), 0) << "validation is not stable, round " << round;
    }
}

// There is nothing to compare: the test passes if the call returns, as using the null pointer
// would normally crash it.
TEST(VisualizerSettingsValidation, NullRecordIsIgnored) { ValidateVisualizerSettings(nullptr); }
