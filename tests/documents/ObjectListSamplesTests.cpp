// The sample object lists of the application's resources ('alol' 1997: the align
// palette's preview, 1998: the floating palette's list, 1999: the cast-shadow window's
// sample) load into the objects the maker below builds.
//
// The maker is also how the shipped lists are made: with LV_WRITE_OBJECT_LIST_SAMPLES set
// to a file name, the test writes the resource text of the three lists there; that text
// is resources/ObjectListSamples.r. The object presets of the fill library are made the
// same way (LV_WRITE_OBJECT_PRESET_LISTS; resources/fill-library/ObjectPresetLists.r).
#include "resources/compiler/PresetHue.h"
#include "documents/ObjectPresets.h"

#include "export/FrameTiming.h"
#include "foundation/QDStateSavers.h"
#include "model/AlternateStateRec.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/output/ClipboardPicture.h"
#include "render/SelectionServices.h"
#include "shell/LibraryResourceFiles.h"
#include "styles/StyleRecord.h"

#include "ContentsDocumentFixture.h"
#include "support/InstalledLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using lv::test::ContentsDocumentTest;

namespace {

struct SamplePanel {
    Rect bounds;
    SInt16 colour;
    bool castShadow;
    RGBColor fill; // what the sample shows: a solid fill in this colour, outlined in dark grey
};

struct Sample {
    ResID id;
    const char* name;
    std::vector<SamplePanel> panels;
};

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> list {
        { 1997, "Align palette sample",
            { { { 30, 20, 70, 80 }, 5, false, { 0x3000, 0x6000, 0xE000 } },
                { { 10, 100, 90, 150 }, 9, false, { 0xE800, 0x8000, 0x2000 } },
                { { 40, 170, 60, 240 }, 13, false, { 0x2800, 0xA000, 0x4800 } } } },
        { 1998, "Floating palette sample", { { { 10, 10, 70, 90 }, 7, false, { 0x5000, 0x7000, 0xC000 } } } },
        { 1999, "Cast shadow sample", { { { 20, 30, 80, 90 }, 11, true, { 0xC000, 0x3000, 0x6000 } } } },
    };
    return list;
}

// A plain solid fill with a thin dark outline, fully opaque: the samples are seen in
// palettes and must show their shapes.
void paint_solid(StyleRecord& s, RGBColor fill)
{
    SInt16* selectors = &s.mainFill;
    SInt16* thickness = &s.mainFillThickness;
    for (int p = 0; p < 6; ++p)
        selectors[p] = thickness[p] = 0;
    selectors[0] = selectors[1] = 1;
    thickness[1] = 2;
    for (int slot : { 0, 1, 2 }) {
        ColorInfo& info = s.slotColorInfo(slot);
        info.bits = 0;
        info.set_isSpecColor(1);
        info.set_colorSpecType(1);
        info.set_tint(100);
    }
    s.slotColorSpec(0).rgbColor = fill;
    s.slotColorSpec(1).rgbColor = fill;
    s.slotColorSpec(2).rgbColor = { 0x2000, 0x2000, 0x2800 };
    s.set_mainFillType(1);
    // A shadow fill kind of its own too: a list with kind 0 reads as a damaged style, which
    // a program with its style library open replaces by the library's first style.
    s.set_ShadowFillType(1);
    for (OpacityInfo* o = &s.mainFillOpacityInfo; o <= &s.shadowPinStripeOpacityInfo; ++o) {
        *o = {};
        o->set_startValue(100);
        o->set_endValue(100);
    }
}

// The object presets of the object-states menu: items 9-23 are buttons, 26-42
// animations and 45-49 target series. Each is one panel with four states of its series,
// in the colour its menu preview shows, a step brighter from state to state, each
// state lasting the preview's frame interval. The preset table names each list by the id
// of the preview's first picture.
constexpr int kPresetStates = 4;
const Rect kPresetBounds { 10, 10, 46, 82 };

ResID preset_list_id(SInt16 item) { return ResID(4000 + 4 * (item - 1)); }

unsigned preset_series(SInt16 item) { return item <= 23 ? 1 : item <= 42 ? 2 : 3; }

SInt16 preset_interval(SInt16 item) { return SInt16(12 + item % 4 * 4); }

RGBColor preset_colour(SInt16 item, int state)
{
    const auto [r, g, b] = lv::preset_hue(item);
    // Each state a step brighter than the one before.
    const double light = 0.5 + 0.12 * state;
    auto channel = [&](double c) { return UInt16(std::min(1.0, c * light + (1 - light) * 0.35) * 0xFFFF); };
    return { channel(r), channel(g), channel(b) };
}

std::string hex_lines(const UInt8* bytes, std::size_t size)
{
    std::string out;
    char digits[3];
    for (std::size_t i = 0; i < size; ++i) {
        if (i % 32 == 0)
            out += i ? "\n    " : "    ";
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        out += digits;
    }
    return out + "\n";
}

}

class ObjectListSamples : public ContentsDocumentTest {
protected:
    void SetUp() override
    {
        ContentsDocumentTest::SetUp();
        // The samples are read from the program's resource file as it is built now; its
        // map is counted among the handles the test starts with.
        lv::reopen_application_resources();
        m_handles = lv::live_handle_count();
        // Pictures are recorded in the current port.
        Rect bounds { 0, 0, 16, 16 };
        ASSERT_EQ(NewGWorld(&m_world, 32, &bounds, nullptr, nullptr, 0), noErr);
        m_saved.emplace();
        SetGWorld(m_world, nullptr);
    }
    void TearDown() override
    {
        m_saved.reset();
        DisposeGWorld(m_world);
        DisposeClipboardPicture();
        ContentsDocumentTest::TearDown();
    }

    void build(const Sample& sample)
    {
        for (const SamplePanel& p : sample.panels) {
            ObjectRecHandle h = make(kPanelObject, p.bounds);
            StyleRecord& style = lv::panel_data(h)->style;
            style.styleVersion = kCurrentStyleVersion;
            paint_solid(style, p.fill);
            style.mainFillForeColor = p.colour;
            style.set_castShadow(p.castShadow);
        }
    }

    void write_samples(const char* path);
    void write_presets(const char* path);

    // The document's objects (their states flattened, as a stored list keeps them) as the
    // resource text the header opens; the document is emptied.
    void append_list(std::string* text, const std::string& header)
    {
        FlattenAlternateStates();
        SelectAllObjects(true);
        MakeSelectionPicture(0);
        RestoreAlternateStates();
        ASSERT_TRUE(gClipboardPicture);
        Handle picture = Handle(gClipboardPicture);
        *text += "\n" + header;
        *text += hex_lines(reinterpret_cast<const UInt8*>(*picture), std::size_t(GetHandleSize(picture)));
        *text += "}\n";
        DisposeClipboardPicture();
        DeleteAllObjects();
    }

    static void write_text(const char* path, const std::string& text)
    {
        FILE* f = std::fopen(path, "w");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // The preset of the item as one panel with its series.
    void build_preset(SInt16 item)
    {
        ObjectRecHandle h = make(kPanelObject, kPresetBounds);
        std::vector<bool> filled(kPresetStates, true);
        TypedHandle<AlternateStateRec> series = make_series(h, preset_series(item), filled);
        for (int i = 0; i < kPresetStates; ++i) {
            ObjectRecHandle s = (*series)->states[i];
            StyleRecord& style = lv::panel_data(s)->style;
            style.styleVersion = kCurrentStyleVersion;
            paint_solid(style, preset_colour(item, i));
            (*s)->set_durationSliderVal(unsigned(SliderFromDuration(preset_interval(item))));
        }
    }

    GWorldPtr m_world = nullptr;
    std::optional<StSaveGWorld> m_saved;
};

// Writes the resource text of the samples to the file.
void ObjectListSamples::write_samples(const char* path)
{
    std::string text = "# The sample object lists: 'alol' 1997 (the align palette's preview), 1998 (the\n"
                       "# floating palette's list) and 1999 (the cast-shadow window's sample), each the\n"
                       "# picture a copy of its objects makes. Written by the test ObjectListSamples with\n"
                       "# LV_WRITE_OBJECT_LIST_SAMPLES set; the test checks that they load.\n";
    for (const Sample& sample : samples()) {
        build(sample);
        append_list(&text, "resource 'alol' " + std::to_string(sample.id) + " \"" + sample.name + "\" hex {\n");
    }
    write_text(path, text);
}

// Writes the resource text of every preset's object list to the file.
void ObjectListSamples::write_presets(const char* path)
{
    std::string text = "# The object presets' object lists of the fill library: 'alol' 4000 + 4 (item - 1)\n"
                       "# for each preset item of the object-states menu (buttons 9-23, animations 26-42,\n"
                       "# target series 45-49), as the preset table 'preV' 5000 names them. Each is one panel\n"
                       "# with four states of its series in the preset's colours. Written by the test\n"
                       "# ObjectListSamples with LV_WRITE_OBJECT_PRESET_LISTS set; the test checks them.\n";
    for (SInt16 item = 9; item <= 49; ++item) {
        if (!lv::is_object_preset_item(item))
            continue;
        build_preset(item);
        append_list(&text, "resource 'alol' " + std::to_string(preset_list_id(item)) + " hex {\n");
    }
    write_text(path, text);
}

TEST_F(ObjectListSamples, ShippedListsLoadIntoTheirObjects)
{
    if (const char* path = std::getenv("LV_WRITE_OBJECT_LIST_SAMPLES"))
        return write_samples(path);
    const SInt16 appFile = lv::application_resource_file();
    ASSERT_NE(appFile, kResFileNotOpened);
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.id);
        ASSERT_EQ(LoadObjectListResource(appFile, kObjectListType, sample.id, false), 1);
        ASSERT_EQ(CountObjects(), SInt32(sample.panels.size()));
        // The list holds the front-most object first.
        ObjectRecHandle h = gTopObjectHandle;
        for (auto p = sample.panels.rbegin(); p != sample.panels.rend(); ++p, h = lv::next_of(h)) {
            ASSERT_TRUE(h && (*h)->type() == kPanelObject);
            const StyleRecord& style = lv::panel_data(h)->style;
            EXPECT_EQ(style.mainFillForeColor, p->colour);
            EXPECT_EQ(bool(style.castShadow()), p->castShadow);
        }
        DeleteAllObjects();
    }
}

// Every preset of the fill library the program installs gives its series: a state preset
// chosen with one object selected carries its four states onto that object (the object
// keeps its shape), any other preset comes as a new object with its states; an animation
// preset's states last the preview's interval.
TEST_F(ObjectListSamples, ShippedPresetsGiveTheirSeries)
{
    if (const char* path = std::getenv("LV_WRITE_OBJECT_PRESET_LISTS"))
        return write_presets(path);
    const SInt16 savedLibrary = gLibraryRefNum6;
    gLibraryRefNum6 = lv::test::open_installed_library("Fill Library");
    ASSERT_GE(gLibraryRefNum6, 0);
    for (SInt16 item = 9; item <= 49; ++item) {
        if (!lv::is_object_preset_item(item))
            continue;
        SCOPED_TRACE(item);
        const Rect own { 100, 120, 180, 280 };
        ObjectRecHandle target = make(kPanelObject, own);
        lv::panel_data(target)->style.styleVersion = kCurrentStyleVersion;
        SetActiveObject(target);
        ASSERT_EQ(ApplyObjectPreset(item), 1);
        const bool carried = lv::is_state_preset_item(item);
        ASSERT_EQ(CountObjects(), carried ? 1 : 2);
        ObjectRecHandle h = gTopObjectHandle;
        TypedHandle<AlternateStateRec> series = (*h)->alternateStatesH;
        ASSERT_TRUE(series && *series);
        EXPECT_EQ((*series)->imageSeriesType(), preset_series(item));
        ASSERT_EQ((*series)->stateCount(), kPresetStates);
        for (int i = 0; i < kPresetStates; ++i) {
            ObjectRecHandle s = (*series)->states[i];
            ASSERT_TRUE(s && *s);
            EXPECT_EQ(DurationFromSlider(SInt16((*s)->durationSliderVal())), preset_interval(item)) << i;
            // The states show the preset's colours.
            const RGBColor fill = lv::panel_data(s)->style.slotColorSpec(0).rgbColor;
            const RGBColor want = preset_colour(item, i);
            EXPECT_TRUE(fill.red == want.red && fill.green == want.green && fill.blue == want.blue) << i;
            const Rect& shape = lv::panel_data(s)->docShape.boundsR;
            EXPECT_EQ(shape.right - shape.left, carried ? own.right - own.left : kPresetBounds.right - kPresetBounds.left) << i;
        }
        DeleteAllObjects();
    }
    CloseResFile(gLibraryRefNum6);
    gLibraryRefNum6 = savedLibrary;
    lv::reset_object_presets();
}
