// The document fixture of the palettes' tests. Their edits are undoable through document
// snapshots, and reading a snapshot back makes the document's font table: it is dropped
// before each test counts its handles and after it, with the style library blocks.
#pragma once

#include "model/TextObjectFonts.h"
#include "palettes/StyleLibraryResources.h"
#include "support/DocumentFixture.h"

namespace lv::test {

struct PaletteDocumentTest : DocumentTest {
    void SetUp() override
    {
        drop_document_tables();
        DocumentTest::SetUp();
    }
    void TearDown() override
    {
        drop_document_tables();
        DocumentTest::TearDown();
    }
    static void drop_document_tables()
    {
        lv::reset_style_library_blocks();
        if (gUsedFontTable)
            DisposeHandle(gUsedFontTable);
        gUsedFontTable = nullptr;
    }
};

}
