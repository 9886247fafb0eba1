// A small document of styled objects for the colour usage and palette tests, with the
// colour list, screen table and style library set up and put back.
#pragma once

#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/DocumentColorList.h"
#include "styles/ColorPalettes.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecord.h"
#include "support/DetachedObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lv::test {

// The name is stored as a Pascal string, length byte first: "Blue" gives 4 and then its four
// characters. The length is not checked, so the name must fit in colorName. Marks and the
// remaining fields start at zero.
inline ColorListRecord colour_entry(const std::string& name, UInt16 r, UInt16 g, UInt16 b)
{
    ColorListRecord e {};
    e.set_colorModel(kColorModelRGB);
    e.components[0] = r, e.components[1] = g, e.components[2] = b;
    e.colorName[0] = UInt8(name.size());
    std::memcpy(e.colorName + 1, name.data(), name.size());
    return e;
}

// The caller owns the handle. An empty vector gives a valid list with a count of 0, which is what
// SetUp installs.
inline ColorListHandle make_colour_list(const std::vector<ColorListRecord>& records)
{
    ColorListHandle h(NewHandleClear(Size(ColorListSize(SInt32(records.size())))));
    (*h)->count = SInt16(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        (*h)->entries[i] = records[i];
    return h;
}

// With the spot flag set, the slot's index is a position in gColorList; a tint of 100 is full
// strength.
inline void set_spot(StyleRecord* s, int slot, SInt16 index, unsigned tint = 100)
{
    s->slotColorInfo(slot).set_spotColor(1);
    s->slotColorInfo(slot).set_tint(tint);
    s->slotColorIndex(slot) = index;
}

// With the spot flag clear, the same index field holds a table colour number instead. The tint is
// left as it was.
inline void set_table(StyleRecord* s, int slot, SInt16 number)
{
    s->slotColorInfo(slot).set_spotColor(0);
    s->slotColorIndex(slot) = number;
}

// Code under test finds everything through globals: the objects from gTopObjectHandle, the colours
// from gColorList, and the table and library when a test makes them. TearDown frees whatever those
// globals hold at the end, so a test may replace the list but must not leave a disposed handle in
// them.
class ColorDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedList = gColorList;
        gColorList = make_colour_list({});
        ResetCurrentStyleSettings();
    }
    void TearDownObjects()
    {
        // The head of the chain is cleared before the records are freed, so the global does not
        // point at a disposed object.
        gTopObjectHandle = ObjectRecHandle();
        m_records.dispose_all();
        m_objects.clear();
    }
    void TearDown() override
    {
        TearDownObjects();
        DisposeHandle(gColorList);
        gColorList = m_savedList;
        // The table and the library exist only in tests that asked for them, hence the null checks
        // here and below.
        if (gScreenColorTable)
            DisposeCTable(gScreenColorTable);
        gScreenColorTable = CTabHandle();
        if (gStyleLibrary)
            DisposeHandle(gStyleLibrary);
        gStyleLibrary = Handle();
        ResetCurrentStyleSettings();
        gCurColorListIndex = 0;
        gPartPaletteDrawing = 0;
        gPaletteColorPart = 0;
    }
    // A panel object appended behind the others; its style is returned for filling in.
    StyleRecord* add_object()
    {
        ObjectRecHandle o = m_records.make(9);
        // The style record starts 2 bytes into the object's data, so the size allows for them;
        // style() skips the same 2.
        m_records.content(o, 2 + sizeof(StyleRecord) + 400);
        if (m_objects.empty())
            gTopObjectHandle = o;
        else
            std::memcpy(static_cast<void*>(&(*m_objects.back())->NextObjectRecH), &o, sizeof o);
        // The vector keeps the order of the chain: its first object is the top one, and its last
        // is where the next object gets linked.
        m_objects.push_back(o);
        return style(m_objects.size() - 1);
    }
    // The pointer leads straight into the handle's block and holds only while that block stays in
    // place. Ask again after anything that could move or resize it.
    StyleRecord* style(size_t i)
    {
        Handle data;
        std::memcpy(&data, &(*m_objects[i])->dataHandle, sizeof data);
        return reinterpret_cast<StyleRecord*>(*data + 2);
    }
    // A library of `count` cleared entries.
    StyleRecord* make_library(int count)
    {
        // The entries follow a header that holds their count as a 16-bit number at offset 2.
        // Cleared entries have table colour 0 in each slot.
        gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + Size(count) * sizeof(StyleRecord));
        SInt16 n = SInt16(count);
        std::memcpy(*gStyleLibrary + 2, &n, 2);
        return reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleLibraryFirstEntry);
    }
    // A screen table of 256 greys (entry i = i × 257) with the given entries replaced.
    void make_screen_table(const std::vector<std::pair<int, RGBColor>>& entries)
    {
        gScreenColorTable = NewColorTable(256);
        for (int i = 0; i < 256; ++i) {
            const UInt16 v = UInt16(i * 257);
            (*gScreenColorTable)->ctTable[i] = ColorSpec { SInt16(i), RGBColor { v, v, v } };
        }
        // Runs after the greys are in place and changes only the rgb, so an entry keeps its index
        // as its value. Positions must lie within 0 to 255.
        for (auto [i, c] : entries)
            (*gScreenColorTable)->ctTable[i].rgb = c;
    }
    lv::test::DetachedObjects m_records;
    std::vector<ObjectRecHandle> m_objects;
    ColorListHandle m_savedList;
};

}
