// The colour list editor from its resources under the offscreen platform, driven by
// scripted clicks and keys, and its naming, model and readout rules by table.
#include "platform/files/Files.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/ui/ColorListEditor.h"
#include "styles/ColorUsage.h"
#include "styles/DocumentColorList.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds a record from value-initialised storage, so the bytes after the name and a fourth
// component left out are zero. The name is stored as a Pascal string, its length in byte 0 and its
// characters from byte 1.
ColorListRecord entry(const std::string& name, UInt16 model, UInt16 c0, UInt16 c1, UInt16 c2, UInt16 c3 = 0)
{
    ColorListRecord r {};
    r.set_colorModel(model);
    r.components[0] = c0, r.components[1] = c1, r.components[2] = c2, r.components[3] = c3;
    // The cap of 27 also bounds the copy that follows; a longer name is cut without notice.
    r.colorName[0] = UInt8(std::min<std::size_t>(name.size(), 27));
    std::memcpy(r.colorName + 1, name.data(), r.colorName[0]);
    return r;
}

std::string name_of(SInt16 n)
{
    Str255 name;
    GetColorListName(n, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Each test queues its whole script of clicks and keys first and then calls ShowColorListEditor,
// which plays it. The fixture puts its own three colours in the global gColorList and sends
// preferences to a temporary folder; TearDown undoes both.
class ColorListEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // Saved before use() runs, because use() compares against m_saved to tell a list it may
        // dispose of from the one it must keep.
        m_saved = gColorList;
        use({ entry("Red", kColorModelRGB, 65535, 0, 0), entry("Sky#9", kColorModelRGB, 30000, 40000, 65535),
            entry("Ink", kColorModelCMY, 65535, 65535, 0) });
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-colours-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable buffer; the result is
        // copied into m_folder because it points into that local string.
        m_folder = ::mkdtemp(tmpl.data());
        lv::set_folder_override(kPreferencesFolderType, m_folder);
        gCurColorListIndex = 0;
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::g_dialog_shown = nullptr;
        lv::clear_color_picker_answer();
        // Disposes of whichever list the test ended with, then puts the saved one back before the
        // program state is reset.
        DisposeHandle(gColorList);
        gColorList = m_saved;
        lv::set_folder_override(kPreferencesFolderType, "");
        std::filesystem::remove_all(m_folder);
        lv::test::reset_program_state();
    }
    void use(const std::vector<ColorListRecord>& records)
    {
        ColorListHandle h(NewHandleClear(Size(ColorListSize(SInt32(records.size())))));
        (*h)->count = SInt16(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            (*h)->entries[i] = records[i];
        // A list set by an earlier use() is freed here, but the saved one is spared since TearDown
        // restores it.
        if (gColorList && gColorList != m_saved)
            DisposeHandle(gColorList);
        gColorList = h;
    }
    // The dialog's top-left lies at (100, 80) on the screen.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 80), SInt16(h + 100) }; }
    // Takes dialog coordinates and only queues the press and release; nothing reacts until the
    // editor runs.
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    static void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            // Backspace gets its real key code. All other characters share one code, so only the
            // character passed with it tells them apart.
            const UInt16 code = *k == 8 ? UInt16(kVK_Delete) : UInt16(0x12);
            lv::input::key_down(code, UInt8(*k));
            lv::input::key_up(code);
        }
    }
    // Command and a letter, as the keyboard sends them.
    static void command(char key)
    {
        // Any letter but x is sent with the key code of V, so another shortcut would need its own
        // case here.
        const UInt16 code = key == 'x' ? UInt16(kVK_ANSI_X) : UInt16(kVK_ANSI_V);
        // Command goes down before the letter and comes up after it, so that the letter arrives
        // with the modifier held.
        lv::input::key_down(kVK_Command);
        lv::input::key_down(code, UInt8(key));
        lv::input::key_up(code);
        lv::input::key_up(kVK_Command);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The scrap reference is
    // fetched after the clearing, which starts a new scrap.
    static void put_clipboard(const std::string& text)
    {
        ScrapRef scrap = nullptr;
        ASSERT_EQ(ClearCurrentScrap(), noErr);
        ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
        ASSERT_EQ(PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), kScrapFlavorMaskNone, Size(text.size()), text.data()), noErr);
    }
    // Any scrap error gives an empty string, so a comparison with expected text fails instead of
    // reading a bad buffer.
    static std::string clipboard()
    {
        ScrapRef scrap = nullptr;
        Size size = 0;
        if (GetCurrentScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, FOUR_CHAR_CODE("TEXT"), &size) != noErr)
            return {};
        std::string text(size_t(size), '\0');
        if (GetScrapFlavorData(scrap, FOUR_CHAR_CODE("TEXT"), &size, text.data()) != noErr)
            return {};
        return text;
    }
    static void name_field() { click(350, 72); }
    static void row(int r) { click(100, SInt16(20 + 14 * r)); }
    static void ok() { click(409, 316); }
    static void cancel() { click(323, 316); }
    static void press_new() { click(262, 250); }
    static void press_delete() { click(346, 250); }
    static void press_copy() { click(262, 280); }
    static void press_paste() { click(346, 280); }
    ColorListHandle m_saved;
    std::string m_folder;
};

} // namespace

TEST_F(ColorListEditorTest, NamesAreNumberedOnUntilUnique)
{
    struct Case {
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        { "Red", "Red #2" },
        { "red", "red #2" },     // case does not make a name unique
        { "Sky#9", "Sky#10" },
        { "Blue", "Blue" },
    };
    for (const Case& c : cases) {
        const ColorListRecord r = entry(c.name, kColorModelRGB, 0, 0, 0);
        Str255 out;
        MakeUniqueColorName(out, &r);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), c.result) << c.name;
    }
    // A name that already ends in a number has that number raised, not a second suffix added: "Red
    // #2" is taken, so 2 becomes 3.
    use({ entry("Red", 0, 0, 0, 0), entry("Red #2", 0, 0, 0, 0) });
    const ColorListRecord r = entry("Red #2", kColorModelRGB, 0, 0, 0);
    Str255 out;
    MakeUniqueColorName(out, &r);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), "Red #3");
}

TEST_F(ColorListEditorTest, ModelsReadoutsPercentsAndGreys)
{
    // 32768 reads as 7F: 32768 × 255 / 65535 is 127.5 and the fraction is dropped, whereas the
    // plain high byte would give 80.
    EXPECT_EQ(lv::web_color_readout({ 65535, 32768, 0 }), "HTML:  #FF7F00");
    // Half of 65535 is 32767.5, cut to 32767. That is slightly under 50 percent, so the way back
    // has to round for a typed 50 to read as 50 again.
    EXPECT_EQ(lv::percent_to_component(50), 32767);
    EXPECT_EQ(lv::component_to_percent(32767), 50);
    EXPECT_EQ(lv::percent_to_component(250), 65535);
    const RGBColor black { 0, 0, 0 }, white { 65535, 65535, 65535 };
    // The index runs from 0 for white to 63 for black at full tint; a tint of 50 halves it to 31.
    EXPECT_EQ(GrayPatternIndexForRGB(&black, 100), 63);
    EXPECT_EQ(GrayPatternIndexForRGB(&white, 100), 0);
    EXPECT_EQ(GrayPatternIndexForRGB(&black, 50), 31);

    struct Case {
        UInt16 from, to;
        UInt16 in[4], out[4];
    };
    // Leaving CMYK adds black to each ink and holds the sum at full: 10000 + 20000 = 30000, while
    // 60000 + 20000 stops at 65535. RGB is the complement of those sums, so 65535 - 30000 = 35535.
    // Going to CMYK takes no black out of the inks: 5, 6, 7 stay as they are with black 0.
    const Case cases[] = {
        { kColorModelRGB, kColorModelCMY, { 65535, 16384, 0, 0 }, { 0, 49151, 65535, 0 } },
        { kColorModelRGB, kColorModelCMYK, { 65535, 16384, 0, 0 }, { 0, 49151, 65535, 0 } },
        { kColorModelCMYK, kColorModelCMY, { 10000, 60000, 0, 20000 }, { 30000, 65535, 20000, 0 } },
        { kColorModelCMYK, kColorModelRGB, { 10000, 60000, 0, 20000 }, { 35535, 0, 45535, 0 } },
        { kColorModelCMY, kColorModelRGB, { 65535, 0, 100, 0 }, { 0, 65535, 65435, 0 } },
        { kColorModelCMY, kColorModelCMYK, { 5, 6, 7, 0 }, { 5, 6, 7, 0 } },
    };
    for (const Case& c : cases) {
        ColorListRecord r = entry("x", c.from, c.in[0], c.in[1], c.in[2], c.in[3]);
        lv::convert_color_model(r, c.to);
        EXPECT_EQ(r.colorModel(), c.to);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.components[i], c.out[i]) << c.from << "->" << c.to << " component " << i;
    }
    // A tint out of range becomes 100 whichever side it is on, so 0 does not go to the nearest
    // valid value.
    EXPECT_EQ(ClampChooserTint(0), 100);
    EXPECT_EQ(ClampChooserTint(37), 37);
    EXPECT_EQ(ClampChooserTint(101), 100);
}

TEST_F(ColorListEditorTest, NewCopyPasteAndTypedPercentsThenOK)
{
    press_new();                // "New Colour" at the end, black in the first colour's RGB
    click(350, 72);             // its name: ten backspaces, then a new name held to 27 characters
    type("\b\b\b\b\b\b\b\b\b\bSea green of the far northern coasts");
    click(407, 112);            // the first percent field
    // The x must be refused, leaving 50, which is stored as 32767.
    type("\b\b\b5x0");
    row(2);                     // the CMY ink
    press_copy();
    row(0);
    press_paste();              // after Red, named on
    ok();
    EXPECT_EQ(ShowColorListEditor(), 1);
    // The order is now Red, Ink #2, Sky#9, Ink and the renamed new colour; pasting at index 1
    // pushed the last from 3 to 4.
    ASSERT_EQ(ColorListCount(gColorList), 5);
    EXPECT_EQ(name_of(0), "Red");
    EXPECT_EQ(name_of(1), "Ink #2");
    EXPECT_EQ(name_of(4), "Sea green of the far northe");
    EXPECT_EQ((*gColorList)->entries[4].components[0], 32767);
    EXPECT_EQ((*gColorList)->entries[1].colorModel(), kColorModelCMY);
    EXPECT_EQ(gCurColorListIndex, 1);
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/Lettrovane Preferences")) << "a changed list is kept";
    // An empty queue shows that the dialog did not close before the script's last step.
    EXPECT_EQ(lv::input::pending(), 0u);
}

TEST_F(ColorListEditorTest, CommandXCutsTheNameEvenWhenFullAndCommandVRefusesANameLongerThan26)
{
    put_clipboard("seventeen letters");
    row(1);                     // Sky#9: 5 + 17 = 22 characters fit
    name_field();
    command('v');
    command('v');               // 22 + 17 would be 39: refused
    row(0);                     // Red, filled to the full 27, then cut whole
    name_field();
    // Typing may fill the name to 27 characters, one more than a paste may reach.
    type("\b\b\bA name of twenty-seven chars and more");
    // Nothing is selected beforehand, yet the whole name is cut, and a full field must not block
    // the key as it would a typed letter.
    command('x');
    type("Cut");
    command('v');               // the cut name would make 30: refused
    ok();
    EXPECT_EQ(ShowColorListEditor(), 1);
    EXPECT_EQ(name_of(1), "Sky#9seventeen letters");
    EXPECT_EQ(name_of(0), "Cut");
    EXPECT_EQ(clipboard(), "A name of twenty-seven char");
    EXPECT_EQ(lv::input::pending(), 0u);
}

TEST_F(ColorListEditorTest, CancelPutsTheListBack)
{
    press_new();
    row(1);
    press_delete();
    // The choice is queued ahead of the click that opens the popup.
    lv::input::menu_choice(kColorModelMenuID, 3);
    click(370, 32);             // the model popup: CMYK
    cancel();
    EXPECT_EQ(ShowColorListEditor(), 0);
    ASSERT_EQ(ColorListCount(gColorList), 3);
    EXPECT_EQ(name_of(1), "Sky#9");
    // After the deletion the selection had moved to Red, so the switch to CMYK was made on this
    // entry.
    EXPECT_EQ((*gColorList)->entries[0].colorModel(), kColorModelRGB);
    EXPECT_EQ(gCurColorListIndex, 0);
}

TEST_F(ColorListEditorTest, DeleteMovesToTheClipboardAndTheLastColourStays)
{
    row(1);
    press_delete();             // Sky#9 goes; the selection moves up to Red
    press_paste();              // and comes back after Red
    ok();
    EXPECT_EQ(ShowColorListEditor(), 1);
    ASSERT_EQ(ColorListCount(gColorList), 3);
    // The deleted name was free again, so the paste keeps "Sky#9" and does not number it on to
    // "Sky#10".
    EXPECT_EQ(name_of(1), "Sky#9");

    use({ entry("Only", kColorModelRGB, 1, 2, 3) });
    gCurColorListIndex = 0;
    press_delete();             // refused with alert 392
    // Return answers the alert, so that the click on OK after it reaches the editor.
    lv::input::key_down(kVK_Return, 13);
    ok();
    EXPECT_EQ(ShowColorListEditor(), 1);
    EXPECT_EQ(ColorListCount(gColorList), 1);
}

TEST_F(ColorListEditorTest, AFullListRefusesNewAndPaste)
{
    std::vector<ColorListRecord> many;
    for (int i = 0; i < kMaxEditorColors; ++i)
        many.push_back(entry("C" + std::to_string(i), kColorModelRGB, UInt16(i), 0, 0));
    use(many);
    press_new();
    lv::input::key_down(kVK_Return, 13); // alert 382
    // Copying still works on a full list; the paste is what raises the second alert, answered by
    // the next Return.
    press_copy();
    press_paste();
    lv::input::key_down(kVK_Return, 13);
    ok();
    ShowColorListEditor();
    EXPECT_EQ(ColorListCount(gColorList), kMaxEditorColors);
}

TEST_F(ColorListEditorTest, ThePickerRecoloursInRGBAndItsCancelKeepsTheColour)
{
    row(2);                                          // the CMY ink
    lv::set_color_picker_answer(true, { 1000, 2000, 3000 });
    click(300, 220);                                 // "Edit Colour..."
    ok();
    EXPECT_EQ(ShowColorListEditor(), 1);
    // This refers into the handle's own block, so it holds only while the list is neither resized
    // nor replaced.
    const ColorListRecord& r = (*gColorList)->entries[2];
    EXPECT_EQ(r.colorModel(), kColorModelRGB);
    EXPECT_EQ(r.components[0], 1000);
    EXPECT_EQ(r.components[2], 3000);
    EXPECT_EQ(lv::last_color_picker_prompt(), "Choose a colour:");
}

TEST_F(ColorListEditorTest, Screenshot)
{
    // Static so that the hook's lambda, which captures nothing, can reach them.
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    // Statics outlive a run, and old pixels would let the emptiness check pass when the test is
    // repeated.
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    gCurColorListIndex = 1;
    cancel();
    ShowColorListEditor();
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/colour-list-editor.png", { pixels.data(), width, height, width });
    // The names: light text on the selected row's highlight, dark text on the others.
    auto text_range = [&](int row) {
        // Each starts at the opposite extreme (765 is 3 × 255), so the first pixel replaces both
        // unless it is itself an extreme.
        int darkest = 765, lightest = 0;
        for (int y = 17 + 14 * row; y < 27 + 14 * row; ++y)
            for (int x = 62; x < 110; ++x) {
                const UInt32 p = pixels[size_t(y * width + x)];
                const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                darkest = std::min(darkest, sum);
                lightest = std::max(lightest, sum);
            }
        return std::pair { darkest, lightest };
    };
    const auto [selectedDark, selectedLight] = text_range(1);
    EXPECT_GT(selectedLight, 3 * 0xF0) << "white letters on the highlight";
    // The highlight's channels sum to 61 + 128 + 255 = 444; the 30 of slack puts the limit at 414.
    EXPECT_GE(selectedDark, 0x3D + 0x80 + 0xFF - 30) << "no letter darker than the highlight";
    EXPECT_LT(text_range(0).first, 3 * 0x40) << "dark letters on an unselected row";
}
