#include "export/ButtonLinks.h"
#include "export/WebExport.h"
#include "foundation/SmallStateRoutines.h"
#include "foundation/WorldPixels.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectList.h"
#include "model/ImageSeries.h"
#include "model/ObjectWebLinks.h"
#include "model/StateSeriesEditing.h"
#include "platform/core/MacRoman.h"
#include "platform/files/SafeWrite.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PostScriptStream.h"
#include "cocoa/DelayedAlerts.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "render/page/BackgroundPicture.h"
#include "documents/DocumentExport.h"
#include "platform/toolbox/InputScript.h"
#include "shell/window/ErrorAlerts.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;
namespace fs = std::filesystem;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kGreen { 0x2000, 0xA000, 0x4000 };

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void link_object(ObjectRecHandle h, const std::string& url)
{
    Str255 p {};
    p[0] = UInt8(url.size());
    std::copy(url.begin(), url.end(), p + 1);
    ASSERT_TRUE(SetObjectURL(h, p));
}

StyleSpec flat(const RGBColor& colour)
{
    StyleSpec s;
    s.fill = { 1, colour, colour, 0 };
    return s;
}

bool have_chromium() { return run_program({ "chromium-headless-shell", "--version" }) == 0; }

class WebExport : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        use_output_page(160, 240);
        m_folder = fs::path(test_output_dir()) / ("web-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        lv::set_file_fault_hook(nullptr);
        // The links the tests attached.
        if (gObjectURLList)
            DisposeStringList(gObjectURLList);
        gObjectURLList = nullptr;
        RenderTest::TearDown();
    }
    SliceGrid* grid()
    {
        SliceGrid* g = nullptr;
        EXPECT_TRUE(BuildSliceGrid(&g));
        return g;
    }
    // A button whose second state is another colour.
    ObjectRecHandle button(Rect r, const RGBColor& normal, const RGBColor& over)
    {
        ObjectRecHandle h = panel(r, flat(normal));
        EXPECT_EQ(AddAlternateState(h, 1, 1), 1);
        ObjectRecHandle state = (*(*h)->alternateStatesH)->states[1];
        EXPECT_TRUE(state);
        if (state)
            apply_style(state, flat(over));
        return h;
    }
    OSErr export_page(const std::string& chosen, const std::string& documentName, FSSpec* page)
    {
        // A file not made yet is named all the same.
        const OSErr err = lv::spec_from_path((m_folder / chosen).string(), page);
        EXPECT_TRUE(err == noErr || err == fnfErr) << err;
        return ExportWebPage(page, documentName, "images");
    }
    // The page's screenshot in the browser (browser.png) matches the page as the program
    // renders it (expected.png).
    void expect_browser_shows_render(const fs::path& html)
    {
        GWorldPtr world = nullptr;
        SInt32 scale = 100;
        const Rect whole { 0, 0, 160, 240 };
        ASSERT_TRUE(RenderDocumentForImageExport(&world, nullptr, &whole, &scale, true, 32, true, false));
        std::vector<UInt32> words;
        std::size_t w = 0, h = 0;
        ASSERT_TRUE(lv::world_words(world, words, w, h, true));
        DisposeGWorld(world);
        const std::string expected = (m_folder / "expected.png").string();
        ASSERT_TRUE(write_png(expected, ImageView { words.data(), int(w), int(h), int(w) }));
        const std::string shot = (m_folder / "browser.png").string();
        ASSERT_EQ(run_program({ "chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                      "--window-size=240,160", "--screenshot=" + shot, "file://" + html.string() }),
            0);
        const std::string differing = shell_output("compare -metric AE -fuzz 6% '" + shot + "' '" + expected + "' null: 2>&1");
        EXPECT_LT(std::atof(differing.c_str()), 240 * 160 * 0.01) << differing;
    }
    fs::path m_folder;
};

// The page run in headless Chromium with a script added at the end of its body; the
// script leaves its answer in the body's data-probe attribute, which comes back in `result`.
void browser_probe(const fs::path& html, const std::string& script, std::string* result)
{
    std::string probe = file_text(html);
    probe.insert(probe.find("</body>"), script);
    const fs::path probePath = html.parent_path() / "probe.html";
    ASSERT_EQ(lv::write_file_atomically(probePath.string(), probe), noErr);
    std::string dom;
    ASSERT_EQ(run_program({ "chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--virtual-time-budget=3000",
                  "--dump-dom", "file://" + probePath.string() },
        &dom),
        0);
    const auto at = dom.find("data-probe=\"");
    ASSERT_NE(at, std::string::npos) << dom;
    *result = dom.substr(at + 12, dom.find('"', at + 12) - at - 12);
}

TEST_F(WebExport, GridLinesRunAlongObjectEdgesAndThePage)
{
    // Left, top, right, bottom of the objects; x edges and y edges expected.
    struct Case {
        std::vector<Rect> objects;
        std::vector<SInt16> xEdges, yEdges;
    } cases[] = {
        { { { 10, 20, 110, 220 } }, { 0, 20, 220, 240 }, { 0, 10, 110, 160 } },
        // Partly off the page: no negative edge, nothing past the page.
        { { { -10, -30, 50, 60 } }, { 0, 60, 240 }, { 0, 50, 160 } },
        { { { 0, 0, 160, 240 } }, { 0, 240 }, { 0, 160 } },
        { {}, { 0, 240 }, { 0, 160 } },
    };
    for (const Case& c : cases) {
        for (const Rect& r : c.objects)
            panel(r, flat(kRed));
        SliceGrid* g = grid();
        ASSERT_TRUE(g);
        std::vector<SInt16> xs, ys;
        for (const SliceGridRow& row : g->rows)
            ys.push_back(row.top);
        if (!g->rows.empty()) {
            ys.push_back(g->rows.back().bottom);
            for (const SliceGridCell& cell : g->rows[0].cells)
                xs.push_back(cell.left);
            xs.push_back(g->rows[0].cells.back().right);
        }
        EXPECT_EQ(xs, c.xEdges);
        EXPECT_EQ(ys, c.yEdges);
        DisposeSliceGrid(g);
        dispose_current_list();
    }
}

TEST_F(WebExport, LikeCellsMergeAndButtonsStandApart)
{
    // Two static panels touching side by side, and a button below the right one.
    panel({ 20, 20, 60, 100 }, flat(kRed));
    panel({ 20, 100, 60, 180 }, flat(kNavy));
    button({ 80, 100, 120, 180 }, kGold, kGreen);
    SliceGrid* g = grid();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->rowCount, 5);
    ASSERT_EQ(g->columnCount, 4);
    const SliceGridCell& statics = g->rows[1].cells[1];
    EXPECT_EQ(statics.kind, UInt32(kSliceCellContent));
    EXPECT_EQ(statics.colSpan, 2);
    EXPECT_EQ(statics.rowSpan, 1);
    EXPECT_EQ(g->rows[1].cells[2].kind, UInt32(kSliceCellCovered));
    const SliceGridCell& buttonCell = g->rows[3].cells[2];
    EXPECT_EQ(buttonCell.kind, UInt32(kSliceCellContent));
    EXPECT_EQ(buttonCell.colSpan, 1);
    EXPECT_EQ(buttonCell.imageCount, 2);
    ObjectRecHandle owner = nullptr;
    SInt16 group = 0;
    const Rect buttonRect { 80, 100, 120, 180 };
    EXPECT_EQ(ClassifyGridCell(&buttonRect, &owner, &group), 2);
    EXPECT_TRUE(owner && HasAlternateStates(owner));
    EXPECT_GE(group, 0);
    const Rect nothing { 130, 0, 160, 20 };
    EXPECT_EQ(ClassifyGridCell(&nothing, &owner, &group), 0);
    EXPECT_EQ(group, -1);
    EXPECT_EQ(g->rows[0].cells[0].kind, UInt32(kSliceCellEmpty));
    EXPECT_EQ(g->rows[0].hasContent, 0);
    EXPECT_EQ(g->rows[1].hasContent, 1);
    EXPECT_EQ(g->rows[0].cells[3].columnHasContent, 0);
    EXPECT_EQ(g->rows[0].cells[1].columnHasContent, 1);
    DisposeSliceGrid(g);
}

TEST(WebExportNames, FileAndSliceNamesAreSafeAndShort)
{
    EXPECT_EQ(MakeSliceFileName("Page", 3, 4, 2, "gif"), "Page_3_4_2.gif");
    EXPECT_EQ(MakeSliceFileName("Page", 3, 4, -1, ""), "Page_3_4");
    EXPECT_EQ(MakeSliceFileName("ABCDEFGHIJKLMNOPQRST", 0, 1, 0, "gif"), "ABCDEFGHIJKLMN_0_1_0.gif");
    const struct {
        const char* in;
        const char* page;
    } pages[] = {
        { "Index.HTM", "Index.HTM" },
        { "my page.html", "my_page.html" },
        { "a.b.c", "a.html" },
        { "../../etc/passwd", "index.html" },
        { "<script>.htm", "_script_.htm" },
        { "", "index.html" },
    };
    for (const auto& p : pages)
        EXPECT_EQ(WebPageFileName(p.in), p.page) << p.in;
    EXPECT_EQ(WebBaseName("Summer Sale!"), "Summer_Sale_");
    EXPECT_EQ(WebBaseName("a/../\"b\""), "a_____b_");
    EXPECT_EQ(WebBaseName(""), "page");
    EXPECT_EQ(lv::html_escaped("a\"b'c<script>&amp;"), "a&quot;b&#39;c&lt;script&gt;&amp;amp;");
    EXPECT_EQ(lv::url_path_escaped("images/a b\"<.gif"), "images/a%20b%22%3C.gif");
}

// What Python's HTML parser makes of a page: handlers is the body of its parser class,
// which prints what the test reads.
std::string parse_page(const char* handlers, const fs::path& page)
{
    const std::string script = std::string("import sys, html.parser\nclass P(html.parser.HTMLParser):\n") + handlers
        + "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n";
    std::string out;
    EXPECT_EQ(run_program({ "python3", "-c", script, page.string() }, &out, true), 0);
    return out;
}

// The folder as a browser meets it: every image and link the page names, read by
// Python's HTML parser. Prints "img SRC", "a HREF" (of links and map areas), "alt TEXT"
// and "preload NAME" lines (the state images the rollover script loads ahead).
std::string page_references(const fs::path& page)
{
    return parse_page(R"PY(
    seen_body = False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'img':
            print('img', a.get('src'))
            print('alt', a.get('alt'))
        if tag in ('a', 'area'): print('a', a.get('href'))
        if tag == 'script' and self.seen_body: print('script in body')
    def handle_endtag(self, tag):
        if tag == 'head': self.seen_body = True
    def handle_data(self, data):
        import re
        for cell in re.findall(r"lvPreload\(b, '([0-9_]+)'\)", data): print('preload', cell)
)PY",
        page);
}

TEST_F(WebExport, PageNamesEveryImageItWroteAndEscapesLinksAndAlts)
{
    ObjectRecHandle words = text_object({ 20, 20, 60, 100 });
    apply_style(words, flat(kRed));
    lv::set_object_text(words, u"Say \"hi\"\r& <b>");
    ObjectRecHandle linked = panel({ 90, 140, 130, 220 }, flat(kNavy));
    link_object(linked, "http://x.test/?a=1&b=\"2\"<script>alert(1)</script>");
    button({ 20, 140, 60, 220 }, kGold, kGreen);
    FSSpec page {};
    ASSERT_EQ(export_page("Summer Sale.html", "Summer Sale!", &page), noErr);
    const fs::path html = lv::path_from_spec(page);
    EXPECT_EQ(html.filename(), "Summer_Sale.html");
    const std::string text = file_text(html);
    EXPECT_EQ(text.find("<script>alert"), std::string::npos);
    EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos);

    std::istringstream lines(page_references(html));
    std::string kind, value;
    int images = 0, spacers = 0;
    std::vector<std::string> links, alts, preloads;
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.find(' ');
        kind = line.substr(0, space);
        value = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "img" && value == "images/spacer.gif") {
            // The closing row holds the one-pixel spacer, written once beside the slices.
            ++spacers;
            std::string facts;
            EXPECT_EQ(run_program({ "identify", "-format", "%m %w %h %A\n", (html.parent_path() / value).string() }, &facts), 0);
            EXPECT_EQ(facts, "GIF 1 1 True\n") << "a transparent pixel";
        } else if (kind == "img" || kind == "preload") {
            std::string file = value;
            if (kind == "preload") {
                preloads.push_back(value);
                file = "images/Summer_Sale__" + value + ".gif";
            } else
                ++images;
            EXPECT_EQ(file.rfind("images/Summer_Sale__", 0), 0u) << file;
            const fs::path path = html.parent_path() / file;
            ASSERT_TRUE(fs::exists(path)) << file;
            std::string facts;
            EXPECT_EQ(run_program({ "identify", "-format", "%m %n\n", path.string() }, &facts), 0);
            EXPECT_EQ(facts, "GIF 1\n") << file;
        } else if (kind == "a")
            links.push_back(value);
        else if (kind == "alt")
            alts.push_back(value);
        else
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(images, 3);
    EXPECT_EQ(preloads.size(), 2u) << "the button's two states";
    EXPECT_GT(spacers, 0);
    EXPECT_EQ(links, (std::vector<std::string> { "#", "http://x.test/?a=1&b=\"2\"<script>alert(1)</script>" }));
    // A text object's text is its slice's alt text, its returns made spaces.
    EXPECT_NE(std::find(alts.begin(), alts.end(), "Say \"hi\" & <b>"), alts.end());
    // The document shows its states as before.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if (HasAlternateStates(h)) {
            SInt32 count = 0, index = 0;
            GetAlternateStateIndex(h, &count, &index);
            EXPECT_EQ(index, 0);
        }
}

// A document from elsewhere can hold links that run code in the reader's browser; the
// page leaves them out and keeps the others.
TEST_F(WebExport, ScriptLinksFromADocumentNeverReachThePage)
{
    ObjectRecHandle plain = panel({ 20, 20, 60, 100 }, flat(kNavy));
    link_object(plain, "https://x.test/ok");
    // As a document read from a file stores them: straight in the link list.
    const char* hostile[] = { "javascript:alert(1)", " JavaScript:alert(2)", "java\tscript:alert(3)",
        "data:text/html,<script>alert(4)</script>", "VBScript:msgbox(5)" };
    SInt16 top = 140;
    for (const char* link : hostile) {
        ObjectRecHandle h = panel({ 20, top, 60, SInt16(top + 40) }, flat(kRed));
        top = SInt16(top + 50);
        Str255 p;
        lv::set_pstring(p, link);
        AppendStringListItem(gObjectURLList, p);
        (*h)->set_urlIsAttached(1);
        (*h)->URLKey = UInt32(CountStringListItems(gObjectURLList));
    }
    FSSpec page {};
    ASSERT_EQ(export_page("links.html", "Links", &page), noErr);
    const fs::path html = lv::path_from_spec(page);
    std::istringstream lines(page_references(html));
    std::vector<std::string> links;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("a ", 0) == 0)
            links.push_back(line.substr(2));
    EXPECT_EQ(links, std::vector<std::string> { "https://x.test/ok" });
    std::string text = file_text(html);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_EQ(text.find("alert("), std::string::npos);
}

// The image maps of a page as Python's HTML parser reads them: "map NAME" for each map,
// "area COORDS HREF" for each of its areas, "usemap NAME" for each image that uses one.
std::string page_maps(const std::string& html)
{
    const fs::path file = fs::path(test_output_dir()) / "maps.html";
    EXPECT_EQ(lv::write_file_atomically(file.string(), html), noErr);
    return parse_page(R"PY(
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'map': print('map', a.get('name'))
        if tag == 'area': print('area', a.get('coords'), a.get('href'))
        if tag == 'img' and 'usemap' in a: print('usemap', a['usemap'])
)PY",
        file);
}

TEST_F(WebExport, AnImageMapHasAnAreaForEachLinkInTheSliceInItsOwnCoordinates)
{
    const std::string one = "http://a.test/?x=1&y=\"2\"";
    ObjectRecHandle left = panel({ 20, 20, 60, 100 }, flat(kRed));
    ObjectRecHandle right = panel({ 20, 100, 60, 180 }, flat(kNavy));
    ObjectRecHandle inner = panel({ 30, 30, 50, 60 }, flat(kGold));
    panel({ 20, 180, 60, 200 }, flat(kGreen)); // no link: no area
    link_object(left, one);
    link_object(right, "two.html#<b>");
    link_object(inner, one);
    // The list from front to back, for the order the areas must keep.
    std::vector<ObjectRecHandle> order;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        order.push_back(h);
    auto before = [&](ObjectRecHandle a, ObjectRecHandle b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    };
    const std::string leftArea = "area 0,0,80,40 " + one + "\n", rightArea = "area 80,0,160,40 two.html#<b>\n";
    // The inner object, made last, is in front of the left one and lies wholly on it with
    // the same link: it adds no area of its own.
    ASSERT_TRUE(before(inner, left));
    std::string expected = "map m&\"\n";
    for (ObjectRecHandle h : order)
        expected += h == left ? leftArea : h == right ? rightArea : "";

    struct Case {
        Rect slice;
        std::string maps;
    } cases[] = {
        { { 20, 20, 60, 200 }, expected },
        // Cut by the slice: only the parts inside, offset by its corner.
        { { 20, 80, 40, 120 }, std::string("map m&\"\n")
                + (before(left, right) ? "area 0,0,20,20 " + one + "\narea 20,0,40,20 two.html#<b>\n"
                                       : "area 20,0,40,20 two.html#<b>\narea 0,0,20,20 " + one + "\n") },
        // No link meets the slice: a map without areas.
        { { 20, 180, 60, 200 }, "map m&\"\n" },
        { { 100, 0, 160, 240 }, "map m&\"\n" },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
        WriteImageMap("m&\"", "Maps", c.slice, false, {});
        const std::string out = lv::ps_output_text();
        ASSERT_EQ(ClosePSOutput(true), noErr);
        EXPECT_EQ(page_maps(out), c.maps) << out;
        EXPECT_EQ(out.find("<b>"), std::string::npos) << "links are escaped";
    }
}

TEST_F(WebExport, TwoLinksInOneSliceStayTwoAndEachAreaFollowsItsOwn)
{
    ObjectRecHandle left = panel({ 20, 20, 60, 100 }, flat(kRed));
    ObjectRecHandle right = panel({ 20, 100, 60, 180 }, flat(kNavy));
    link_object(left, "one.html");
    link_object(right, "two.html");
    FSSpec page {};
    ASSERT_EQ(export_page("maps.html", "Maps", &page), noErr);
    const fs::path html = lv::path_from_spec(page);
    const std::string maps = page_maps(file_text(html));
    // The two panels make one slice (row 1, column 1); its image uses its map.
    EXPECT_NE(maps.find("usemap #Maps_1_1\nmap Maps_1_1\n"), std::string::npos) << maps;
    EXPECT_NE(maps.find("area 0,0,80,40 one.html\n"), std::string::npos) << maps;
    EXPECT_NE(maps.find("area 80,0,160,40 two.html\n"), std::string::npos) << maps;
    EXPECT_EQ(file_text(html).find("<a "), std::string::npos) << "no link around a whole slice";
    std::string lint;
    EXPECT_EQ(run_program({ "xmllint", "--html", "--noout", html.string() }, &lint, true), 0) << lint;
    EXPECT_EQ(lint, "");

    if (!have_chromium())
        GTEST_SKIP() << "chromium-headless-shell is not installed";
    // A click at a point of each panel leads to that panel's page.
    for (const char* target : { "one", "two" })
        ASSERT_EQ(lv::write_file_atomically((html.parent_path() / (std::string(target) + ".html")).string(),
                      std::string("<!DOCTYPE html><html><body data-probe=\"at ") + target + "\"></body></html>\n"),
            noErr);
    const struct {
        int x, y;
        std::string landed;
    } clicks[] = { { 60, 40, "at one" }, { 140, 40, "at two" } };
    for (const auto& click : clicks) {
        std::string result;
        ASSERT_NO_FATAL_FAILURE(browser_probe(html,
            "<script>window.addEventListener('load', function () {"
            " var e = document.elementFromPoint(" + std::to_string(click.x) + ", " + std::to_string(click.y) + ");"
            " document.body.setAttribute('data-probe', e ? e.tagName : 'nothing'); if (e) e.click(); });</script>",
            &result));
        EXPECT_EQ(result, click.landed) << click.x << "," << click.y;
    }
}

TEST_F(WebExport, BrowserShowsThePageRebuiltFromItsSlicesAndTheRolloverSwaps)
{
    if (!have_chromium())
        GTEST_SKIP() << "chromium-headless-shell is not installed";
    panel({ 20, 20, 70, 110 }, flat(kRed));
    panel({ 50, 90, 110, 200 }, flat(kNavy));
    button({ 120, 30, 150, 120 }, kGold, kGreen);
    FSSpec page {};
    ASSERT_EQ(export_page("shop.html", "Shop", &page), noErr);
    const fs::path html = lv::path_from_spec(page);

    ASSERT_NO_FATAL_FAILURE(expect_browser_shows_render(html));

    // A script added to a copy of the page moves the pointer over the button.
    std::string result;
    ASSERT_NO_FATAL_FAILURE(browser_probe(html,
        "<script>window.addEventListener('load', function () {"
        " var i = document.querySelector('.lv-button img'), move = { bubbles: true };"
        " var before = i.getAttribute('src'); i.dispatchEvent(new MouseEvent('mouseover', move));"
        " var over = i.getAttribute('src'); i.dispatchEvent(new MouseEvent('mouseout', move));"
        " var out = i.getAttribute('src');"
        // Over the button's image map the pointer meets its area, which swaps the image too.
        " var a = document.querySelector('map[name=\"' + i.useMap.slice(1) + '\"] area[onmouseover]');"
        " a.dispatchEvent(new MouseEvent('mouseover', move)); var areaOver = i.getAttribute('src');"
        " a.dispatchEvent(new MouseEvent('mouseout', move));"
        " document.body.setAttribute('data-probe', [before, over, out, areaOver, i.getAttribute('src')].join('|')); });</script>",
        &result));
    EXPECT_EQ(result,
        "images/Shop_5_2_0.gif|images/Shop_5_2_1.gif|images/Shop_5_2_0.gif|images/Shop_5_2_1.gif|images/Shop_5_2_0.gif");
}

// A page without buttons has no script, and its body tag ends at once; a picture
// background goes into the images folder and the browser shows it where the page has no
// slice, as the program draws the page. The lines end in carriage returns, which HTML
// reads as line ends.
TEST_F(WebExport, APageWithoutButtonsHasNoScriptAndAPictureBackgroundIsItsOwnImage)
{
    panel({ 20, 20, 60, 100 }, flat(kNavy));
    for (const bool picture : { false, true }) {
        SCOPED_TRACE(picture ? "picture background" : "colour background");
        gCurDocTemplate.imageType = picture ? 2 : 1;
        gCurDocTemplate.imageIDType = 0;
        gCurDocTemplate.set_tileKind(0);
        if (picture) {
            const Rect frame { 0, 0, 20, 40 };
            PageWorld port(frame);
            PicHandle pic = OpenPicture(&frame);
            const RGBColor red { 0xFFFF, 0, 0 };
            Rect left { 0, 0, 20, 20 }, right { 0, 20, 20, 40 };
            RGBForeColor(&red);
            PaintRect(&left);
            RGBForeColor(&kGold);
            PaintRect(&right);
            ClosePicture();
            ASSERT_TRUE(pic);
            gBackgroundPicture = pic;
        }
        FSSpec page {};
        ASSERT_EQ(export_page(picture ? "picture.html" : "plain.html", "Plain", &page), noErr);
        const fs::path html = lv::path_from_spec(page);
        const std::string text = file_text(html);
        EXPECT_EQ(text.find("<script"), std::string::npos);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_NE(text.find("\r</head>\r\r<body"), std::string::npos);
        EXPECT_EQ(text.find("<body style=\"margin: 0; background-color: #ffffff\">") != std::string::npos, !picture);
        const fs::path background = html.parent_path() / "images" / "background.gif";
        ASSERT_EQ(fs::exists(background), picture);
        if (!picture)
            continue;
        std::string facts;
        EXPECT_EQ(run_program({ "identify", "-format", "%m %w %h\n", background.string() }, &facts), 0);
        EXPECT_EQ(facts, "GIF 40 20\n");
        EXPECT_NE(text.find("background-image: url('images/background.gif')"), std::string::npos);
        if (!have_chromium())
            GTEST_SKIP() << "chromium-headless-shell is not installed";
        ASSERT_NO_FATAL_FAILURE(expect_browser_shows_render(html));
        lv::reset_background_picture();
    }
}

// The save route tells its own failure once: the export by file type shows nothing more.
TEST_F(WebExport, AFailedSaveAsWebPageIsShownOnce)
{
    panel({ 20, 20, 60, 100 }, flat(kRed));
    lv::input::begin_script();
    const FileReplyRec savedReply = gFileReply;
    const UInt8 savedToFile = gOutputToFile;
    gOutputToFile = 1;
    ASSERT_EQ(lv::spec_from_path((m_folder / "shop.html").string(), &gFileReply.sfFile), fnfErr);
    lv::set_file_fault_hook([](lv::FileStep step, const std::string&) { return step == lv::FileStep::Rename ? EIO : 0; });
    const unsigned before = lv::os_error_alert_count();
    EXPECT_FALSE(ExportDocumentAsFileType(false, false, FOUR_CHAR_CODE("html")));
    lv::set_file_fault_hook(nullptr);
    EXPECT_EQ(lv::os_error_alert_count(), before + 1);
    EXPECT_NE(gRasterFileError, noErr);
    EXPECT_EQ(lv::last_os_error_alert(), gRasterFileError);
    EXPECT_FALSE(fs::exists(m_folder / "shop.html"));
    while (lv::take_pending_cocoa_alert()) {
    }
    gFileReply = savedReply;
    gOutputToFile = savedToFile;
    lv::input::end_script();
}

// The preview route writes each page into a new numbered folder of the preview folder in
// the temporary folder: a preview folder left by an earlier run is emptied first, and the
// oldest folder goes, with its files, while four or more are there.
TEST_F(WebExport, PreviewPagesKeepTheNewestFourFolders)
{
    panel({ 20, 20, 60, 100 }, flat(kRed));
    const fs::path temporary = m_folder / "tmp", preview = temporary / "Lettrovane Web Preview";
    fs::create_directories(preview / "from an earlier run");
    ASSERT_EQ(lv::write_file_atomically((preview / "from an earlier run" / "page.html").string(), "old"), noErr);
    lv::set_folder_override(kTemporaryFolderType, temporary.string());
    std::vector<std::string> folders;
    for (int i = 0; i < 5; ++i) {
        FSSpec page {};
        ASSERT_TRUE(lv::spec_from_path((m_folder / "chosen.html").string(), &page) == fnfErr);
        ASSERT_EQ(ExportWebPage(&page, "Preview", "images", true), noErr);
        const fs::path html = lv::path_from_spec(page);
        EXPECT_TRUE(fs::exists(html)) << html;
        EXPECT_TRUE(fs::exists(html.parent_path() / "images" / "Preview_1_1.gif"));
        folders.push_back(html.parent_path().filename().string());
        // Each folder older than the next, the first the oldest.
        fs::last_write_time(html.parent_path(), fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    }
    lv::set_folder_override(kTemporaryFolderType, "");
    EXPECT_EQ(folders, (std::vector<std::string> { "0", "1", "2", "3", "0" })) << "the oldest, 0, went for the fifth";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(preview))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "0", "1", "2", "3" }));
}

TEST_F(WebExport, AFailedImageLeavesTheOldPageAsItWas)
{
    panel({ 20, 20, 60, 100 }, flat(kRed));
    const fs::path old = m_folder / "shop.html";
    ASSERT_EQ(lv::write_file_atomically(old.string(), "old page"), noErr);
    lv::set_file_fault_hook([](lv::FileStep step, const std::string&) { return step == lv::FileStep::Rename ? EIO : 0; });
    FSSpec page {};
    EXPECT_NE(export_page("shop.html", "Shop", &page), noErr);
    lv::set_file_fault_hook(nullptr);
    EXPECT_EQ(file_text(old), "old page");
    for (const auto& entry : fs::recursive_directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}

// The slices hold no object quite opaque: an object's opacity is written at most 99 %, a
// red panel at full opacity coming out red with a hundredth of the white page in it, and
// one below full opacity at its own share.
TEST_F(WebExport, AnObjectsOpacityIsWrittenAtMost99Percent)
{
    ObjectRecHandle h = panel({ 40, 60, 120, 180 }, flat({ 0xFFFF, 0, 0 }));
    const struct {
        unsigned opacity, written;
    } cases[] = { { 100, 99 }, { 99, 99 }, { 50, 50 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opacity << " %");
        (*h)->set_opacity(c.opacity);
        const std::string name = "opacity" + std::to_string(c.opacity);
        FSSpec page {};
        ASSERT_EQ(export_page(name + ".html", name, &page), noErr);
        std::vector<fs::path> slices;
        for (const auto& entry : fs::directory_iterator(m_folder / "images"))
            if (entry.path().filename().string().starts_with(name))
                slices.push_back(entry.path());
        ASSERT_EQ(slices.size(), 1u) << "the panel's one slice";
        std::string rgb;
        ASSERT_EQ(run_program({ "/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                  "print(*im.getpixel((im.width // 2, im.height // 2)))",
                                  slices[0].string() },
                      &rgb),
            0);
        int r = -1, g = -1, b = -1;
        std::istringstream(rgb) >> r >> g >> b;
        // The panel's red over the white page at the written share.
        const int white = 255 - (255 * int(c.written) + 50) / 100;
        EXPECT_EQ(r, 255) << rgb;
        EXPECT_NEAR(g, white, 1) << rgb;
        EXPECT_NEAR(b, white, 1) << rgb;
    }
    // The screen keeps the object's own opacity.
    (*h)->set_opacity(100);
    PageWorld screen({ 0, 0, 160, 240 });
    draw_all(screen.world);
    EXPECT_EQ(screen.image().at(120, 80) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(WebExport, AnAnimatedCellIsOneAnimatedGifOfTheTimeline)
{
    ObjectRecHandle h = panel({ 20, 20, 60, 100 }, flat(kRed));
    ASSERT_EQ(AddAlternateState(h, 2, 1), 1);
    ASSERT_EQ(AddAlternateState(ResolveListObject(h), 2, 2), 1);
    TypedHandle<AlternateStateRec> series = (*ResolveListObject(h))->alternateStatesH;
    ASSERT_TRUE(series && (*series)->numOfAlternateStates == 3);
    const RGBColor colours[] = { kRed, kNavy, kGold };
    for (int i = 0; i < 3; ++i) {
        apply_style((*series)->states[i], flat(colours[i]));
        (*(*series)->states[i])->set_durationSliderVal(12);
    }
    // Played three times, as the animation frames dialog keeps it: with the series.
    (*series)->loopingSliderVal = 3;
    panel({ 90, 140, 130, 220 }, flat(kNavy)); // a still cell beside it
    FSSpec page {};
    ASSERT_EQ(export_page("anim.html", "anim", &page), noErr);
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(m_folder / "images")) {
        if (entry.path().filename() == "spacer.gif")
            continue;
        std::string facts;
        ASSERT_EQ(run_program({ "identify", "-format", "%n %T\n", entry.path().string() }, &facts), 0);
        frames.push_back(facts.substr(0, facts.find('\n')));
        if (frames.back().starts_with("3 ")) {
            // Pillow reads the loop count: three plays are two repetitions.
            std::string loop;
            ASSERT_EQ(run_program({ "/usr/bin/python3", "-c",
                                      "import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).info.get('loop'))",
                                      entry.path().string() },
                          &loop),
                0);
            EXPECT_EQ(loop, "2\n");
        }
    }
    std::sort(frames.begin(), frames.end());
    // The still cell is one image; the animated one has a frame of 12 hundredths for each
    // of its three states.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].substr(0, 2), "1 ");
    EXPECT_EQ(frames[1], "3 12");
    // The document shows its first frame again.
    EXPECT_TRUE(ObjectIsInList((*series)->states[0]));
}

namespace {

// A target series of three colours and a button of three states whose states 1 and 2
// link to it; the series numbers are those of the page.
struct LinkedButtonPage {
    ObjectRecHandle target = nullptr;
    ObjectRecHandle button = nullptr;
};

TypedHandle<AlternateStateRec> series_of(ObjectRecHandle h) { return (*ResolveListObject(h))->alternateStatesH; }

}

TEST(ButtonLinkCodes, CodesKeepTheirFieldsAndEntriesTheirWords)
{
    const ButtonLinkCode cases[] = { { 0, 0, 0 }, { 3, 5, 2 }, { 4, 63, 127 }, { 1, 1, 0 } };
    for (const ButtonLinkCode& c : cases) {
        const UInt16 word = EncodeButtonLinkCode(c);
        EXPECT_EQ(word >> 13, c.action);
        const ButtonLinkCode back = DecodeButtonLinkCode(word);
        EXPECT_EQ(back.action, c.action);
        EXPECT_EQ(back.targetGroupID, c.targetGroupID);
        EXPECT_EQ(back.targetState, c.targetState);
    }
    EXPECT_EQ(EncodeButtonLinkCode({ 3, 5, 2 }), UInt16(0x6282));

    lv::test::reset_program_state();
    ASSERT_EQ(gImageSeriesGroupList, nullptr);
    ButtonLinkEntry entry;
    EXPECT_FALSE(ReadButtonLinkEntry(1, &entry)) << "no list yet";
    // A document without a list gets one at its first link, so that links are kept.
    const SInt16 t = AllocateButtonLinkEntry();
    ASSERT_EQ(t, 1);
    ASSERT_TRUE(ReadButtonLinkEntry(t, &entry));
    EXPECT_EQ(entry.flags, 0x8000);
    entry.codes = { 0x6282, 0, 0xFFFF };
    ASSERT_TRUE(WriteButtonLinkEntry(t, entry));
    ButtonLinkEntry again;
    ASSERT_TRUE(ReadButtonLinkEntry(t, &again));
    EXPECT_EQ(again.codes, entry.codes);
    EXPECT_FALSE(ReadButtonLinkEntry(0, &again));
    EXPECT_FALSE(ReadButtonLinkEntry(64, &again));
    for (int i = 2; i <= kImageSeriesGroupCount; ++i)
        EXPECT_EQ(AllocateButtonLinkEntry(), i);
    EXPECT_EQ(AllocateButtonLinkEntry(), 0) << "every entry in use";
    DisposeHandle(gImageSeriesGroupList);
    gImageSeriesGroupList = nullptr;
}

class WebLinks : public WebExport {
protected:
    void TearDown() override
    {
        if (gImageSeriesGroupList)
            DisposeHandle(gImageSeriesGroupList);
        gImageSeriesGroupList = nullptr;
        WebExport::TearDown();
    }
    LinkedButtonPage make_page()
    {
        LinkedButtonPage p;
        p.target = panel({ 20, 20, 80, 120 }, flat(kRed));
        EXPECT_EQ(AddAlternateState(p.target, 3, 1), 1);
        EXPECT_EQ(AddAlternateState(ResolveListObject(p.target), 3, 2), 1);
        TypedHandle<AlternateStateRec> t = series_of(p.target);
        EXPECT_EQ((*t)->stateCount(), 3);
        apply_style((*t)->states[1], flat(kNavy));
        apply_style((*t)->states[2], flat(kGreen));
        (*t)->targetGroupID = 7;
        ShowAlternateState(ResolveListObject(p.target), 0, false);

        p.button = button({ 110, 140, 140, 220 }, kGold, kGreen);
        EXPECT_EQ(AddAlternateState(ResolveListObject(p.button), 1, 2), 1);
        TypedHandle<AlternateStateRec> b = series_of(p.button);
        apply_style((*b)->states[2], flat(kNavy));
        ShowAlternateState(ResolveListObject(p.button), 0, false);
        const SInt16 entryNumber = AllocateButtonLinkEntry();
        EXPECT_GT(entryNumber, 0);
        ButtonLinkEntry entry;
        EXPECT_TRUE(ReadButtonLinkEntry(entryNumber, &entry));
        entry.codes[0] = EncodeButtonLinkCode({ kLinkShowWhileActive, 7, 1 });
        entry.codes[1] = EncodeButtonLinkCode({ kLinkShowAndKeep, 7, 2 });
        // A link to a series the document lacks is left out of the page.
        entry.codes[2] = EncodeButtonLinkCode({ kLinkShowAndKeep, 9, 1 });
        EXPECT_TRUE(WriteButtonLinkEntry(entryNumber, entry));
        (*b)->targetGroupID = UInt8(entryNumber);
        return p;
    }
};

// The data lines of the page's rollover script, one a button group: its record's index,
// then "row,column, isButton,flag2,c,d, a,b, target,state, target,state, target,state".
std::vector<std::string> group_lines(const std::string& page)
{
    std::vector<std::string> lines;
    const std::string mark = "\t\tg[";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1))
        lines.push_back(page.substr(at + 2, page.find('\r', at) - at - 2));
    return lines;
}

TEST_F(WebLinks, TheLinksSetOnAButtonReachThePageAndItsScriptFollowsThem)
{
    make_page();
    FSSpec page {};
    ASSERT_EQ(export_page("links.html", "Links", &page), noErr);
    const fs::path html = lv::path_from_spec(page);

    std::string lint;
    EXPECT_EQ(run_program({ "xmllint", "--html", "--noout", html.string() }, &lint, true), 0) << lint;
    EXPECT_EQ(lint, "");

    // The target series (group 0, serial 0) and the button (serial 1): state 1's link
    // shows target state 1, state 2's shows state 2 and keeps it (action 1, its last
    // state 2); the link to a series the page lacks leads nowhere.
    const std::vector<std::string> lines = group_lines(file_text(html));
    ASSERT_EQ(lines.size(), 2u) << file_text(html);
    std::string target, button;
    for (const std::string& line : lines)
        (line.find(", 1,1,") != std::string::npos ? button : target) = line;
    ASSERT_FALSE(button.empty()) << lines[0] << "\n" << lines[1];
    const std::string targetSerial = target.substr(2, target.find(']') - 2);
    EXPECT_NE(target.find(", 0,0,4,0, 0,0, -1,0, -1,0, -1,0)"), std::string::npos) << target;
    EXPECT_NE(button.find(", 1,1,1,0, 0,2, " + targetSerial + ",1, " + targetSerial + ",2, -1,1)"), std::string::npos)
        << button;
    if (!have_chromium())
        GTEST_SKIP() << "chromium-headless-shell is not installed";
    // Over the button the target shows state 1 while the pointer stays; pressed, it shows
    // state 2 and keeps it after the pointer has left.
    std::string result;
    ASSERT_NO_FATAL_FAILURE(browser_probe(html,
        "<script>window.addEventListener('load', function () {"
        " var page = lvPage('Links'), move = { bubbles: true };"
        " var tg = page.groups.filter(function (g) { return !g.isButton; })[0];"
        " var t = lvCell('Links', tg.row, tg.column), b = document.querySelector('.lv-button img');"
        " var seen = [t.getAttribute('src')];"
        " b.dispatchEvent(new MouseEvent('mouseover', move)); seen.push(t.getAttribute('src'));"
        " b.dispatchEvent(new MouseEvent('mouseout', move)); seen.push(t.getAttribute('src'));"
        " b.dispatchEvent(new MouseEvent('mouseover', move)); b.dispatchEvent(new MouseEvent('mousedown', move));"
        " b.dispatchEvent(new MouseEvent('mouseout', move)); seen.push(t.getAttribute('src'));"
        " document.body.setAttribute('data-probe', seen.join('|')); });</script>",
        &result));
    std::vector<std::string> shown;
    std::istringstream parts(result);
    for (std::string part; std::getline(parts, part, '|');) {
        shown.push_back(part);
        EXPECT_TRUE(fs::exists(html.parent_path() / part)) << part;
    }
    ASSERT_EQ(shown.size(), 4u) << result;
    const std::string stem = shown[0].substr(0, shown[0].size() - 6);
    EXPECT_EQ(shown[0], stem + "_0.gif");
    EXPECT_EQ(shown[1], stem + "_1.gif");
    EXPECT_EQ(shown[2], stem + "_0.gif");
    EXPECT_EQ(shown[3], stem + "_2.gif");
}

namespace {

// A grid made by hand: column edges, row edges, and each row's cells as characters:
// '.' empty, 'C' a content cell starting there (its spans given by `spans`), '-' covered.
struct GridPlan {
    std::vector<SInt16> xEdges, yEdges;
    std::vector<std::string> rows;
    std::vector<std::pair<SInt16, SInt16>> spans; // colSpan, rowSpan of each 'C', row-major
};

SliceGrid make_grid(const GridPlan& plan)
{
    SliceGrid g;
    g.columnCount = SInt16(plan.xEdges.size() - 1);
    g.rowCount = SInt16(plan.yEdges.size() - 1);
    std::size_t next = 0;
    for (SInt16 r = 0; r < g.rowCount; ++r) {
        SliceGridRow row;
        row.top = plan.yEdges[std::size_t(r)];
        row.bottom = plan.yEdges[std::size_t(r) + 1];
        row.columnCount = g.columnCount;
        for (SInt16 c = 0; c < g.columnCount; ++c) {
            SliceGridCell cell;
            cell.left = plan.xEdges[std::size_t(c)];
            cell.right = plan.xEdges[std::size_t(c) + 1];
            const char k = plan.rows[std::size_t(r)][std::size_t(c)];
            cell.kind = k == 'C' ? kSliceCellContent : k == '-' ? kSliceCellCovered : kSliceCellEmpty;
            if (k == 'C') {
                cell.colSpan = plan.spans[next].first;
                cell.rowSpan = plan.spans[next].second;
                ++next;
                row.hasContent = 1;
            }
            row.cells.push_back(cell);
        }
        g.rows.push_back(row);
    }
    for (SInt16 c = 0; c < g.columnCount; ++c) {
        bool content = false;
        for (const SliceGridRow& row : g.rows)
            content = content || row.cells[std::size_t(c)].kind == kSliceCellContent;
        for (SliceGridRow& row : g.rows)
            row.cells[std::size_t(c)].columnHasContent = content;
    }
    return g;
}

}

// How the table lays out a cell: its spans, width and height and the last grid column it
// takes in, with the last column 31 pixels wider than the page unless a slice ends there.
TEST(WebPageTable, CellsTakeInTheColumnsNoSliceStartsInAndTheLastReachesPastThePage)
{
    // Columns 0-20, 20-100, 100-240; one row 0-40.
    const GridPlan slicePlusEmptyColumn { { 0, 20, 100, 240 }, { 0, 40 }, { ".C." }, { { 1, 1 } } };
    // A slice in the last column.
    const GridPlan sliceAtTheEdge { { 0, 20, 240 }, { 0, 40 }, { ".C" }, { { 1, 1 } } };
    // Row 0: a slice over rows 0-2 in column 1; column 2 starts a slice in row 1 only; row
    // 2 has no slice of its own.
    const GridPlan tall { { 0, 20, 100, 240 }, { 0, 40, 60, 100 }, { ".C.", ".-C", ".-." }, { { 1, 3 }, { 1, 1 } } };
    // Row 1: a slice in column 0, then a cell covered by the row span of the slice above,
    // which the slice beside it does not take in.
    const GridPlan besideARowSpan { { 0, 20, 100 }, { 0, 40, 60 }, { "CC", "C-" }, { { 1, 1 }, { 1, 2 }, { 1, 1 } } };
    struct Case {
        const char* what;
        const GridPlan* plan;
        bool spacerRow, slice;
        SInt16 row, column;
        SInt16 colSpan, rowSpan, width, height, lastColumn;
    } cases[] = {
        { "a slice takes in the empty columns up to the page's edge, and gets the 31", &slicePlusEmptyColumn, false,
            true, 0, 1, 1, 1, 220 + 31, 40, 2 },
        { "a first column without slices stands alone", &slicePlusEmptyColumn, false, false, 0, 0, 1, 1, 20, 40, 0 },
        { "the spacer cell of the last columns is 31 wider", &slicePlusEmptyColumn, true, false, 0, 1, 1, 1, 220 + 31,
            40, 2 },
        { "a slice in the last column is one pixel narrower, without the 31", &sliceAtTheEdge, false, true, 0, 1, 1, 1,
            219, 40, 1 },
        { "the spacer cell over it gets the 31", &sliceAtTheEdge, true, false, 0, 1, 1, 1, 220 + 31, 40, 1 },
        { "an empty cell in the last column gets the 31", &tall, false, false, 0, 2, 1, 1, 140 + 31, 40, 2 },
        { "a row span counts only the rows with slices; the height is all of them", &tall, false, true, 0, 1, 1, 2, 80,
            100, 1 },
        { "a covered cell of a row span above is not taken in beside", &besideARowSpan, false, true, 1, 0, 1, 1, 20, 20,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SliceGrid grid = make_grid(*c.plan);
        const SliceGridRow& row = grid.rows[std::size_t(c.row)];
        const SliceGridCell& cell = row.cells[std::size_t(c.column)];
        const Rect slice { row.top, cell.left, SInt16(row.top + 1), cell.right };
        SInt16 colSpan = 0, rowSpan = 0, width = 0, height = 0, column = c.column;
        ComputeCellLayout(&grid, c.spacerRow, c.slice ? &slice : nullptr, &colSpan, &rowSpan, &width, &height, &column,
            c.row);
        EXPECT_EQ(colSpan, c.colSpan);
        EXPECT_EQ(rowSpan, c.rowSpan);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(column, c.lastColumn);
    }
}
