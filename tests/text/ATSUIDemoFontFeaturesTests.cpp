// The floating font features window of the "Font Menu" demonstration: a control for each
// selector of the chosen font's features, each changing the glyphs of the text at once,
// refilled for a new font whose features start from its defaults.
#include "platform/cf/CFString.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"
#include "text/ATSUIAttributes.h"
#include "text/FontInstances.h"
#include "text/ui/ATSUIDemoFontFeatures.h"
#include "text/ui/ATSUIDemoWindows.h"
#include "text/ui/FontMenuMap.h"
#include "views/framework/TCarbonEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feature tags as style_features() reports them: for these features the four-character tag itself
// is the type, and the selector says on or off.
constexpr UInt32 kHist = FOUR_CHAR_CODE("hist");
constexpr UInt32 kLiga = FOUR_CHAR_CODE("liga");

// Drives the font menu window and its features window together. Each test opens the font menu
// window into the shared member, and the helpers read the demo record behind it, so none of them
// but the control lookups works before that.
class DemoFontFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        // Still open when a test stopped early on a failed assertion. A test that closes the
        // window itself must null the member, or it would be closed twice.
        if (window)
            CloseDemoWindow(window);
        lv::test::reset_program_state();
    }
    // Chooses the family's plain font in the font menu window's popup.
    // Chooses the family's plain design in the font menu: a variable font lists it as the
    // named instance with the axes' defaults.
    void choose(const char* family)
    {
        Str255 name;
        CopyCStringToPascal(family, name);
        const ATSUFontID font = GetATSUIFontIDOfName(name);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(font, kATSUInvalidFontID) << family;
        ATSUStyle plain = nullptr;
        ASSERT_EQ(ATSUCreateStyle(&plain), noErr);
        // Overwritten by the read-back below. The menu is searched with the index the style
        // reports after the plain design is applied, which for a variable font can be a named
        // instance instead of this constant.
        SInt16 instance = kPlainFontInstance;
        EXPECT_EQ(ApplyFontInstance(plain, font, kPlainFontInstance), noErr);
        EXPECT_EQ(GetStyleFontInstance(plain, nullptr, &instance), noErr);
        ATSUDisposeStyle(plain);
        DemoWindowRecord* record = GetDemoWindowRecord(window);
        // The map carries no count of its own; the number of entries follows from the size of the
        // handle's block.
        const Size entries = GetHandleSize(record->fontMenuMap) / Size(sizeof(FontMenuMapEntry));
        for (Size i = 0; i < entries; ++i) {
            // Copied out by value, so no pointer into the handle's block is held while the choice
            // below is handled.
            const FontMenuMapEntry e = reinterpret_cast<const FontMenuMapEntry*>(*record->fontMenuMap)[i];
            if (e.fontID == font && e.instanceIndex == instance) {
                ASSERT_TRUE(HandleDemoFontMenuChoice(window, e.menuID, e.item));
                return;
            }
        }
        FAIL() << family << " is not in the font menu";
    }
    static std::string title_of(ControlRef control)
    {
        // Starts null so that a failed copy can be told apart. The copied title belongs to the
        // caller, who releases it once the text has been taken.
        CFStringRef title = nullptr;
        EXPECT_EQ(CopyControlTitleAsCFString(control, &title), noErr);
        const std::string text = lv::cfstring_utf8(title);
        if (title)
            CFRelease(title);
        return text;
    }
    // Finds a control by its visible title, or gives null. The result points into the control
    // list, so look it up again after a new font is chosen or the features window is closed.
    static const DemoFeatureControl* control_named(const std::string& title)
    {
        for (const DemoFeatureControl& c : DemoFontFeatureControls())
            if (title_of(c.control) == title)
                return &c;
        return nullptr;
    }
    // The glyphs of the text's first line.
    std::vector<GlyphID> first_line_glyphs()
    {
        DemoWindowRecord* record = GetDemoWindowRecord(window);
        ByteCount size = 0;
        // Asked without a buffer first, the call only reports the bytes needed; the second call
        // fills a buffer of that size. Line ends are offsets from the start of the text, so the
        // first one is also the first line's length.
        EXPECT_EQ(ATSUGetGlyphInfo(record->layout, 0, record->lineEnds.front(), &size, nullptr), noErr);
        std::vector<UInt8> buffer(size);
        // The array is a header followed by a varying number of glyph records, which is why it
        // lives in a byte buffer and not in a declared variable.
        auto* info = reinterpret_cast<ATSUGlyphInfoArray*>(buffer.data());
        EXPECT_EQ(ATSUGetGlyphInfo(record->layout, 0, record->lineEnds.front(), &size, info), noErr);
        std::vector<GlyphID> glyphs;
        for (ItemCount i = 0; i < info->numGlyphs; ++i)
            glyphs.push_back(info->glyphs[i].glyphID);
        return glyphs;
    }
    std::vector<std::pair<ATSUFontFeatureType, ATSUFontFeatureSelector>> style_features()
    {
        // Looks at the first run only; the styles of later runs are not checked here.
        ATSUStyle style = GetDemoWindowRecord(window)->runStyles.front();
        ATSUFontFeatureType types[16];
        ATSUFontFeatureSelector selectors[16];
        ItemCount count = 0;
        EXPECT_EQ(ATSUGetAllFontFeatures(style, 16, types, selectors, &count), noErr);
        std::vector<std::pair<ATSUFontFeatureType, ATSUFontFeatureSelector>> out;
        // The count can exceed the room given, so it is capped at 16 to keep the loop inside both
        // arrays.
        for (ItemCount i = 0; i < std::min<ItemCount>(count, 16); ++i)
            out.emplace_back(types[i], selectors[i]);
        return out;
    }
    WindowRef window = nullptr;
};

TEST_F(DemoFontFeaturesTest, ControlsTurnTheChosenFontsFeaturesOnAndOff)
{
    window = OpenFontMenuDemoWindow();
    ASSERT_TRUE(window);
    WindowRef features = GetDemoFontFeaturesWindow();
    ASSERT_TRUE(features);
    WindowClass windowClass = 0;
    ASSERT_EQ(GetWindowClass(features, &windowClass), noErr);
    EXPECT_EQ(windowClass, WindowClass(kFloatingWindowClass));
    Rect content;
    ASSERT_EQ(GetWindowBounds(features, kWindowContentRgn, &content), noErr);
    // Content 420 high (570 - 150) and 620 wide (730 - 110), in global coordinates.
    EXPECT_EQ(content.top, 150);
    EXPECT_EQ(content.left, 110);
    EXPECT_EQ(content.bottom, 570);
    EXPECT_EQ(content.right, 730);

    choose("P052");
    EXPECT_EQ(GetDemoFontFeaturesWindow(), features) << "made once, refilled for the new font";
    const DemoFeatureControl* liga = control_named("Common Ligatures");
    const DemoFeatureControl* hist = control_named("Historical Forms");
    const DemoFeatureControl* normal = control_named("Normal");
    const DemoFeatureControl* sups = control_named("Superscripts");
    // A title that was not found gives null, so all four are checked before the first is used.
    ASSERT_TRUE(liga && hist && normal && sups);
    EXPECT_FALSE(liga->exclusive) << "a check box";
    EXPECT_EQ(GetControlValue(liga->control), 1) << "ligatures are on by default";
    EXPECT_EQ(GetControlValue(hist->control), 0);
    EXPECT_TRUE(sups->exclusive) << "a radio button";
    EXPECT_EQ(GetControlValue(normal->control), 1);
    // The window as shown, to look at (under Xvfb with QT_QPA_PLATFORM=xcb).
    std::vector<UInt32> shown;
    int width = 0, height = 0;
    // Only a picture to look at: where the window cannot be grabbed, no file is written and the
    // test goes on.
    if (lv::grab_window_pixels(features, shown, width, height) && !shown.empty())
        lv::test::write_png(lv::test::test_output_dir() + "/font-features-p052.png", { shown.data(), width, height, width });

    // Historical forms: every "s" of the text becomes a long s.
    const std::vector<GlyphID> plain = first_line_glyphs();
    // Setting the value does not stand for a click, so the handler is called by hand after it. The
    // handler is what carries the value into the text's style.
    SetControlValue(hist->control, 1);
    ASSERT_TRUE(HandleDemoFontFeatureControl(hist->control));
    const std::vector<GlyphID> historical = first_line_glyphs();
    // The same number of glyphs with different ids means letters were exchanged one for one, not
    // merged or dropped.
    ASSERT_EQ(historical.size(), plain.size());
    EXPECT_NE(historical, plain);
    // The last line must still end at the end of the text after the lines are broken anew for the
    // changed glyphs.
    EXPECT_EQ(GetDemoWindowRecord(window)->lineEnds.back(), GetDemoWindowRecord(window)->text.size())
        << "broken again";

    // A radio button clears its siblings; a check box turned off sets its feature off.
    SetControlValue(sups->control, 1);
    ASSERT_TRUE(HandleDemoFontFeatureControl(sups->control));
    EXPECT_EQ(GetControlValue(normal->control), 0);
    SetControlValue(liga->control, 0);
    ASSERT_TRUE(HandleDemoFontFeatureControl(liga->control));
    // Three entries in the order the controls were handled. Turning "Normal" off adds none, as the
    // button chosen in its place carries the setting. Ligatures are on by default, so turning them
    // off has to be recorded as an explicit off selector.
    const auto set = style_features();
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0], std::make_pair(kHist, kATSUFeatureOnSelector));
    // Unlike the two tagged features, this one has a numbered type, and the chosen radio button
    // supplies the selector.
    EXPECT_EQ(set[1], std::make_pair(ATSUFontFeatureType(kATSUVerticalPositionType), sups->selector));
    EXPECT_EQ(set[2], std::make_pair(kLiga, kATSUFeatureOffSelector));
    // The glyphs cannot be expected to equal the first set again, since superscripts stay on and
    // ligatures off.
    SetControlValue(hist->control, 0);
    ASSERT_TRUE(HandleDemoFontFeatureControl(hist->control));
    EXPECT_NE(first_line_glyphs(), historical) << "the long s gone again";

    // Another font starts from its own defaults, with its own controls.
    choose("DejaVu Sans");
    EXPECT_TRUE(style_features().empty());
    EXPECT_FALSE(control_named("Historical Forms"));
    EXPECT_TRUE(control_named("Rare Ligatures")) << "DejaVu Sans has discretionary ligatures";
    EXPECT_FALSE(HandleDemoFontFeatureControl(nullptr));
    Str255 unknown;
    CopyCStringToPascal("No Such Family", unknown);
    EXPECT_EQ(GetATSUIFontIDOfName(unknown), kATSUInvalidFontID);

    // Its close box disposes of it with its controls; shown again, it is made afresh.
    TCarbonEvent close(kEventClassWindow, kEventWindowClose);
    EXPECT_EQ(SendEventToEventTarget(close.GetEventRef(), GetWindowEventTarget(features)), noErr);
    EXPECT_EQ(GetDemoFontFeaturesWindow(), nullptr);
    EXPECT_FALSE(IsValidWindowPtr(features));
    EXPECT_TRUE(DemoFontFeatureControls().empty());
    features = ShowDemoFontFeaturesWindow(window);
    ASSERT_TRUE(features);
    EXPECT_TRUE(control_named("Rare Ligatures"));

    CloseDemoWindow(window);
    // Keeps TearDown from closing the window a second time.
    window = nullptr;
    EXPECT_EQ(GetDemoFontFeaturesWindow(), nullptr) << "it goes with the font menu window";
    EXPECT_FALSE(IsValidWindowPtr(features));
}

// A real click on a check box reaches the window's handler.
TEST_F(DemoFontFeaturesTest, AClickOnACheckBoxSetsItsFeature)
{
    window = OpenFontMenuDemoWindow();
    ASSERT_TRUE(window);
    choose("P052");
    const DemoFeatureControl* hist = control_named("Historical Forms");
    ASSERT_TRUE(hist);
    Rect r, content;
    GetControlBounds(hist->control, &r);
    ASSERT_EQ(GetWindowBounds(GetDemoFontFeaturesWindow(), kWindowContentRgn, &content), noErr);
    // Control bounds are local to the window while the script takes global points, so the content
    // origin is added. With content at 150, 110 and a box from top 20 to bottom 38 at left 10, the
    // click falls at v 179, h 126. Six pixels in from the left hits the box itself.
    const Point at { SInt16(content.top + (r.top + r.bottom) / 2), SInt16(content.left + r.left + 6) };
    // Press and release are both scripted before the event loop runs, so the release is already
    // there when the press is tracked.
    lv::input::begin_script();
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
    RunCurrentEventLoop(kEventDurationNoWait);
    lv::input::end_script();
    EXPECT_EQ(GetControlValue(hist->control), 1);
    const auto set = style_features();
    // Exactly one entry: controls left at their defaults add nothing to the style.
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0], std::make_pair(kHist, kATSUFeatureOnSelector));
}

// A variation slider sets its axis on the text's style, and the text draws at that weight.
TEST_F(DemoFontFeaturesTest, AWeightSliderDrawsTheTextHeavier)
{
    auto inter = lv::font_for_name("Inter");
    // Getting a font back is not enough. It must be of the family asked for and have axes, or
    // there would be no slider to test.
    if (!inter || inter->family() != "Inter" || inter->variation_axes().empty())
        GTEST_SKIP() << "the variable font Inter (Debian package fonts-inter-variable) is not installed";
    window = OpenFontMenuDemoWindow();
    ASSERT_TRUE(window);
    choose("Inter");
    const DemoFeatureControl* weight = nullptr;
    // Sliders are found by axis tag, not by title.
    for (const DemoFeatureControl& c : DemoFontFeatureControls())
        if (c.isAxis && c.axis == FOUR_CHAR_CODE("wght"))
            weight = &c;
    ASSERT_TRUE(weight);
    EXPECT_EQ(GetControl32BitMinimum(weight->control), 100);
    EXPECT_EQ(GetControl32BitMaximum(weight->control), 900);
    EXPECT_EQ(GetControl32BitValue(weight->control), 400) << "the axis default";

    // Ink of the text as the window draws it, and both windows kept to look at.
    auto drawn = [this](const std::string& name) {
        // Redrawn before the pixels are read, so the count shows the style as it is now.
        DrawDemoWindowText(window);
        const lv::test::ImageView view = lv::test::window_pixels(window, "font-menu-" + name + ".png");
        std::vector<UInt32> shown;
        int width = 0, height = 0;
        if (lv::grab_window_pixels(GetDemoFontFeaturesWindow(), shown, width, height) && !shown.empty())
            lv::test::write_png(lv::test::test_output_dir() + "/font-features-" + name + ".png",
                { shown.data(), width, height, width });
        int ink = 0;
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                ink += lv::test::inked(view.at(x, y));
        return ink;
    };
    const int regular = drawn("inter-400");
    // Without a real amount of ink the comparison at the end would mean little: from 0, the limit
    // would be 0 and a single pixel would pass.
    ASSERT_GT(regular, 500);

    SetControl32BitValue(weight->control, 800);
    ASSERT_TRUE(HandleDemoFontFeatureControl(weight->control));
    ATSUFontVariationAxis axis = 0;
    ATSUFontVariationValue value = 0;
    ItemCount count = 0;
    // Room for one axis is enough, as only the weight has been moved.
    ASSERT_EQ(ATSUGetAllFontVariations(GetDemoWindowRecord(window)->runStyles.front(), 1, &axis, &value, &count), noErr);
    ASSERT_EQ(count, 1u);
    // Axis values are 16.16 fixed point: 800 is stored as 800 * 65536 = 52428800.
    EXPECT_EQ(value, Long2Fix(800));
    const int heavy = drawn("inter-800");
    // More than 30 percent extra ink is required: from 1000 pixels the limit is 1300, so 1301
    // passes.
    EXPECT_GT(heavy, regular * 13 / 10) << regular << " -> " << heavy;
}

}
