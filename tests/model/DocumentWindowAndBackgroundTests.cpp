// The document window's invalidation and layout, and a panel adopted as the document's
// background.
#include "support/DocumentFixture.h"
#include "documents/DocTemplate.h"
#include "model/ObjectDeletion.h"
#include "render/WindowPort.h"
#include "shell/DocumentWindowViews.h"
#include "views/PackageBackground.h"

namespace {

using lv::test::DocumentTest;

class DocumentWindowTest : public DocumentTest {
protected:
    void TearDown() override
    {
        lv::set_package_background_copy_result(-4960);
        DocumentTest::TearDown();
    }
};

TEST_F(DocumentWindowTest, DocumentWindowInvalidationAndLayout)
{
    m_block->wWindow.ref = 77;
    unsigned before = lv::document_window_invalidation_count();
    InvalidateDocumentWindow(0);
    EXPECT_EQ(lv::document_window_invalidation_count(), before + 1);
    EXPECT_EQ(gFrontDocumentWindow.ref, 77u);
    EXPECT_EQ(lv::last_port_window().ref, 77u);

    unsigned layouts = lv::document_layout_count();
    gCurrentWindow = m_block.get();
    RelayoutFrontDocumentWindow();
    EXPECT_EQ(lv::document_layout_count(), layouts + 1);
    m_block->wWindowKind = 0;
    RelayoutFrontDocumentWindow();
    EXPECT_EQ(lv::document_layout_count(), layouts + 1) << "not a document window";
    m_block->wWindowKind = kDocumentWindowKind;
}

TEST_F(DocumentWindowTest, PanelBecomesTheBackgroundOnlyWhenItsImageIsCopied)
{
    ObjectRecHandle text = make(kTextObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 50, 50 }, false);
    lv::panel_data(panel)->style.mainFillImage = 42;
    EXPECT_EQ(AdoptPanelAsDocumentBackground(text), 1);
    EXPECT_FALSE((*text)->deleted());

    lv::set_package_background_copy_result(-4960);
    EXPECT_EQ(AdoptPanelAsDocumentBackground(panel), 1);
    EXPECT_FALSE((*panel)->deleted()) << "a failed copy keeps the panel";

    lv::panel_data(panel)->style.shadowFillImage = 42; // two uses: not a plain background
    lv::set_package_background_copy_result(noErr);
    AdoptPanelAsDocumentBackground(panel);
    EXPECT_FALSE((*panel)->deleted());

    lv::panel_data(panel)->style.shadowFillImage = 0;
    AdoptPanelAsDocumentBackground(panel);
    EXPECT_FALSE(ObjectIsInList(panel));
    EXPECT_TRUE(ObjectIsInList(text));
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 8);
    EXPECT_TRUE(gCurDocTemplate.useTemplateFile());
    EXPECT_EQ(m_block->wDocumentWindow.wDocTemplate.docSetupDocKind, 8);
}

}
