// The printer and paper popup menus: the printers with the current one found whatever
// its case, the printer's papers followed by the custom papers between separators and
// "Other", and a custom paper's measurements looked up by its item's name.
#include "cocoa/PrinterPopupMenus.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/TempFolder.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PrinterPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        Str255 title;
        lv::set_pstring(title, "Popup");
        m_menu = NewMenu(250, title);
        ASSERT_TRUE(m_menu);
    }
    void TearDown() override
    {
        DisposeMenu(m_menu);
        gOtherPaperItem = 0;
        lv::test::reset_program_state();
    }
    std::vector<std::string> items() const
    {
        std::vector<std::string> all;
        for (MenuItemIndex i = 1; i <= CountMenuItems(m_menu); ++i) {
            Str255 text;
            GetMenuItemText(m_menu, i, text);
            all.push_back(lv::pstring_to_std(text));
        }
        return all;
    }
    std::string custom_list()
    {
        const std::string path = m_folder / "custompapers.plist";
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>a</key><dict><key>name</key><string>Poster</string><key>width</key><real>1000</real>"
                               "<key>height</key><real>1400</real><key>top</key><real>10</real><key>left</key><real>12"
                               "</real><key>bottom</key><real>14</real><key>right</key><real>16</real><key>printer</key>"
                               "<string>Plotter</string></dict>"
                               "<key>b</key><dict><key>name</key><string>Card</string><key>width</key><real>300</real>"
                               "<key>height</key><real>200</real></dict>"
                               "<key>c</key><dict><key>width</key><real>1</real></dict>"
                               "</dict></plist>\n";
        return path;
    }
    MenuRef m_menu = nullptr;
    lv::test::TempFolder m_folder;
};

TEST_F(PrinterPopupMenuTest, PrintersAreListedWithTheCurrentOneFoundWhateverItsCase)
{
    MenuItemIndex current = 9;
    FillPrinterPopupMenu(m_menu, { { "Office", false }, { "PDF", true } }, "pdf", &current);
    EXPECT_EQ(items(), (std::vector<std::string> { "Office", "PDF" }));
    EXPECT_EQ(current, 2);
    // No printers: the menu stays as it was.
    FillPrinterPopupMenu(m_menu, {}, "pdf", &current);
    EXPECT_EQ(items().size(), 2u);
    EXPECT_EQ(current, 0);
}

TEST_F(PrinterPopupMenuTest, CustomPapersFollowThePrintersPapers)
{
    // A paper is listed under the name a user reads where the printer gives one.
    FillPaperSizePopupMenu(m_menu,
        { { "na_letter_8.5x11in", 612, 792, "US Letter" }, { "iso_a4_210x297mm", 595, 842 } }, custom_list());
    EXPECT_EQ(items(), (std::vector<std::string> { "US Letter", "iso_a4_210x297mm", "-", "Card", "Poster", "-",
                           "Other" }));
    EXPECT_EQ(gOtherPaperItem, 7);
    // Without a readable list: the printer's papers alone, and no "Other".
    FillPaperSizePopupMenu(m_menu, { { "na_letter_8.5x11in", 612, 792 } }, m_folder / "missing.plist");
    EXPECT_EQ(items(), (std::vector<std::string> { "na_letter_8.5x11in" }));
    EXPECT_EQ(gOtherPaperItem, 0);
}

TEST_F(PrinterPopupMenuTest, ACustomPaperIsLookedUpByItsName)
{
    const std::string list = custom_list();
    CustomPaperInfo info {};
    ASSERT_EQ(GetCustomPaperInfoFrom(list, "poster", &info), noErr);
    EXPECT_EQ(info.width, 1000);
    EXPECT_EQ(info.height, 1400);
    EXPECT_EQ(info.left, 12);
    EXPECT_EQ(info.right, 16);
    EXPECT_EQ(info.printer, "Plotter");
    CustomPaperInfo untouched { 1, 2, 3, 4, 5, 6, "x" };
    EXPECT_NE(GetCustomPaperInfoFrom(list, "Banner", &untouched), noErr);
    EXPECT_EQ(untouched.width, 2);
    EXPECT_NE(GetCustomPaperInfoFrom(m_folder / "missing.plist", "Poster", &untouched), noErr);
}

}
