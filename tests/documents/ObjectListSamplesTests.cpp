// The sample object lists of the application's resources ('alol' 1997: the align
// palette's preview, 1998: the floating palette's list, 1999: the cast-shadow window's
// sample) load into the objects the maker below builds.
//
// The maker is also how the shipped lists are made: with LV_WRITE_OBJECT_LIST_SAMPLES set
// to a file name, the test writes the resource text of the three lists there; that text
// is resources/ObjectListSamples.r.
#include "documents/ObjectPresets.h"

#include "foundation/QDStateSavers.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/ClipboardPicture.h"
#include "render/SelectionServices.h"
#include "styles/StyleRecord.h"

#include "ContentsDocumentFixture.h"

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
    for (OpacityInfo* o = &s.mainFillOpacityInfo; o <= &s.shadowPinStripeOpacityInfo; ++o) {
        *o = {};
        o->set_startValue(100);
        o->set_endValue(100);
    }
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
        SelectAllObjects(true);
        MakeSelectionPicture(0);
        ASSERT_TRUE(gClipboardPicture);
        Handle picture = Handle(gClipboardPicture);
        text += "\nresource 'alol' " + std::to_string(sample.id) + " \"" + sample.name + "\" hex {\n";
        text += hex_lines(reinterpret_cast<const UInt8*>(*picture), std::size_t(GetHandleSize(picture)));
        text += "}\n";
        DisposeClipboardPicture();
        DeleteAllObjects();
    }
    FILE* f = std::fopen(path, "w");
    ASSERT_TRUE(f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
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
