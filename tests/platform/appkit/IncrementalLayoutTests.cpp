// An edit laid out paragraph by paragraph must give exactly the lines, glyphs and
// positions that laying the whole edited text out from scratch gives.
#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/UndoManager.h"
#include "platform/fonts/FontRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// An unknown name records a failure and yields an empty font, so the test runs on. ASSERT would
// not do here, since it returns without a value.
NSFont font(const char* name, double size)
{
    auto f = NSFont::named(name, size);
    EXPECT_TRUE(f.has_value()) << name;
    return f.value_or(NSFont {});
}

NSAttributedString sample_text()
{
    NSParagraphStyle justified;
    justified.alignment = NSJustifiedTextAlignment;
    justified.paragraphSpacing = 3;
    NSAttributedString text;
    const char16_t* words[] = { u"kerning ", u"AV ", u"typographic ", u"labels ", u"office\n", u"Wa ", u"x\n", u"\n" };
    // A fixed seed gives the same text in each run, so the offsets the tests edit at fall on the
    // same words from run to run.
    std::mt19937 rng(5);
    for (int i = 0; i < 400; ++i) {
        TextAttributes a;
        a.font = font(i % 3 ? "DejaVu Sans" : "DejaVu Serif", 10 + (i % 4) * 3);
        if (i % 5 == 0)
            a.paragraphStyle = justified;
        text.append(NSAttributedString(words[rng() % std::size(words)], a));
    }
    return text;
}

struct Layout {
    std::vector<std::tuple<UInt32, UInt32, float, float>> glyphs; // glyph, char, x, y in the container
    // y, height and width of the line's rectangle, then its first glyph and its glyph count.
    std::vector<std::tuple<float, float, float, UInt32, UInt32>> lines;
    NSRect used;
};

// Asks for each glyph in order and adds its location within the line to the line's origin, which
// gives container coordinates. A line is therefore seen to move even when its glyphs keep their
// places within it.
Layout snapshot(NSLayoutManager& m, NSTextContainer* c)
{
    Layout out;
    const UInt32 n = m.numberOfGlyphs();
    for (UInt32 g = 0; g < n; ++g) {
        NSRange line;
        const NSRect r = m.lineFragmentRectForGlyphAtIndex(g, &line);
        const NSPoint p = m.locationForGlyphAtIndex(g);
        out.glyphs.emplace_back(m.glyphAtIndex(g), m.characterIndexForGlyphAtIndex(g), r.origin.x + p.x, r.origin.y + p.y);
        // The line comes back for each of its glyphs, so it is recorded just at its first one: a
        // line of glyphs 40 to 59 is added when g is 40 and passed over for the next 19.
        if (line.length && line.location == g)
            out.lines.emplace_back(r.origin.y, r.size.height, r.size.width, line.location, line.length);
    }
    out.used = m.usedRectForTextContainer(c);
    return out;
}

// Compares exactly, with no tolerance for rounding. The counts come first because the loops use
// a's sizes to index b. A failed ASSERT leaves this function but not the test that called it, so
// the caller has to look for a fatal failure itself.
void expect_same(const Layout& a, const Layout& b, const std::string& what)
{
    ASSERT_EQ(a.lines.size(), b.lines.size()) << what;
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << what;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        ASSERT_EQ(a.lines[i], b.lines[i]) << what << ", line " << i;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i)
        ASSERT_EQ(a.glyphs[i], b.glyphs[i]) << what << ", glyph " << i;
    EXPECT_EQ(a.used.origin.y, b.used.origin.y) << what;
    EXPECT_EQ(a.used.size.height, b.used.size.height) << what;
    EXPECT_EQ(a.used.size.width, b.used.size.width) << what;
}

struct Edit {
    // Shown when a check fails, and also compared by the test to pick the step that gets a second
    // edit before layout, so renaming that entry silently drops the case.
    const char* name;
    std::function<void(NSTextStorage&)> apply;
};

class IncrementalLayout : public ::testing::TestWithParam<float> { };

TEST_P(IncrementalLayout, EditsLayOutAsTheWholeTextDoes)
{
    const float containerHeight = GetParam();
    const NSFont big = font("DejaVu Sans", 30);
    // The edits run in this order on one storage, so each offset refers to the text the earlier
    // ones left: after the letter put in at 700, offset 900 is what was 899. Adding or moving an
    // entry shifts the later ones.
    const std::vector<Edit> edits = {
        { "a letter in a paragraph", [](NSTextStorage& s) { s.replaceCharactersInRange({ 700, 0 }, u"x"); } },
        { "a word that wraps the line", [](NSTextStorage& s) { s.replaceCharactersInRange({ 900, 0 }, u"extraordinarily "); } },
        { "a new paragraph", [](NSTextStorage& s) { s.replaceCharactersInRange({ 1200, 0 }, u"\n"); } },
        { "two paragraphs joined", [](NSTextStorage& s) {
             const auto at = s.string().find(u'\n', 1500);
             s.replaceCharactersInRange({ UInt32(at), 1 }, u"");
         } },
        { "a letter at a paragraph's start", [](NSTextStorage& s) {
             const auto at = s.string().find(u'\n', 300) + 1;
             s.replaceCharactersInRange({ UInt32(at), 0 }, u"Q");
         } },
        { "a bigger font for a word", [&](NSTextStorage& s) { s.modifyAttributes({ 2000, 6 }, [&](TextAttributes& a) { a.font = big; }); } },
        { "the first character", [](NSTextStorage& s) { s.replaceCharactersInRange({ 0, 1 }, u""); } },
        { "the end", [](NSTextStorage& s) { s.replaceCharactersInRange({ s.length(), 0 }, u" end\n"); } },
        { "several edits at once, the later one earlier", [](NSTextStorage& s) {
             s.beginEditing();
             s.replaceCharactersInRange({ 2500, 0 }, u"late ");
             s.replaceCharactersInRange({ 400, 10 }, u"\n");
             s.endEditing();
         } },
        { "a range deleted across paragraphs", [](NSTextStorage& s) { s.replaceCharactersInRange({ 1000, 400 }, u""); } },
        { "a CR before a LF", [](NSTextStorage& s) {
             const auto at = s.string().find(u'\n', 800);
             s.replaceCharactersInRange({ UInt32(at), 0 }, u"\r");
         } },
    };
    NSTextStorage edited(sample_text());
    NSTextContainer container({ 260, containerHeight });
    NSLayoutManager manager;
    manager.setIncrementalLayout(true);
    manager.addTextContainer(&container);
    edited.addLayoutManager(&manager);
    manager.setHyphenationFactor(0.8f);
    (void)manager.numberOfGlyphs();
    for (const Edit& e : edits) {
        e.apply(edited);
        // Two edits between layouts must be gathered right as well.
        if (std::string(e.name) == "a new paragraph")
            edited.replaceCharactersInRange({ 50, 0 }, u"ab");
        const Layout incremental = snapshot(manager, &container);
        // Storage, container and manager are new for each edit, so nothing laid out before can be
        // reused. Width, height and hyphenation have to match the edited side, or a difference
        // would come from the settings and not from the edit.
        NSTextStorage fresh(edited.attributedString());
        NSTextContainer freshContainer({ 260, containerHeight });
        NSLayoutManager full;
        full.addTextContainer(&freshContainer);
        full.setHyphenationFactor(0.8f);
        fresh.addLayoutManager(&full);
        expect_same(incremental, snapshot(full, &freshContainer), e.name);
        // Stops at the first edit whose lines or glyphs differ, since the later ones start from
        // the layout it left.
        if (HasFatalFailure())
            return;
    }
}

// A tall container keeps the lines after an edit and moves them; a short one fills up,
// so lines after a change of height are laid out again.
INSTANTIATE_TEST_SUITE_P(Containers, IncrementalLayout, ::testing::Values(1e6f, 900.f));

TEST(IncrementalLayout, ATypedLetterChangesOnlyItsOwnLines)
{
    NSTextStorage storage(sample_text());
    NSTextContainer container({ 260, 1e6f });
    NSLayoutManager manager;
    manager.setIncrementalLayout(true);
    manager.addTextContainer(&container);
    storage.addLayoutManager(&manager);
    (void)manager.numberOfGlyphs();
    const NSRect all = manager.usedRectForTextContainer(&container);
    // A space after a paragraph's last word does not change its line count.
    const auto at = storage.string().find(u" x\n", 1000);
    ASSERT_NE(at, std::u16string::npos);
    // The letter goes in before the space and so lengthens the word ahead of the x: "Wa x" becomes
    // "Wai x".
    storage.replaceCharactersInRange({ UInt32(at), 0 }, u"i");
    (void)manager.numberOfGlyphs();
    const NSRect changed = manager.lastChangedRect();
    EXPECT_GT(changed.origin.y, 0);
    EXPECT_LT(changed.size.height, all.size.height / 10) << "more than the edited paragraph was drawn again";
}

TEST(UndoManager, GroupsUndoAndRedoAsOneNamedStep)
{
    lv::UndoManager undo;
    std::string text = "abc";
    std::vector<lv::UndoManager::Change> heard;
    undo.setObserver([&](lv::UndoManager::Change c) { heard.push_back(c); });
    // Each change registers its inverse, as the text view does.
    std::function<void(std::string)> set = [&](std::string to) {
        const std::string from = text;
        // from is copied because the step outlives this call. Undoing runs set again, which
        // registers the opposite change, and that is what redo later runs.
        undo.registerUndo([&, from] { set(from); });
        text = std::move(to);
    };
    undo.beginUndoGrouping();
    set("abcd");
    set("abcde");
    undo.setActionName("Typing");
    undo.endUndoGrouping();
    set("ABCDE"); // an implicit group, ended by the undo
    undo.setActionName("Case");
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Case");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(text, "abcde");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Case");
    // One undo takes back both changes, the last registered first: set("abcd"), then set("abc").
    // In the other order the text would end as "abcd".
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.undo());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(text, "abcde");
    EXPECT_EQ(undo.undoActionName(), "Typing");
    // A new change drops what could be redone.
    set("z");
    // The call of set opened a group by itself; closing it here gives the final Done in the list
    // below.
    undo.closeOpenGroup();
    EXPECT_FALSE(undo.canRedo());
    using C = lv::UndoManager::Change;
    // Reports come per group and not per change: the three calls of set before the first undo give
    // two Done entries.
    EXPECT_EQ(heard, (std::vector<C> { C::Done, C::Done, C::Undone, C::Undone, C::Redone, C::Done }));
}

TEST(UndoManager, KeepsOnlyTheLatestSteps)
{
    lv::UndoManager undo;
    undo.setLevelsOfUndo(3);
    int value = 0;
    for (int i = 1; i <= 5; ++i) {
        const int before = value;
        undo.beginUndoGrouping();
        undo.registerUndo([&value, before] { value = before; });
        undo.endUndoGrouping();
        value = i;
    }
    EXPECT_EQ(undo.undoCount(), 3u);
    while (undo.undo()) { }
    // The five steps hold the values 0 to 4 to go back to. With three kept, undo restores 4, 3 and
    // 2, and the steps for 1 and 0 are gone.
    EXPECT_EQ(value, 2);
    // Undoing while another group is open does nothing.
    undo.beginUndoGrouping();
    EXPECT_FALSE(undo.redo());
    undo.endUndoGrouping();
}

}

namespace {

// A character the chosen face lacks is laid out in a face that has it, not as the
// face's missing glyph; the characters around it stay in the chosen face.
TEST(FontFallback, CharactersTheFaceLacksComeFromAFaceThatHasThem)
{
    const NSFont sans = font("DejaVu Sans", 20);
    ASSERT_TRUE(sans.face);
    // Glyph 0 is the missing glyph. If the face had this character, no other face would be needed
    // and the checks below would prove nothing.
    ASSERT_EQ(sans.face->glyph_for(U'\u6f22'), 0u) << "the test needs a face without CJK";
    TextAttributes a;
    a.font = sans;
    NSTextStorage storage(NSAttributedString(u"a\u20ac\u6f22\u5b57b", a));
    NSTextContainer container({ 400, 1e6f });
    NSLayoutManager manager;
    manager.addTextContainer(&container);
    storage.addLayoutManager(&manager);
    ASSERT_EQ(manager.numberOfGlyphs(), 5u);
    for (UInt32 g = 0; g < 5; ++g)
        EXPECT_NE(manager.glyphAtIndex(g), 0u) << "glyph " << g << " is the missing glyph";
    EXPECT_EQ(*manager.fontForGlyphAtIndex(0), sans);
    EXPECT_EQ(*manager.fontForGlyphAtIndex(1), sans) << "the euro sign is in the face";
    const NSFont* cjk = manager.fontForGlyphAtIndex(2);
    ASSERT_TRUE(cjk && cjk->face);
    EXPECT_NE(cjk->face, sans.face);
    EXPECT_EQ(cjk->pointSize, 20);
    EXPECT_EQ(manager.fontForGlyphAtIndex(3)->face, cjk->face) << "both CJK characters in one run";
    EXPECT_EQ(*manager.fontForGlyphAtIndex(4), sans);
    // Half of the 20-point size: a full-width character takes about the whole size, well over 10.
    EXPECT_GT(manager.advanceForGlyphAtIndex(2), 10.f) << "a full-width character";
}

}
