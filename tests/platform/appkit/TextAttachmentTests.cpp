#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/RTFCodec.h"
#include "platform/appkit/RTFDPackage.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/quartz/CGImage.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using lv::attributed_string_with_attachment;

namespace {

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The fixture's picture: 96 by 64 pixels, a yellow bar along the top over blue, a red disc.
std::string picture_png() { return slurp(lv::test::fixture_path("appkit/Picture.rtfd/picture.png")); }

// "Before [picture] middle [notes] after", the two attachments in the text's own font.
NSAttributedString text_with_attachments(const std::string& secondName = "notes.txt")
{
    NSAttributedString s(u"Before ");
    s.append(attributed_string_with_attachment({ "picture.png", picture_png() }));
    s.append(NSAttributedString(u" middle "));
    s.append(attributed_string_with_attachment({ secondName, "some notes\n" }));
    s.append(NSAttributedString(u" after"));
    return s;
}

std::vector<NSFileWrapper> wrappers_of(const NSAttributedString& s)
{
    std::vector<NSFileWrapper> out;
    for (UInt32 i = 0; i < s.length(); ++i)
        if (auto w = lv::attachment_at_index(s, i))
            out.push_back(*w);
    return out;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/lv-attach-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Every item under the scratch folder, relative to it.
    std::set<std::string> listing() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(m_dir))
            out.insert(fs::relative(e.path(), m_dir).string());
        return out;
    }
    fs::path m_dir;
};

using RTFDPackages = ScratchFolder;

}

// The text with its attachments comes back from the package folder and from the
// in-memory RTFD bytes with the same characters, attributes and files.
TEST_F(RTFDPackages, AttachmentsRoundTripThroughTheFolderAndTheBytes)
{
    const NSAttributedString text = text_with_attachments();
    ASSERT_TRUE(lv::has_attachments(text));
    const fs::path package = m_dir / "Doc.rtfd";
    std::string error;
    ASSERT_TRUE(lv::write_rtfd_package(package, lv::rtfd_contents_from_attributed_string(text), &error)) << error;
    EXPECT_EQ(listing(), (std::set<std::string> { "Doc.rtfd", "Doc.rtfd/TXT.rtf", "Doc.rtfd/picture.png", "Doc.rtfd/notes.txt" }));
    EXPECT_EQ(slurp(package / "picture.png"), picture_png());
    auto fromFolder = lv::read_rtfd_package(package, &error);
    ASSERT_TRUE(fromFolder) << error;
    EXPECT_TRUE(*fromFolder == text);
    auto fromBytes = lv::attributed_string_from_rtfd(lv::rtfd_from_attributed_string(text), &error);
    ASSERT_TRUE(fromBytes) << error;
    EXPECT_TRUE(*fromBytes == text);
    // Plain RTF cannot hold files: the attachments are left out, the words stay.
    auto plain = lv::attributed_string_from_rtf(lv::rtf_from_attributed_string(text), &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->string(), u"Before  middle  after");
}

// Another reader sees the package's text with the attachment groups skipped.
TEST_F(RTFDPackages, UnrtfReadsTheWrittenText)
{
    const fs::path package = m_dir / "Doc.rtfd";
    ASSERT_TRUE(lv::write_rtfd_package(package, lv::rtfd_contents_from_attributed_string(text_with_attachments()), nullptr));
    std::string out;
    ASSERT_EQ(lv::test::run_program({ "unrtf", "--text", (package / "TXT.rtf").string() }, &out), 0);
    EXPECT_NE(out.find("Before"), std::string::npos) << out;
    EXPECT_NE(out.find("after"), std::string::npos) << out;
}

// The fixture is written as another program writes RTFD: a "¬" after the group stands for
// the attachment.
TEST_F(RTFDPackages, TheFixtureReadsWithItsPicture)
{
    std::string error;
    auto text = lv::read_rtfd_package(lv::test::fixture_path("appkit/Picture.rtfd"), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->string(), u"A picture: \uFFFC and the text after it.");
    const auto w = wrappers_of(*text);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].preferredFilename, "picture.png");
    EXPECT_EQ(w[0].regularFileContents, picture_png());
    const lv::AttachmentCell cell = lv::attachment_cell(w[0]);
    EXPECT_TRUE(cell.picture);
    EXPECT_EQ(cell.width, 96);
    EXPECT_EQ(cell.height, 64);
}

// Names that would leave the package, clash or say nothing are made safe and distinct when
// written; nothing is written outside the new folder.
TEST_F(RTFDPackages, HostileAttachmentNamesAreWrittenInsideThePackage)
{
    NSAttributedString s(u"x");
    for (const char* name : { "../../escape.png", "/etc/passwd", "", "..", ".hidden", "TXT.rtf", "same.txt", "SAME.txt" })
        s.append(attributed_string_with_attachment({ name, std::string("bytes of ") + name }));
    const fs::path package = m_dir / "Out.rtfd";
    const lv::RTFDContents contents = lv::rtfd_contents_from_attributed_string(s);
    std::string error;
    ASSERT_TRUE(lv::write_rtfd_package(package, contents, &error)) << error;
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(package))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string> { "TXT.rtf", "escape.png", "passwd", "Attachment", "Attachment 2", "hidden",
                         "TXT 2.rtf", "same.txt", "SAME 2.txt" }));
    for (const auto& item : listing())
        EXPECT_EQ(item.rfind("Out.rtfd", 0), 0u) << item << " lies outside the package";
    auto back = lv::read_rtfd_package(package, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(wrappers_of(*back).size(), 8u);
    // A name the writer is handed directly is refused before anything is made.
    lv::RTFDContents bad { "{\\rtf1 x}", { { "../x", "y" } } };
    EXPECT_FALSE(lv::write_rtfd_package(m_dir / "Bad.rtfd", bad, &error));
    EXPECT_FALSE(fs::exists(m_dir / "Bad.rtfd"));
    EXPECT_FALSE(fs::exists(m_dir / "x"));
}

// A damaged or hostile package is refused with a reason naming what is wrong; nothing of it
// is taken.
TEST_F(RTFDPackages, DamagedOrHostilePackagesAreRefusedWithAReason)
{
    const std::string secret = "outside secret";
    spit(m_dir / "secret.png", secret);
    struct Case {
        const char* what;
        std::string rtfName;  // the name the text gives
        std::function<void(const fs::path&)> make; // more items in the package
        const char* reason;   // a part of the error
    };
    const std::vector<Case> cases = {
        { "a path up and out", "../secret.png", nullptr, "outside" },
        { "a path into a sub-folder", "sub/x.png", [](const fs::path& p) { fs::create_directory(p / "sub"); spit(p / "sub/x.png", "x"); }, "outside" },
        { "a missing file", "gone.png", nullptr, "gone.png" },
        { "a link to a file outside", "link.png", [&](const fs::path& p) { fs::create_symlink(m_dir / "secret.png", p / "link.png"); }, "link" },
        { "a folder in place of a file", "dir.png", [](const fs::path& p) { fs::create_directory(p / "dir.png"); }, "not a file" },
        { "a file too large to read", "huge.png", [](const fs::path& p) { fs::resize_file((spit(p / "huge.png", ""), p / "huge.png"), lv::kMaxAttachmentBytes + 1); }, "too large" },
        { "the text attaching itself", "TXT.rtf", nullptr, "itself" },
    };
    for (const Case& c : cases) {
        const fs::path package = m_dir / "Bad.rtfd";
        fs::remove_all(package);
        fs::create_directory(package);
        spit(package / "TXT.rtf", "{\\rtf1\\ansi A {{\\NeXTGraphic " + c.rtfName + " \\width20 \\height20}\\u-4 } B}");
        if (c.make)
            c.make(package);
        std::string error;
        EXPECT_FALSE(lv::read_rtfd_package(package, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(slurp(m_dir / "secret.png"), secret);
    // The package's text itself must be a plain file inside it.
    const fs::path linked = m_dir / "Linked.rtfd";
    fs::create_directory(linked);
    spit(m_dir / "elsewhere.rtf", "{\\rtf1 x}");
    fs::create_symlink(m_dir / "elsewhere.rtf", linked / "TXT.rtf");
    std::string error;
    EXPECT_FALSE(lv::read_rtfd_package(linked, &error));
    EXPECT_FALSE(lv::read_rtfd_package(m_dir / "Nowhere.rtfd", &error));
}

// Attachments come only from files: an attribute smuggled into the text is dropped, and a
// text naming more files than allowed is refused. In RTFD bytes a missing entry refuses the
// whole text.
TEST_F(RTFDPackages, AttachmentsComeOnlyFromThePackagesFiles)
{
    const std::string smuggled = "{\\rtf1 {{\\*\\lvattr NSAttachment 00022e2e41}\\u-4 }}";
    auto text = lv::attributed_string_from_rtf(smuggled);
    ASSERT_TRUE(text);
    EXPECT_FALSE(lv::has_attachments(*text));

    std::string many = "{\\rtf1 ";
    for (std::size_t i = 0; i <= lv::kMaxAttachments; ++i)
        many += "{{\\NeXTGraphic a.png}\\u-4 }";
    many += "}";
    const lv::AttachmentSource one = [](const std::string&, std::string*) { return std::optional<std::string>("x"); };
    std::string error;
    EXPECT_FALSE(lv::attributed_string_from_rtf(many, one, &error));
    EXPECT_NE(error.find("too many"), std::string::npos) << error;

    // The bytes with the picture's entry renamed (and the checksum made good again).
    std::string bytes = lv::rtfd_from_attributed_string(text_with_attachments());
    const auto at = bytes.rfind("picture.png"); // the entry's name, after the text naming it
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'q';
    bytes.resize(bytes.size() - 4);
    const UInt32 crc = lv::crc32(bytes);
    for (int s = 24; s >= 0; s -= 8)
        bytes += char((crc >> s) & 0xFF);
    EXPECT_FALSE(lv::attributed_string_from_rtfd(bytes, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// An attachment takes its picture's room in the line, and is drawn there upright in a
// flipped context as in an unflipped one: the yellow bar at the top, the red disc inside.
TEST(TextAttachmentDrawing, APictureTakesItsRoomAndIsDrawnUpright)
{
    NSTextStorage storage;
    storage.setAttributedString(text_with_attachments());
    NSTextContainer container(NSSize { 400, 1000 });
    NSLayoutManager manager;
    manager.addTextContainer(&container);
    storage.addLayoutManager(&manager);
    const UInt32 glyph = manager.glyphIndexForCharacterAtIndex(7);
    EXPECT_FLOAT_EQ(manager.advanceForGlyphAtIndex(glyph), 96.f);
    NSRange line;
    const NSRect fragment = manager.lineFragmentRectForGlyphAtIndex(glyph, &line);
    EXPECT_GE(fragment.size.height, 64.f);
    const NSPoint at = manager.locationForGlyphAtIndex(glyph);
    const double left = fragment.origin.x + at.x, top = fragment.origin.y + at.y - 64;
    for (const bool flipped : { true, false }) {
        const int w = 420, h = 140;
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        CGContextRef c = CGBitmapContextCreate(nullptr, w, h, 8, w * 4, rgb, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(c);
        // Either way layout's (x, y) lands on pixel (x, y) from the top left: a flipped
        // context turns y down, an unflipped one is shown with y negated.
        CGContextTranslateCTM(c, 0, h);
        if (flipped)
            CGContextScaleCTM(c, 1, -1);
        {
            CurrentGraphicsContext current(NSGraphicsContext::graphicsContextWithGraphicsPort(c, flipped));
            manager.drawGlyphsForGlyphRange(manager.glyphRangeForTextContainer(&container), { 0, 0 });
        }
        const auto* px = static_cast<const uint32_t*>(CGBitmapContextGetData(c));
        const std::size_t stride = CGBitmapContextGetBytesPerRow(c) / 4;
        auto pixel = [&](double x, double y) { return px[std::size_t(y) * stride + std::size_t(x)] & 0xFFFFFF; };
        EXPECT_EQ(pixel(left + 48, top + 4), 0xF0C800u) << "the yellow bar is at the top; flipped " << flipped;
        EXPECT_EQ(pixel(left + 48, top + 37), 0xDC1E1Eu) << "flipped " << flipped;
        EXPECT_EQ(pixel(left + 5, top + 60), 0x1E3CC8u) << "flipped " << flipped;
        // The file icon of the other attachment is drawn after the words between them.
        const double iconLeft = fragment.origin.x + manager.locationForGlyphAtIndex(manager.glyphIndexForCharacterAtIndex(16)).x;
        EXPECT_EQ(pixel(iconLeft + 16, top + 64 - 20), 0xFFFFFFu) << "the sheet is white inside";
        const uint32_t frame = pixel(iconLeft + 2, top + 64 - 20);
        EXPECT_TRUE(frame != 0xFFFFFFu && frame != 0u) << "and framed: " << std::hex << frame;
        if (flipped) {
            CGImageRef drawn = CGBitmapContextCreateImage(c);
            lv::write_image_png(drawn, (lv::test::test_output_dir() + "/attachments.png").c_str());
            CGImageRelease(drawn);
        }
        CGContextRelease(c);
    }
}
