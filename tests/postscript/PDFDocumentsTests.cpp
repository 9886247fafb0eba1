// Opening PostScript, DOS EPS and PDF files as PDF documents: conversion into a private
// temporary file, the page count, and the alert each kind of protection gives (table of
// files that Ghostscript makes with passwords and permissions).
#include "postscript/PDFDocuments.h"

#include "platform/files/TempFolder.h"
#include "model/WindowTable.h"
#include "shell/window/ErrorAlerts.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace lv::test;

// Opens one two-page drawing in several wrappings (PostScript, DOS EPS, and PDFs with different
// protection) and checks the alert, the document left open and what closing it deletes. The
// fixture writes the PostScript into a temporary folder, and Ghostscript makes the PDFs from it
// while the table of cases is built. Each case then clears the last alert, opens its file and
// compares the global document record with the table. A document that stays open is closed before
// the next case, so an empty path tells of that case alone.
const char kTwoPages[] = "%!PS-Adobe-3.0\n0 0 moveto 100 100 lineto stroke showpage\n"
                         "0 100 moveto 100 0 lineto stroke showpage\n";

class PDFDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        lv::set_alert_answer(1);
        std::ofstream(m_folder / "two.ps") << kTwoPages;
    }
    void TearDown() override { reset_program_state(); }
    // A PDF of the two pages made by Ghostscript with the given protection options.
    std::string pdf(const std::string& name, std::vector<std::string> options)
    {
        const std::string out = m_folder / name;
        std::vector<std::string> argv { "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite" };
        // The protection options go before the input file, since Ghostscript applies its switches
        // to the files named after them.
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("-sOutputFile=" + out);
        argv.push_back(m_folder / "two.ps");
        // An empty path reports a failed run; the loop over the cases asserts on it before opening
        // anything.
        return run_program(argv) == 0 ? out : std::string();
    }
    TempFolder m_folder;
};

TEST_F(PDFDocumentsTest, EachKindOfFileOpensWithTheAlertItsProtectionGives)
{
    // A DOS EPS: its binary header, then the PostScript.
    const std::string body = kTwoPages;
    // Four signature bytes, then the offset of the PostScript, 30, low byte first. The header adds
    // up to that: 4 + 4 + 4 for the length + 16 zeros for the absent previews + 2 for the checksum
    // field, where FFFF means none.
    std::string dos = { char(0xC5), char(0xD0), char(0xD3), char(0xC6), 30, 0, 0, 0 };
    const std::uint32_t length = std::uint32_t(body.size());
    // Low byte first on any machine: the 99 bytes of the drawing give 63 00 00 00 in hex.
    for (int i = 0; i < 4; ++i)
        dos += char(length >> (8 * i));
    dos += std::string(16, '\0');
    dos += { char(0xFF), char(0xFF) };
    dos += body;
    std::ofstream(m_folder / "dos.eps", std::ios::binary) << dos;
    std::ofstream(m_folder / "damaged.pdf") << "%PDF-1.4\nnot really\n";

    // kept says whether a document is open afterwards, temporary whether its PDF is a conversion
    // that closing must delete; an empty alert means that none was shown.
    struct Case {
        std::string name, path;
        bool kept, temporary;
        const char* alert;
    };
    // The permissions are the PDF flag word as a signed number: -3904 clears the bits for
    // printing, changing and copying, while -4 leaves every permission set, so only the encryption
    // itself remains to be reported.
    const std::vector<Case> cases = {
        { "plain PDF", pdf("plain.pdf", {}), true, false, "" },
        { "PostScript", m_folder / "two.ps", true, true, "" },
        { "DOS EPS", m_folder / "dos.eps", true, true, "" },
        { "locked", pdf("locked.pdf", { "-sOwnerPassword=owner", "-sUserPassword=user" }), false, false,
            "PDF Document Is Password Protected With a Real Password." },
        { "no printing or copying",
            pdf("closed.pdf", { "-sOwnerPassword=owner", "-dPermissions=-3904", "-dEncryptionR=3", "-dKeyLength=128" }),
            true, false, "You won't be able to print or copy this document content." },
        { "encrypted, all allowed",
            pdf("open.pdf", { "-sOwnerPassword=owner", "-dPermissions=-4", "-dEncryptionR=3", "-dKeyLength=128" }), true,
            false, "You won't be able to create a new PDF document from this one!" },
        { "damaged", m_folder / "damaged.pdf", false, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.empty()) << "Ghostscript made the file";
        lv::reset_error_alerts();
        // Refused and damaged files return noErr too; the refusal shows only in the alert and the
        // empty path.
        ASSERT_EQ(lv::open_postscript_or_pdf(c.path), noErr);
        EXPECT_EQ(lv::last_localized_alert_text(), c.alert);
        EXPECT_EQ(!gOpenedPDFDocument.path.empty(), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(gOpenedPDFDocument.pageCount, 2);
        EXPECT_EQ(gOpenedPDFDocument.currentPage, 1);
        EXPECT_EQ(gOpenedPDFDocument.temporary, c.temporary);
        // Copied first, because the check after closing still needs the path.
        const std::string opened = gOpenedPDFDocument.path;
        EXPECT_TRUE(std::filesystem::exists(opened));
        ClosePDFDocument();
        EXPECT_EQ(std::filesystem::exists(opened), !c.temporary) << "a conversion's PDF goes with the document";
    }
}

}
