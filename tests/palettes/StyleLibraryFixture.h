// A document with a style library loaded, for the tests that apply library styles to
// objects: the library's entries are made by code, entry n by `library_style`.
#pragma once

#include "model/ObjectAccess.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/StyleLibraryResources.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lv::test {

// A current style that fills with pattern `fill`, `thickness` points thick. Its star and
// polygon settings (5 spikes at 10 %, 3 sides) are the kind an object keeps of its own.
inline StyleRecord library_style(SInt16 fill, SInt16 thickness)
{
    StyleRecord s {};
    s.styleVersion = kCurrentStyleVersion;
    s.mainFill = fill;
    s.mainFillThickness = thickness;
    s.numOfSpikes = 5;
    s.spikePerCent = 10;
    s.set_numOfSides(3);
    s.set_mainFillType(1);
    s.set_ShadowFillType(1);
    s.mainFillTileInfo.tileScale = 100;
    s.mainFillTileInfo.numHorTiles = s.mainFillTileInfo.numVertTiles = 1;
    return s;
}

struct StyleLibraryDocumentTest : PaletteDocumentTest {
    // Loads `entries` as the style library, with room for `spare` more.
    static void load_library(const std::vector<StyleRecord>& entries, SInt16 spare = 10)
    {
        const auto count = SInt16(entries.size());
        Handle source = NewHandleClear(kStyleLibraryHeaderBytes + Size(count) * Size(sizeof(StyleRecord)));
        ASSERT_TRUE(source);
        std::memcpy(*source + 2, &count, 2);
        for (SInt16 i = 0; i < count; ++i)
            std::memcpy(*source + kStyleLibraryHeaderBytes + Size(i) * Size(sizeof(StyleRecord)), &entries[std::size_t(i)],
                sizeof(StyleRecord));
        ASSERT_EQ(EnsureStyleLibraryCapacity(count, spare, source, source), noErr);
        DisposeHandle(source);
    }
    static StyleRecord& style(ObjectRecHandle h) { return lv::styled_prefix(h)->style; }
};

}
