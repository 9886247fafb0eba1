// PDF pages drawn into Quartz contexts: the page's media box where the transform puts
// it, at the device's resolution; a file that is no readable PDF gives no document.
#include "platform/cf/CFURL.h"
#include "platform/quartz/CGPDFDocument.h"
#include "QuartzTestSupport.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using lv::test::have_program;

// A PDF of `pages` pages, each with the media box "50 20 250 120" (200 x 100 points away
// from the origin) and its left half filled black.
std::string offset_box_pdf(int pages = 1)
{
    const std::string content = "0 0 0 rg 50 20 100 100 re f";
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(5 + i) + " 0 R ";
    std::vector<std::string> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>",
        "<< >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    for (int i = 0; i < pages; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [50 20 250 120] /Contents 4 0 R >>");
    return lv::test::pdf_of_objects(objects);
}

class PdfPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!have_program("gs") || !have_program("pdfinfo"))
            GTEST_SKIP() << "pdfinfo reads the pages and Ghostscript draws them";
        std::string pattern = (fs::temp_directory_path() / "lv-pdfpage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }
    CGPDFDocumentRef open(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return open_path(path);
    }
    static CGPDFDocumentRef open_path(const std::string& path)
    {
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
            CFIndex(path.size()), false);
        CGPDFDocumentRef document = CGPDFDocumentCreateWithURL(url);
        CFRelease(url);
        return document;
    }
    fs::path m_folder;
};

TEST_F(PdfPageTest, PagesAndTheirMediaBox)
{
    CGPDFDocumentRef document = open("two.pdf", offset_box_pdf(2));
    ASSERT_TRUE(document);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 2u);
    EXPECT_FALSE(CGPDFDocumentGetPage(document, 0));
    EXPECT_FALSE(CGPDFDocumentGetPage(document, 3));
    CGPDFPageRef page = CGPDFDocumentGetPage(document, 2);
    ASSERT_TRUE(page);
    EXPECT_TRUE(CGRectEqualToRect(CGPDFPageGetBoxRect(page, kCGPDFMediaBox), CGRectMake(50, 20, 200, 100)));
    CGPDFDocumentRelease(document);
}

// The first page's box comes with the document, read in the same run as its page count;
// another page's box is read when asked for. With the file gone once the document is
// open, the first page keeps its box and the second has none to give.
TEST_F(PdfPageTest, TheFirstPagesBoxIsReadWithTheDocument)
{
    const std::string content = "0 0 0 rg 0 0 10 10 re f";
    const std::string bytes = lv::test::pdf_of_objects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>",
        "<< >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Page /Parent 2 0 R /MediaBox [50 20 250 120] /Contents 4 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R >>",
    });
    CGPDFDocumentRef both = open("both.pdf", bytes);
    ASSERT_TRUE(both);
    EXPECT_TRUE(CGRectEqualToRect(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(both, 1), kCGPDFMediaBox),
        CGRectMake(50, 20, 200, 100)));
    EXPECT_TRUE(CGRectEqualToRect(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(both, 2), kCGPDFMediaBox),
        CGRectMake(0, 0, 300, 400)));
    CGPDFDocumentRelease(both);

    CGPDFDocumentRef gone = open("gone.pdf", bytes);
    ASSERT_TRUE(gone);
    fs::remove(m_folder / "gone.pdf");
    EXPECT_TRUE(CGRectEqualToRect(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(gone, 1), kCGPDFMediaBox),
        CGRectMake(50, 20, 200, 100)));
    EXPECT_TRUE(CGRectIsNull(CGPDFPageGetBoxRect(CGPDFDocumentGetPage(gone, 2), kCGPDFMediaBox)));
    CGPDFDocumentRelease(gone);
}

// Scaled by two into a 400 x 200 pixel context, the page's media box covers it: the
// left half black and sharp at its edge (drawn at 144 dpi, not enlarged from 72), the
// right half as it was.
TEST_F(PdfPageTest, APageIsDrawnAtTheDeviceResolutionOverItsMediaBox)
{
    CGPDFDocumentRef document = open("one.pdf", offset_box_pdf());
    ASSERT_TRUE(document);
    lv::test::Image image(400, 200, 0xFFFFFFFFu);
    CGContextRef c = lv::test::context_over(image);
    CGContextScaleCTM(c, 2, 2);
    CGContextTranslateCTM(c, -50, -20);
    CGContextDrawPDFPage(c, CGPDFDocumentGetPage(document, 1));
    CGContextRelease(c);
    CGPDFDocumentRelease(document);
    auto grey = [&](int x, int y) { return image.at(x, y) & 0xFF; };
    EXPECT_LT(grey(10, 100), 40u);
    // The fill ends between pixels 199 and 200: a page made at 72 dpi and enlarged
    // would give both a grey.
    EXPECT_LT(grey(199, 100), 40u) << "the fill's edge is blurred: the page was drawn at too low a resolution";
    EXPECT_GT(grey(200, 100), 215u) << "the fill's edge is blurred: the page was drawn at too low a resolution";
    EXPECT_GT(grey(390, 10), 215u);
}

// A file that is no PDF, a damaged one or none at all: no document, and nothing to draw.
TEST_F(PdfPageTest, AFileThatIsNoReadablePdfGivesNoDocument)
{
    const std::string whole = offset_box_pdf();
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        { "text", "hello\n" },
        { "a PDF header and nothing more", "%PDF-1.4\n" },
        { "cut in its first object", whole.substr(0, 40) },
        { "empty", "" },
    };
    for (const auto& f : files) {
        CGPDFDocumentRef document = open("bad.pdf", f.bytes);
        EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 0u) << f.name;
        EXPECT_FALSE(CGPDFDocumentGetPage(document, 1)) << f.name;
        CGPDFDocumentRelease(document);
    }
    EXPECT_FALSE(open_path((m_folder / "missing.pdf").string()));
    CGContextDrawPDFPage(nullptr, nullptr); // a null page draws nothing
}

}
