// Font and size choices reaching the selected text object (or the editor's selection).
#include "cocoa/text/ZQController.h"

#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "platform/appkit/FontManager.h"
#include "platform/toolbox/Sound.h"
#include "render/ObjectRendering.h"

#include <optional>

// The change convertAttributes applies: mode 1 takes the font manager's selected font, mode 2
// takes value as a point size, and other modes leave the attributes alone.
EditorAttributeChange gEditorAttributeChange {};
UInt8 gUserChangedFontPanelFont = 0;

namespace {
// The function-local static is built on first use, so it does not depend on the initialisation
// order of other files.
std::optional<NSFont>& glyph_path_font()
{
    static std::optional<NSFont> font;
    return font;
}

// The one selected text object without a custom path, when exactly one is selected.
ObjectRecHandle single_selected_text()
{
    ObjectRecHandle h;
    if (CountSelectedTextObjects() != 1 || !GetFirstSelectedPlainText(&h))
        return nullptr;
    return h;
}
}

// Works on a copy of the attributes and returns it, so the caller has to store the result.
TextAttributes ZQController::convertAttributes(const TextAttributes& attributes)
{
    TextAttributes m = attributes;
    NSFontManager& fm = NSFontManager::sharedFontManager();
    if (gEditorAttributeChange.mode == 1) {
        if (fm.selectedFont())
            m.font = fm.convertFont(*fm.selectedFont());
    } else if (gEditorAttributeChange.mode == 2) {
        // With the editor open, only the returned attributes change, and a run without a font
        // stays without one. With it closed, the size goes straight to the selected object's
        // storage and the attributes come back as they were.
        if (textEditingWindowIsVisible()) {
            if (m.font)
                m.font = NSFontManager::convertFontToSize(*m.font, double(gEditorAttributeChange.value));
        } else {
            handleZQDocChangeFontSizeIfAppropriate(gEditorAttributeChange.value);
        }
    }
    return m;
}

// The flag is raised before the window test, so it records the user's choice even when the editor
// is open and no object is touched here.
void ZQController::handleZQDocChangeFontIfAppropriate()
{
    gUserChangedFontPanelFont = 1;
    if (textEditingWindowIsVisible())
        return;
    if (ObjectRecHandle h = single_selected_text())
        applyFontPanelAttributesToActiveTextObjectsIfAppropriate(h);
}

void ZQController::handleZQDocChangeFontSizeIfAppropriate(SInt32 size)
{
    gUserChangedFontPanelFont = 1;
    if (textEditingWindowIsVisible())
        return;
    if (ObjectRecHandle h = single_selected_text())
        applyFontSizeToActiveTextObjectsIfAppropriate(h, size);
}

// Gives the whole text one font, size included, so mixed fonts within the object are lost. Without
// a selected font it beeps and leaves the object unmarked.
void ZQController::applyFontPanelAttributesToActiveTextObjectsIfAppropriate(ObjectRecHandle h)
{
    if (!IsTextObject(h))
        return;
    const auto& font = NSFontManager::sharedFontManager().selectedFont();
    if (!font) {
        SysBeep(1);
        return;
    }
    if (ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage)) {
        s->beginEditing();
        s->modifyAttributes({ 0, s->length() }, [&](TextAttributes& a) { a.font = *font; });
        s->endEditing();
    }
    MarkObjectChanged(h, 1);
}

void ZQController::applyFontSizeToActiveTextObjectsIfAppropriate(ObjectRecHandle h, SInt32 size)
{
    ZQTextStorage* s = IsTextObject(h) ? lv::text_storage((*h)->nsTextStorage) : nullptr;
    if (!s)
        return;
    if (!IsContainedPureTypeText(h)) {
        // FIXME: plain text takes its size through the document's own text routine, which
        // re-renders the current object at that size; until it exists the storage takes it.
    }
    const UInt32 L = s->length();
    s->beginEditing();
    // Goes run by run so that each keeps its own typeface and only the size changes: Times 12
    // followed by Helvetica 18 at size 24 becomes Times 24 and Helvetica 24. Runs without a font
    // start from Helvetica.
    for (UInt32 i = 0; i < L;) {
        NSRange run;
        const TextAttributes& a = s->attributesAtIndex(i, &run);
        const NSFont font = a.font ? *a.font : NSFont::named("Helvetica", 12.0).value_or(NSFont {});
        // The run may begin before i or reach past the text, so the range starts at i and is cut
        // at L.
        const NSRange r { i, std::min(run.end(), L) - i };
        const NSFont sized = NSFontManager::convertFontToSize(font, double(size));
        s->modifyAttributes(r, [&](TextAttributes& b) { b.font = sized; });
        i = r.end();
    }
    s->endEditing();
    MarkObjectChanged(h, 1);
}

const NSFont* ZQController::sharedFontForGlyphPaths() { return glyph_path_font() ? &*glyph_path_font() : nullptr; }

// Stores a copy of the font, so the caller's may go away afterwards; null clears it, and
// sharedFontForGlyphPaths then returns null.
void ZQController::setSharedFontForGlyphPaths(const NSFont* font)
{
    glyph_path_font() = font ? std::optional<NSFont>(*font) : std::nullopt;
}
