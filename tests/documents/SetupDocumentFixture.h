// The current document with the application's resources and the built-in document setup,
// for the tests of the document setup and its dialog.
#pragma once

#include "documents/records/PageSetupRecord.h"
#include "model/CurrentDocument.h"
#include "platform/files/Resources.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <memory>

namespace lv::test {

class SetupDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        m_block = std::make_unique<WindowControlBlock>();
        m_block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(m_block.get(), false);
        lv::reopen_application_resources();
        gAppResFile = lv::application_resource_file();
        gCurDocTemplate = lv::builtin_doc_template();
    }
    void TearDown() override
    {
        gAppResFile = kResFileNotOpened;
        gCurrentWindow = nullptr;
        reset_program_state();
    }
    std::unique_ptr<WindowControlBlock> m_block;
};

}
