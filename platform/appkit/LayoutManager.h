// The layout manager and typesetter: glyphs shaped by HarfBuzz (through the font
// registry) per attribute run, lines broken at ICU's opportunities and hyphenated by
// the hyphenation factor, laid into the fragments the text container answers, aligned
// and spaced by the paragraph style. Layout is in points and never depends on how the
// result is drawn (zoom is the context's transform).
#pragma once

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/TextContainer.h"
#include "platform/appkit/TextStorage.h"

#include <memory>
#include <optional>
#include <vector>

namespace lv {
struct FileWrapperView;
}

enum NSTypesetterControlCharacterAction : SInt32 {
    NSTypesetterZeroAdvancementAction = 1,
    NSTypesetterWhitespaceAction = 2,
    NSTypesetterHorizontalTabAction = 4,
    NSTypesetterLineBreakAction = 8,
    NSTypesetterParagraphBreakAction = 16,
};

// The hooks through which a subclass changes lines as they are set.
class NSTypesetter {
public:
    virtual ~NSTypesetter() = default;
    // Called once per line fragment before it is stored; may change its heights and
    // baseline (distance of the baseline below the rect's top).
    virtual void willSetLineFragmentRect(NSLayoutManager& manager, NSRect* rect, NSRange glyphRange, NSRect* usedRect,
        float* baselineOffset)
    {
    }
    // Spacing after a line and before a paragraph; the defaults answer the paragraph style.
    virtual float lineSpacingAfterGlyphAtIndex(NSLayoutManager& manager, UInt32 glyph, NSRect proposed);
    virtual float paragraphSpacingBeforeGlyphAtIndex(NSLayoutManager& manager, UInt32 glyph, NSRect proposed);
    // Asked for the fragment of a line before the container is; may replace the spacing.
    virtual void getLineFragmentRect(NSLayoutManager& manager, UInt32 startGlyph, NSRect proposed, float* lineSpacing,
        float* paragraphSpacingBefore, float* paragraphSpacingAfter)
    {
    }
    virtual SInt32 actionForControlCharacterAtIndex(NSLayoutManager& manager, UInt32 charIndex);
};

class NSLayoutManager;

// Told after each layout pass: `container` is the one that holds the text's last glyph when
// everything was laid out (`atEnd`), else the last container (null when there is none).
// It may add or remove containers; the text is then laid out again and it is told again.
class NSLayoutManagerDelegate {
public:
    virtual ~NSLayoutManagerDelegate() = default;
    virtual void layoutManagerDidCompleteLayoutForTextContainer(NSLayoutManager& manager, NSTextContainer* container,
        bool atEnd) = 0;
};

class NSLayoutManager {
public:
    NSLayoutManager();
    virtual ~NSLayoutManager();
    NSLayoutManager(const NSLayoutManager&) = delete;
    NSLayoutManager& operator=(const NSLayoutManager&) = delete;

    NSTextStorage* textStorage() const { return m_storage; }
    // Called by the storage when the manager is added or removed.
    void setTextStorage(NSTextStorage* storage);
    // Moves the manager from its storage to `storage`.
    void replaceTextStorage(NSTextStorage* storage);
    // The containers the text flows through in order: each takes the lines that fit in
    // it, the next one the rest. Adding one already there does nothing.
    void addTextContainer(NSTextContainer* container);
    void insertTextContainer(NSTextContainer* container, std::size_t index);
    void removeTextContainerAtIndex(std::size_t index);
    // Takes the container out, wherever it is (nothing when it is not one of these).
    void removeTextContainer(NSTextContainer* container);
    // The one container the text is laid into, in place of all the others.
    void setTextContainer(NSTextContainer* container);
    const std::vector<NSTextContainer*>& textContainers() const { return m_containers; }
    NSTextContainer* firstTextContainer() const { return m_containers.empty() ? nullptr : m_containers.front(); }
    void setDelegate(NSLayoutManagerDelegate* delegate) { m_delegate = delegate; }
    NSLayoutManagerDelegate* delegate() const { return m_delegate; }
    void setTypesetter(NSTypesetter* typesetter) { m_typesetter = typesetter; }
    NSTypesetter* typesetter() const { return m_typesetter; }
    float hyphenationFactor() const { return m_hyphenation; }
    void setHyphenationFactor(float f);
    void setUsesScreenFonts(bool) { }
    void setBackgroundLayoutEnabled(bool) { }

    void invalidateLayout()
    {
        m_valid = false;
        m_edit.reset();
    }
    void invalidateGlyphsAndLayout() { invalidateLayout(); }
    // Told by the storage of an edit: `range` is the edited range in the text after the
    // edit, `changeInLength` the change of the text's length. Only the paragraphs the edit
    // touched are laid out again; the lines after them are kept (moved down or up) when
    // they cannot have changed.
    // Managers that have not asked for it (setIncrementalLayout) lay the whole text out.
    void textStorageEdited(UInt32 mask, NSRange range, SInt32 changeInLength);
    // For a manager whose typesetter and container depend on nothing but the text and
    // the lines above (the editor's): an edit then costs its paragraphs, not the text.
    void setIncrementalLayout(bool on) { m_incremental = on; }
    void ensureLayout();
    // The area (container coordinates) whose lines the last layout changed: the old and
    // new lines of the paragraphs laid out again, down to the container's bottom when the
    // lines after them moved. Everything after a layout from scratch.
    NSRect lastChangedRect() const { return m_changed; }

    // Glyph queries (all lay the text out first).
    UInt32 numberOfGlyphs();
    // The glyphs laid into the container; an empty range where the next container's would
    // start for a container that took none.
    NSRange glyphRangeForTextContainer(NSTextContainer* container);
    // The container the glyph was laid into, with that container's glyphs; null (and an
    // empty range) for a glyph that was not laid out.
    NSTextContainer* textContainerForGlyphAtIndex(UInt32 glyph, NSRange* effectiveRange);
    NSRect usedRectForTextContainer(NSTextContainer* container);
    bool isValidGlyphIndex(UInt32 glyph);
    UInt32 glyphAtIndex(UInt32 glyph);
    UInt32 characterIndexForGlyphAtIndex(UInt32 glyph);
    UInt32 glyphIndexForCharacterAtIndex(UInt32 charIndex);
    NSRange characterRangeForGlyphRange(NSRange glyphs);
    NSRange glyphRangeForCharacterRange(NSRange chars);
    bool notShownAttributeForGlyphAtIndex(UInt32 glyph);
    // The fragment holding the glyph and its glyph range; the zero rect for a glyph that
    // was not laid out.
    NSRect lineFragmentRectForGlyphAtIndex(UInt32 glyph, NSRange* effectiveRange);
    NSRect lineFragmentUsedRectForGlyphAtIndex(UInt32 glyph, NSRange* effectiveRange);
    // The glyph's origin on its baseline, relative to its fragment's top left.
    NSPoint locationForGlyphAtIndex(UInt32 glyph);
    // The glyphs of the line fragments that reach into `bounds` (container coordinates),
    // from the first such fragment's first glyph to the last one's last: what a view
    // showing that rectangle draws. Empty when no fragment reaches into it.
    NSRange glyphRangeForBoundingRect(NSRect bounds, NSTextContainer* container);
    // The boxes (advance by line height) of the glyphs laid into the container (all of
    // them when it is null) united, in container coordinates.
    NSRect boundingRectForGlyphRange(NSRange glyphs, NSTextContainer* container);
    // The font the glyph is drawn in (a hyphen takes its word's font).
    const NSFont* fontForGlyphAtIndex(UInt32 glyph);
    float advanceForGlyphAtIndex(UInt32 glyph);
    std::size_t numberOfLineFragments();

    // Draws the glyphs into the current graphics context with their fragments' origins
    // offset by `origin`. Runs of one font and colour go to showPackedGlyphs.
    virtual void drawGlyphsForGlyphRange(NSRange glyphs, NSPoint origin);
    // Glyph output: `positions` are baseline points in the context's coordinates (y down
    // in a flipped context). The default fills the outlines in the colour.
    virtual void showPackedGlyphs(const UInt32* glyphs, const NSPoint* positions, std::size_t count, NSRange glyphRange,
        const NSFont& font, const NSColor& color);
    // Draws an attachment: its picture, or a file icon, filling `rect` (given as glyph
    // positions are: y down in a flipped context, negated in an unflipped one).
    virtual void showAttachmentCell(const lv::FileWrapperView& wrapper, NSRect rect, UInt32 charIndex);
    // The outline path of the glyphs as drawn at `positions` into the current context.
    static NSBezierPath pathForPackedGlyphs(const UInt32* glyphs, const NSPoint* positions, std::size_t count,
        const NSFont& font, bool flipped);

private:
    struct Glyph {
        UInt32 glyph;
        UInt32 charIndex;
        UInt16 font;     // into m_fonts
        bool notShown;
        bool hyphen;
        SInt32 fragment; // -1: not laid out
        float x;         // location in the fragment
        float y;
        float advance;
    };
    struct Fragment {
        NSRect rect;
        NSRect used;
        NSRange glyphs;
        UInt32 container; // into m_containers
    };
    // Where each paragraph's glyphs, fragments and lines are, so an edit can be laid out
    // paragraph by paragraph; `yEnd` and `stopped` are the layout's state after it.
    struct Paragraph {
        UInt32 charStart, charEnd;
        UInt32 glyphStart, fragmentStart;
        float yStart, yEnd;
        UInt32 containerStart, containerEnd;
        bool stopped;
    };
    // Lays out again only the edited paragraphs; false when it cannot (then the whole
    // text is laid out).
    bool relayout_edited();
    void lay_out_once();
    void finish_layout();
    // The container's place among the manager's; -1 when it is not one of them.
    SInt32 container_index(const NSTextContainer* container) const;
    // After a container was added at the end: lays out only what did not fit before.
    void containers_appended();
    void tell_delegate();
    friend class LayoutBuilder;

    NSTextStorage* m_storage = nullptr;
    std::vector<NSTextContainer*> m_containers;
    NSLayoutManagerDelegate* m_delegate = nullptr;
    NSTypesetter m_defaultTypesetter;
    NSTypesetter* m_typesetter = &m_defaultTypesetter;
    float m_hyphenation = 0;
    bool m_valid = false;
    bool m_laying = false;
    std::vector<Glyph> m_glyphs;
    std::vector<Fragment> m_fragments;
    std::vector<NSFont> m_fonts;
    std::vector<Paragraph> m_paragraphs;
    // The edits since the last layout: their range in the current text and the change of
    // length; none when the layout is valid or must start from scratch.
    struct PendingEdit {
        NSRange range;
        SInt32 delta;
    };
    std::optional<PendingEdit> m_edit;
    bool m_incremental = false;
    NSRect m_changed {};
    UInt32 m_laidOut = 0; // glyphs that got a fragment, from the start
    // Per container: the glyphs laid into it and the area its lines use.
    std::vector<NSRange> m_containerGlyphs;
    std::vector<NSRect> m_containerUsed;
    // The shaping of each run of one face and size, kept from one layout to the next: an
    // edit lays the whole text out again, but shapes again only the runs it changed.
    struct ShapeCache;
    std::unique_ptr<ShapeCache> m_shapes;
    struct AttachmentImages;
    std::unique_ptr<AttachmentImages> m_images;
};
