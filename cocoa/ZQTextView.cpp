/*
 * Lets the user edit a styled text in a view, with its own selection, undo, clipboard, spelling
 * marks and attachments. Key and mouse events end in an edit or a new selection. Edits pass
 * through `change_text`, which records the undo, or directly through `replace_text` when they join
 * a record already made. Layout has one coordinate space, and `m_map`, computed by `refit`, takes
 * it to the view. The text is shown in one of three ways: on pages, fitted to a rectangle, or
 * scrolled in one container. Code that asks for layout first opens a `LayoutScope`, because the
 * layout depends on global state.
 */
#include "cocoa/ZQTextView.h"

#include "cocoa/CocoaController.h"
#include "cocoa/QuoteSubstitution.h"
#include "cocoa/EditorViewSupport.h"
#include "cocoa/TextEditorWindow.h"
#include "foundation/ScopedChange.h"
#include "model/ActivationScope.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/LineBreaking.h"
#include "platform/appkit/RTFCodec.h"
#include "platform/appkit/SpellChecker.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacRoman.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/Sound.h"
#include "render/ObjectRendering.h"
#include "foundation/MenuCommandCalls.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const CFStringRef kZQTextViewClassID = CFSTR("com.brellansoftware.lettrovane.ZQTextView");

// Characters the keys give (Mac character codes as the key events carry them).
enum : UniChar {
    kHomeChar = 1,
    kEnterChar = 3,
    kEndChar = 4,
    kBackspaceChar = 8,
    kReturnChar = 13,
    kEscapeChar = 27,
    kLeftArrowChar = 28,
    kRightArrowChar = 29,
    kUpArrowChar = 30,
    kDownArrowChar = 31,
    kDeleteChar = 127,
};

// The clipboard flavours of edited text: the program's own styled text (the
// "LettrovaneString" type, RTFD bytes) and plain text.
constexpr ScrapFlavorType kLettrovaneStringFlavor = FOUR_CHAR_CODE("ZQst");
constexpr ScrapFlavorType kUTF8TextFlavor = FOUR_CHAR_CODE("utf8");

// The selection colour of the editor.
constexpr CGFloat kHighlight[3] = { 0.7098, 0.8353, 1.0 };

// The second unit of a UTF-16 pair: U+1F600 is stored as D83D DE00. Deletions and arrow keys test
// for it so that they take or pass both units and never leave half a character.
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}

// The editor's text is laid out with the editor's container block current; the drawing
// text system's state is put back afterwards.
class ZQTextView::LayoutScope {
public:
    // The globals are saved before any of them is changed. Scopes may nest, as when `Draw` asks
    // for the caret's rectangle, because each one puts back what it found.
    explicit LayoutScope(ZQTextView& view)
        : m_block(gCurrentContainerInfo)
        , m_object(gContainerTextObject)
        , m_padding(gContainerLinePadding)
        , m_margin(gContainerTopMargin)
    {
        if (view.m_shaped)
            SelectContainerInfoBlock(1);
        // Both the handle and what it points to are tested. Without an object, the padding and
        // margin in force stay as they are.
        if (ObjectRecHandle h = view.m_textObject; h && *h) {
            gContainerTextObject = h;
            gContainerTopMargin = SInt32((*h)->topMarginInContainer());
            gContainerLinePadding = float((*h)->lineFragmentPadding);
        }
    }
    // Runs on every way out of a block, so the early returns in the methods below need no
    // restoring of their own.
    ~LayoutScope()
    {
        gCurrentContainerInfo = m_block;
        gContainerTextObject = m_object;
        gContainerLinePadding = m_padding;
        gContainerTopMargin = m_margin;
    }

private:
    ContainerInfoBlock* m_block;
    ObjectRecHandle m_object;
    float m_padding;
    SInt32 m_margin;
};

OSStatus ZQTextView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new ZQTextView(view);
    return noErr;
}

ZQTextView::ZQTextView(HIViewRef view)
    : TView(view)
{
    m_manager.setTypesetter(&m_typesetter);
    m_manager.addTextContainer(&m_rectContainer);
    // A keystroke lays out its own paragraph, not the whole text.
    m_manager.setIncrementalLayout(true);
    if (std::optional<NSFont> font = NSFont::named("Helvetica", 24))
        m_typing.font = *font;
}

ZQTextView::~ZQTextView()
{
    // Without a fit rectangle, the `refit` inside `setTextStorage` returns before it touches the
    // frame of a view that is going away.
    m_fitRect.reset();
    setTextStorage(nullptr);
}

OSStatus ZQTextView::Create(WindowRef window, ZQTextView** outView)
{
    static bool registered = false;
    HIViewRef view = nullptr;
    if (OSStatus err = CreateEditorView(window, kZQTextViewClassID, Construct, &registered, &view))
        return err;
    *outView = static_cast<ZQTextView*>(static_cast<TView*>(HIObjectDynamicCast(view, kZQTextViewClassID)));
    if (!*outView)
        return paramErr;
    (*outView)->ActivateInterface(kInterfaceKeyboardFocus);
    return noErr;
}

ControlKind ZQTextView::GetKind() { return { FOUR_CHAR_CODE("ZQtv"), FOUR_CHAR_CODE("ZQtv") }; }

UInt32 ZQTextView::GetBehaviors() { return kControlSupportsFocus | kControlGetsFocusOnClick; }

void ZQTextView::setTextStorage(ZQTextStorage* text)
{
    // Setting the same text again must not lose its undo steps or its selection.
    if (m_text == text)
        return;
    if (m_text)
        m_text->removeLayoutManager(&m_manager);
    m_text = text;
    if (m_text)
        m_text->addLayoutManager(&m_manager);
    // Another text: the edits of the one before cannot be undone in it.
    m_undoManager.removeAllActions();
    // The open typing record belongs to an undo step that has just been removed, so no later key
    // may join it.
    m_coalescing.reset();
    m_manager.invalidateLayout();
    // The caret starts at the end of the new text, and `selection_changed` then takes the typing
    // attributes from its last character.
    m_selection = { m_text ? m_text->length() : 0, 0 };
    selection_changed();
    refit();
    Invalidate();
}

// The member is what `LayoutScope` installs for each layout, while the global takes effect at once
// and stays after the call.
void ZQTextView::setCurContainerTextObject(ObjectRecHandle text)
{
    m_textObject = text;
    gContainerTextObject = text;
}

void ZQTextView::setContainerWidth(float width)
{
    // The great height means that in practice the text is limited only in width. A width below 1
    // is raised to 1, so the container keeps some room.
    m_rectContainer.setContainerSize({ std::max(width, 1.0f), 1000000 });
    m_manager.invalidateLayout();
    refit();
}

void ZQTextView::setShapedContainer(bool shaped)
{
    // The flag is set before `refit`, which lays out the text inside a `LayoutScope` that reads
    // it.
    m_shaped = shaped;
    m_manager.setTextContainer(shaped ? static_cast<NSTextContainer*>(&m_shapedContainer) : &m_rectContainer);
    refit();
    Invalidate();
}

void ZQTextView::setLineFragmentPadding(float padding)
{
    // Both containers get the padding, so changing between the plain and the shaped one keeps it.
    m_rectContainer.setLineFragmentPadding(padding);
    m_shapedContainer.setLineFragmentPadding(padding);
    m_manager.invalidateLayout();
    refit();
}

void ZQTextView::setHyphenationFactor(float factor) { m_manager.setHyphenationFactor(factor); }

void ZQTextView::setBackgroundColor(const NSColor& color)
{
    m_background = color;
    Invalidate();
}

void ZQTextView::setScale(double scale)
{
    // Zero, negative, infinite and NaN scales fall back to 1, because `to_layout` divides by the
    // scale.
    m_scale = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    refit();
    Invalidate();
}

void ZQTextView::setFitRect(std::optional<HIRect> rect, HIRect cover)
{
    // `cover` is a further area the frame must enclose; it has no influence on the scale. Without
    // a rectangle the view goes back to plain scrolling, unless pages are set.
    m_fitRect = rect;
    m_cover = cover;
    refit();
    Invalidate();
}

void ZQTextView::textChangedElsewhere()
{
    // Wider or narrower letters make another box, which the object's rectangle takes.
    if (m_fitRect)
        refit();
    Invalidate();
}

HIPoint ZQTextView::viewPointForLayoutPoint(NSPoint p) const
{
    return { float(p.x * m_map.sx + m_map.tx), float(p.y * m_map.sy + m_map.ty) };
}

// The inverse of `viewPointForLayoutPoint`. With a scale of 2 and an offset of -10, layout x 30 is
// shown at 50, and (50 + 10) / 2 gives 30 again.
NSPoint ZQTextView::to_layout(HIPoint p) const
{
    return { float((p.x - m_map.tx) / m_map.sx), float((p.y - m_map.ty) / m_map.sy) };
}

void ZQTextView::setPageOrigins(std::vector<NSPoint> origins)
{
    // A list with entries turns the page mode on and an empty one turns it off. Entry i is the
    // place of the i-th text container in layout coordinates.
    m_pageOrigins = std::move(origins);
    refit();
    Invalidate();
}

void ZQTextView::setScrollOrigin(HIPoint origin)
{
    if (origin.x == m_scrollOrigin.x && origin.y == m_scrollOrigin.y)
        return;
    m_scrollOrigin = origin;
    refit();
    Invalidate();
}

// The place of the page that holds a glyph; -1 asks for the first page, as an empty text does.
// Containers beyond the end of the list use the last origin, so a page just added by the layout
// cannot index past the end.
NSPoint ZQTextView::container_origin(SInt64 glyph)
{
    if (m_pageOrigins.empty())
        return { 0, 0 };
    std::size_t index = 0;
    if (glyph >= 0) {
        const NSTextContainer* c = m_manager.textContainerForGlyphAtIndex(UInt32(glyph), nullptr);
        const auto& all = m_manager.textContainers();
        const auto at = std::find(all.begin(), all.end(), c);
        index = at == all.end() ? 0 : std::size_t(at - all.begin());
    }
    return m_pageOrigins[std::min(index, m_pageOrigins.size() - 1)];
}

// The layout manager gives rectangles relative to a container. Adding the page's origin here puts
// all pages into one space, so callers must not add it again. A fragment without height is
// returned unmoved, and `range` may be null.
NSRect ZQTextView::line_rect(UInt32 glyph, NSRange* range)
{
    NSRect r = m_manager.lineFragmentRectForGlyphAtIndex(glyph, range);
    if (!m_pageOrigins.empty() && r.size.height > 0) {
        const NSPoint o = container_origin(glyph);
        r.origin.x += o.x;
        r.origin.y += o.y;
    }
    return r;
}

// Recomputes `m_map`, and in the fitted case also the view's frame. It must run after anything
// that alters the scale, the scroll origin, the pages or the size of a fitted text.
void ZQTextView::refit()
{
    if (!m_pageOrigins.empty()) {
        // Pages are shown at the view's zoom, scrolled; the scroll origin is in pixels.
        m_map = { m_scale, m_scale, -m_scrollOrigin.x, -m_scrollOrigin.y };
        return;
    }
    if (!m_fitRect) {
        // A text document's one container scrolls down the window.
        m_map = { m_scale, m_scale, -m_scrollOrigin.x, -m_scrollOrigin.y };
        return;
    }
    const HIRect r = *m_fitRect;
    LaidOutTextBox laid;
    NSRect used {};
    // An empty text or a missing container leaves `laid` and `used` empty, and the plain scale
    // below is used.
    if (m_text && m_text->length() && m_manager.firstTextContainer()) {
        LayoutScope scope(*this);
        laid = LayOutTextBox(m_manager, m_manager.firstTextContainer(), UINT32_MAX);
        used = m_manager.usedRectForTextContainer(m_manager.firstTextContainer());
    }
    // Mapping in the superview's coordinates first: the box onto the rectangle, or, with
    // nothing laid out, the text at the scale from the rectangle's top left.
    LayoutMapping m { m_scale, m_scale, r.origin.x, r.origin.y };
    const NSRect& box = laid.box;
    // The lower limits keep the division away from boxes and rectangles with hardly any size.
    if (!laid.lines.empty() && box.size.width > 0.01f && box.size.height > 0.01f && r.size.width >= 1
        && r.size.height >= 1) {
        // A box 100 wide at x 10 going onto a rectangle 200 wide at x 50 gives a scale of 2 and an
        // offset of 50 - 10 * 2 = 30, so the box's left edge lands on 10 * 2 + 30 = 50. Width and
        // height are scaled separately.
        m.sx = r.size.width / box.size.width;
        m.sy = r.size.height / box.size.height;
        m.tx = r.origin.x - box.origin.x * m.sx;
        m.ty = r.origin.y - box.origin.y * m.sy;
    }
    // The frame: the rectangle, what the page shows of the object, and the whole text
    // with the caret's room at its end.
    double left = r.origin.x, top = r.origin.y, right = r.origin.x + r.size.width, bottom = r.origin.y + r.size.height;
    // Each call can only enlarge the frame, so the order of the calls does not matter.
    auto grow = [&](double x0, double y0, double x1, double y1) {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    };
    if (m_cover.size.width > 0 && m_cover.size.height > 0)
        grow(m_cover.origin.x, m_cover.origin.y, m_cover.origin.x + m_cover.size.width,
            m_cover.origin.y + m_cover.size.height);
    if (used.size.width > 0 || used.size.height > 0)
        grow(used.origin.x * m.sx + m.tx, used.origin.y * m.sy + m.ty,
            (used.origin.x + used.size.width) * m.sx + m.tx + 2, (used.origin.y + used.size.height) * m.sy + m.ty);
    // Rounded outward to whole units, so no edge is cut off: from 10.4 to 20.2 becomes origin 10
    // and width 11.
    const HIRect frame = HIRectMake(float(std::floor(left)), float(std::floor(top)),
        float(std::ceil(right) - std::floor(left)), float(std::ceil(bottom) - std::floor(top)));
    // The mapping was worked out in the superview's coordinates, but drawing and mouse points use
    // the view's own, so the frame's origin is taken off.
    m.tx -= frame.origin.x;
    m.ty -= frame.origin.y;
    m_map = m;
    const HIRect old = Frame();
    // An unchanged frame is left alone, so an edit that does not resize the view causes no redraw
    // of the superview.
    if (old.origin.x != frame.origin.x || old.origin.y != frame.origin.y || old.size.width != frame.size.width
        || old.size.height != frame.size.height) {
        SetFrame(frame);
        // What frames the view behind it moves with it.
        if (HIViewRef super = HIViewGetSuperview(GetViewRef()))
            HIViewSetNeedsDisplay(super, true);
    }
}

void ZQTextView::setSelectedRange(NSRange range)
{
    const UInt32 n = m_text ? m_text->length() : 0;
    // The location is limited first, so that the subtraction for the length cannot wrap below
    // zero. In a text of 10 characters {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    m_selection = range;
    // Forgets the column that vertical moves aim for. `moveUp` and `moveDown` set it again after
    // calling this.
    m_goalX = -1;
    // Typing somewhere else is another step.
    break_coalescing();
    selection_changed();
    Invalidate();
    reveal_selection();
}

void ZQTextView::reveal_selection()
{
    // The end of the selection is what is brought into sight, also when the selection was extended
    // at its start.
    if (m_reveal && m_text)
        m_reveal(caretRectForCharacterIndex(m_selection.end()));
}

void ZQTextView::selectAll() { setSelectedRange({ 0, m_text ? m_text->length() : 0 }); }

// Typing continues in the attributes of the character before the caret (the first
// character at the start of the text).
void ZQTextView::selection_changed()
{
    // An emptied text keeps the last typing attributes, so new letters look like the ones that
    // were removed.
    if (!m_text || m_text->length() == 0)
        return;
    // A caret at 5 takes the attributes of character 4.
    const UInt32 at = m_selection.location > 0 ? m_selection.location - 1 : 0;
    m_typing = m_text->attributesAtIndex(std::min(at, m_text->length() - 1));
    // Typed letters are never attachments, whatever stands before them.
    m_typing.program.erase(lv::kAttachmentAttribute);
}

void ZQTextView::replace_selection(std::u16string_view text)
{
    replace_selection(NSAttributedString { std::u16string(text), m_typing });
}

void ZQTextView::replace_selection(const NSAttributedString& insert)
{
    if (!m_text)
        return;
    // The caret goes behind the inserted text. The typing attributes are not looked up again here.
    change_text(m_selection, insert, { m_selection.location + insert.length(), 0 });
}

// Changes the text without recording an undo; the caller must have done that or must widen an
// existing record. The selection is assigned directly because `setSelectedRange` would end the run
// of typing that this edit may belong to.
void ZQTextView::replace_text(NSRange range, const NSAttributedString& text, NSRange selectionAfter)
{
    m_text->beginEditing();
    m_text->replaceCharactersInRange(range, text);
    m_text->endEditing();
    m_selection = selectionAfter;
    m_goalX = -1;
    // Pages keep their scale, so no `refit` is needed here.
    if (!m_pageOrigins.empty()) {
        invalidate_changed_lines();
        reveal_selection();
        return;
    }
    if (m_fitRect) {
        // The view follows the text's box, which any edit may change.
        refit();
        Invalidate();
        reveal_selection();
        return;
    }
    invalidate_changed_lines();
    reveal_selection();
}

// Replaces a range and records how to reverse it. Replacing {3, 2} with five letters records the
// range {3, 5} and the two old letters, so undoing puts those two in place of the five. The record
// is shared with the undo action and returned, so that `insertText` and `delete_range` can widen
// it as more keys join. Without a text the result is null.
std::shared_ptr<ZQTextView::TextEdit> ZQTextView::change_text(NSRange range, const NSAttributedString& text,
    NSRange selectionAfter)
{
    if (!m_text)
        return nullptr;
    const UInt32 n = m_text->length();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    // Must come before the replacement: it copies the old text and the old selection, which are
    // gone afterwards.
    auto edit = std::make_shared<TextEdit>(
        TextEdit { { range.location, text.length() }, m_text->attributedString().attributedSubstring(range), m_selection });
    // Undoing puts the old text back the same way, which registers the redo.
    m_undoManager.registerUndo([this, edit] {
        if (!m_text)
            return;
        // The record is read when the undo runs, not when it is registered, so it covers the keys
        // that joined in the meantime.
        change_text(edit->range, edit->old, edit->selectionBefore);
        selection_changed();
    });
    replace_text(range, text, selectionAfter);
    return edit;
}

void ZQTextView::change_as_step(const char* name, NSRange range, const NSAttributedString& text, NSRange selectionAfter)
{
    // Closes the typing run first, so a key pressed after this step cannot join an older record.
    // The grouping makes one named undo of the change.
    break_coalescing();
    m_undoManager.beginUndoGrouping();
    change_text(range, text, selectionAfter);
    m_undoManager.setActionName(name);
    m_undoManager.endUndoGrouping();
}

bool ZQTextView::coalescing_with_top() const
{
    // The record may be widened only while it is still the newest step: nothing has been undone,
    // the number of steps is the one noted when it was made, and no group is open. Otherwise a key
    // would alter a record that other steps were built on.
    return m_coalescing && !m_undoManager.canRedo() && m_undoManager.undoCount() == m_coalescingDepth
        && m_undoManager.groupingLevel() == 0;
}

// Only the lines the last edit laid out again (and those that moved) are drawn again.
void ZQTextView::invalidate_changed_lines()
{
    {
        // The layout is brought up to date first, since the changed rectangle read below describes
        // the last layout.
        LayoutScope scope(*this);
        m_manager.ensureLayout();
    }
    if (!m_pageOrigins.empty()) {
        // An edit may move lines from page to page.
        Invalidate();
        return;
    }
    const NSRect changed = m_manager.lastChangedRect();
    const HIRect b = Bounds();
    // The changed area is mapped to the view, widened by 2 units on each side for strokes that
    // reach past the lines, and cut to the bounds.
    const double x0 = std::max<double>(b.origin.x, changed.origin.x * m_map.sx + m_map.tx - 2);
    const double y0 = std::max<double>(b.origin.y, changed.origin.y * m_map.sy + m_map.ty - 2);
    const double x1 = std::min<double>(b.origin.x + b.size.width, (changed.origin.x + changed.size.width) * m_map.sx + m_map.tx + 2);
    const double y1 = std::min<double>(b.origin.y + b.size.height, (changed.origin.y + changed.size.height) * m_map.sy + m_map.ty + 2);
    // The change lies wholly outside the view.
    if (x1 <= x0 || y1 <= y0)
        return;
    const HIRect r = HIRectMake(float(std::floor(x0)), float(std::floor(y0)), float(std::ceil(x1) - std::floor(x0)),
        float(std::ceil(y1) - std::floor(y0)));
    HIViewSetNeedsDisplayInRect(GetViewRef(), &r, true);
}

void ZQTextView::insertText(std::u16string_view text)
{
    if (text.empty() || !m_text)
        return;
    // Straight quotation marks become typographic ones as they are typed.
    const std::optional<std::u16string> quoted = SubstituteQuotes(m_text->string(), m_selection, text);
    // The length is taken from the text after substitution, so the caret stays right even if the
    // replacement is longer or shorter than what was typed.
    const NSAttributedString insert { quoted ? *quoted : std::u16string(text), m_typing };
    const NSRange after { m_selection.location + insert.length(), 0 };
    // A key at the end of the typing step joins it.
    if (coalescing_with_top() && m_run == Run::Typing && m_selection.length == 0
        && m_coalescing->range.end() == m_selection.location) {
        // Only the record's range grows; no undo is registered. Typing three letters at 5 records
        // {5, 1}, then {5, 2}, then {5, 3}, and one undo removes all three. If the first key
        // replaced a selection, the record's old text still holds it.
        replace_text(m_selection, insert, after);
        m_coalescing->range.length += insert.length();
        return;
    }
    m_undoManager.beginUndoGrouping();
    auto edit = change_text(m_selection, insert, after);
    m_undoManager.setActionName("Typing");
    m_undoManager.endUndoGrouping();
    m_coalescing = edit;
    m_run = Run::Typing;
    // Counted after the group has closed, so the number includes this step and
    // `coalescing_with_top` can compare with it.
    m_coalescingDepth = m_undoManager.undoCount();
}

// Deleting: a run of Delete (or forward delete) keys at one place is one "Typing" step,
// like a run of typing.
void ZQTextView::delete_range(NSRange range)
{
    // Joining needs a record that has no new text and touches the range: Backspace removes what
    // ends at the record's place, forward delete what begins there.
    const bool joins = coalescing_with_top() && m_run == Run::Deleting && m_selection.length == 0
        && range.length > 0 && m_coalescing->range.length == 0
        && (range.end() == m_coalescing->range.location || range.location == m_coalescing->range.location);
    if (joins) {
        const NSAttributedString gone = m_text->attributedString().attributedSubstring(range);
        NSAttributedString old;
        // Backspace moves toward the start, so the new piece goes in front of the old ones. In
        // "abcd", deleting d and then c gives the record "d" at 3, then "cd" at 2. Forward delete
        // adds its piece behind and leaves the place unchanged.
        if (range.end() == m_coalescing->range.location) {
            old = gone;
            old.append(m_coalescing->old);
            m_coalescing->range.location = range.location;
        } else {
            old = m_coalescing->old;
            old.append(gone);
        }
        m_coalescing->old = std::move(old);
        replace_text(range, NSAttributedString {}, { range.location, 0 });
        // The character before the caret is another one now, so the typing attributes are taken
        // from it again.
        selection_changed();
        return;
    }
    // Read before the change, which replaces the selection with a caret.
    const bool wasSelection = m_selection.length > 0;
    m_undoManager.beginUndoGrouping();
    auto edit = change_text(range, NSAttributedString {}, { range.location, 0 });
    m_undoManager.setActionName("Typing");
    m_undoManager.endUndoGrouping();
    // Deleting a selection is a step of its own; deleting at the caret goes on.
    m_coalescing = wasSelection ? nullptr : edit;
    m_run = Run::Deleting;
    m_coalescingDepth = m_undoManager.undoCount();
    selection_changed();
}

void ZQTextView::copy()
{
    // Without a selection the clipboard keeps what it had.
    if (!m_text || m_selection.length == 0)
        return;
    const NSAttributedString selected = m_text->attributedString().attributedSubstring(m_selection);
    const std::string styled = lv::rtfd_from_attributed_string(selected);
    const std::string plain = lv::utf16_to_utf8(selected.string());
    ScrapRef scrap = nullptr;
    // The scrap is cleared before its reference is fetched, because clearing makes earlier
    // references stale. Both encodings are ready by then.
    if (ClearCurrentScrap() != noErr || GetCurrentScrap(&scrap) != noErr)
        return;
    if (!styled.empty())
        (void)PutScrapFlavor(scrap, kLettrovaneStringFlavor, kScrapFlavorMaskNone, Size(styled.size()), styled.data()); // plain text still goes out
    (void)PutScrapFlavor(scrap, kUTF8TextFlavor, kScrapFlavorMaskNone, Size(plain.size()), plain.data()); // nothing to undo when the clipboard refuses
}

void ZQTextView::cut()
{
    if (!m_text || m_selection.length == 0)
        return;
    copy();
    // The removal is a step of its own, so undoing a cut brings back the text and the selection
    // but leaves the clipboard alone.
    change_as_step("Cut", m_selection, NSAttributedString {}, { m_selection.location, 0 });
    selection_changed();
}

void ZQTextView::paste()
{
    if (!m_text)
        return;
    ScrapRef scrap = nullptr;
    if (GetCurrentScrap(&scrap) != noErr)
        return;
    // Asks for the size, then for the bytes, and trims to the size delivered. A flavour that is
    // missing or cannot be read gives no value, which is different from an empty one.
    auto flavor = [&](ScrapFlavorType type) -> std::optional<std::string> {
        Size size = 0;
        if (GetScrapFlavorSize(scrap, type, &size) != noErr || size < 0)
            return std::nullopt;
        std::string bytes(std::size_t(size), '\0');
        if (GetScrapFlavorData(scrap, type, &size, bytes.data()) != noErr)
            return std::nullopt;
        bytes.resize(std::size_t(size));
        return bytes;
    };
    std::optional<NSAttributedString> insert;
    // The styled flavour is preferred. If it is missing or cannot be decoded, the plain text is
    // used, with typographic quotes and the current typing attributes.
    if (auto styled = flavor(kLettrovaneStringFlavor))
        insert = lv::attributed_string_from_rtfd(*styled);
    if (!insert) {
        auto plain = flavor(kUTF8TextFlavor);
        if (!plain)
            return;
        std::u16string characters = lv::utf8_to_utf16(*plain);
        if (auto quoted = SubstituteQuotes(m_text->string(), m_selection, characters))
            characters = std::move(*quoted);
        insert = NSAttributedString { std::move(characters), m_typing };
    }
    if (insert->length() == 0)
        return;
    change_as_step("Paste", m_selection, *insert, { m_selection.location + insert->length(), 0 });
    selection_changed();
}

void ZQTextView::undo()
{
    break_coalescing();
    // The undo manager runs the recorded closure, which changes the text and registers the redo.
    // With nothing to undo there is only a beep.
    if (!m_text || !m_undoManager.undo()) {
        SysBeep(1);
        return;
    }
    break_coalescing();
    // The closure has already placed the selection. Setting it again limits it to the text,
    // refreshes the typing attributes, redraws the view and brings it into sight.
    setSelectedRange(m_selection);
}

void ZQTextView::redo()
{
    break_coalescing();
    if (!m_text || !m_undoManager.redo()) {
        SysBeep(1);
        return;
    }
    setSelectedRange(m_selection);
}

// The editing command keys act on the text, before the Edit menu sees them.
bool ZQTextView::command_key(UniChar key, bool shift)
{
    // Setting this bit turns an ASCII capital into its small letter, 0x43 into 0x63, so Shift and
    // Caps Lock make no difference here. Shift counts for z alone, where it chooses redo.
    switch (key | 0x20) {
    case 'a':
        selectAll();
        return true;
    case 'c':
        copy();
        return true;
    case 'x':
        cut();
        return true;
    case 'v':
        paste();
        return true;
    case 'z':
        shift ? redo() : undo();
        return true;
    default:
        return false;
    }
}

// Hands a command key to the menus as if it had come as an ordinary key event. The menus are
// adjusted first, because `MenuEvent` matches against the items' present state.
void ZQTextView::menu_key(UniChar key, UInt32 modifiers)
{
    AdjustMenus();
    EventRecord event {};
    event.what = keyDown;
    // Characters outside ASCII become 0, which skips the menu search and ends in the beep, as does
    // a key no menu item answers to.
    event.message = key < 0x80 ? key : 0;
    event.modifiers = EventModifiers(modifiers);
    event.when = TickCount();
    if (const UInt32 result = event.message ? MenuEvent(&event) : 0)
        HandleMenuCommand(SInt32(result));
    else
        SysBeep(1);
}

void ZQTextView::deleteBackward()
{
    if (!m_text)
        return;
    NSRange range = m_selection;
    if (range.length == 0) {
        if (range.location == 0) {
            SysBeep(1);
            return;
        }
        UInt32 from = range.location - 1;
        // With a pair at 1 and 2 and the caret at 3, `from` is 2, which holds the second half, so
        // it goes back to 1 and the range is {1, 2}.
        if (from > 0 && is_low_surrogate(m_text->string()[from]))
            --from;
        range = { from, m_selection.location - from };
    }
    delete_range(range);
}

void ZQTextView::deleteForward()
{
    if (!m_text)
        return;
    NSRange range = m_selection;
    if (range.length == 0) {
        const UInt32 n = m_text->length();
        if (range.location >= n) {
            SysBeep(1);
            return;
        }
        UInt32 to = range.location + 1;
        // The mirror of the test in `deleteBackward`: if the next unit is the second half of a
        // pair, it goes too.
        if (to < n && is_low_surrogate(m_text->string()[to]))
            ++to;
        range.length = to - range.location;
    }
    delete_range(range);
}

void ZQTextView::moveLeft(bool extend)
{
    if (!m_text)
        return;
    UInt32 caret = m_selection.location;
    // With a selection and no Shift, the caret goes to the selection's start without a further
    // step. With Shift the start moves and the end stays.
    if (extend || m_selection.length == 0) {
        if (caret > 0)
            --caret;
        if (caret > 0 && is_low_surrogate(m_text->string()[caret]))
            --caret;
    }
    if (extend)
        setSelectedRange({ caret, m_selection.end() - caret });
    else
        setSelectedRange({ caret, 0 });
}

void ZQTextView::moveRight(bool extend)
{
    if (!m_text)
        return;
    const UInt32 n = m_text->length();
    UInt32 caret = m_selection.end();
    // The counterpart of `moveLeft`, working on the selection's end: without Shift a selection
    // collapses to its end, and with Shift the end moves on.
    if (extend || m_selection.length == 0) {
        if (caret < n)
            ++caret;
        if (caret < n && is_low_surrogate(m_text->string()[caret]))
            ++caret;
    }
    if (extend)
        setSelectedRange({ m_selection.location, caret - m_selection.location });
    else
        setSelectedRange({ caret, 0 });
}

void ZQTextView::moveUp(bool extend)
{
    if (!m_text)
        return;
    const NSRect caret = caretRectForCharacterIndex(m_selection.location);
    // The goal is the x where the vertical movement began. Keeping it lets the caret return to its
    // column after passing through a shorter line.
    const float goal = m_goalX >= 0 ? m_goalX : caret.origin.x;
    // A point just above the caret's top belongs to the line before. On the topmost line the caret
    // goes to the start of the text instead.
    const UInt32 index = caret.origin.y <= 0 ? 0 : index_for_layout_point({ goal, caret.origin.y - 1 });
    const UInt32 end = m_selection.end();
    setSelectedRange(extend ? NSRange { index, end - std::min(index, end) } : NSRange { index, 0 });
    // Stored last, because `setSelectedRange` has just cleared it.
    m_goalX = goal;
}

void ZQTextView::moveDown(bool extend)
{
    if (!m_text)
        return;
    const NSRect caret = caretRectForCharacterIndex(m_selection.end());
    const float goal = m_goalX >= 0 ? m_goalX : caret.origin.x;
    float below = caret.origin.y + caret.size.height + 1;
    if (!m_pageOrigins.empty()) {
        // The line after the caret's may start on the next page, below the margins.
        LayoutScope scope(*this);
        const UInt32 glyph = m_manager.glyphIndexForCharacterAtIndex(m_selection.end());
        NSRange line;
        // A caret at the end of the text has no glyph, so the index is limited to the last one.
        line_rect(std::min(glyph, m_manager.numberOfGlyphs() ? m_manager.numberOfGlyphs() - 1 : 0), &line);
        // In the gap between two pages, `index_for_layout_point` would find the caret's own line
        // again. Aiming at least one unit into the next line's fragment gets across.
        if (line.length && line.end() < m_manager.numberOfGlyphs())
            below = std::max(below, line_rect(line.end(), nullptr).origin.y + 1);
    }
    // On the last line the lookup may give a place before the caret. The maximum keeps Down from
    // moving backwards and the length below from wrapping.
    const UInt32 index = std::max(index_for_layout_point({ goal, below }), m_selection.end());
    setSelectedRange(extend ? NSRange { m_selection.location, index - m_selection.location } : NSRange { index, 0 });
    m_goalX = goal;
}

void ZQTextView::changeFont()
{
    ZQController* c = ZQController::sharedZQController();
    if (!c || !m_text)
        return;
    // With only a caret no text changes; the new font applies to the letters typed next.
    if (m_selection.length == 0) {
        m_typing = c->convertAttributes(m_typing);
        return;
    }
    // The selection in its new fonts, put in place as one "Font" step.
    NSAttributedString changed = m_text->attributedString().attributedSubstring(m_selection);
    // The converted runs are collected first, since setting attributes during the enumeration
    // would change the runs being walked.
    std::vector<std::pair<NSRange, TextAttributes>> runs;
    changed.enumerateRuns([&](NSRange r, const TextAttributes& a) { runs.emplace_back(r, c->convertAttributes(a)); });
    for (const auto& [r, a] : runs)
        changed.setAttributes(a, r);
    const NSRange selection = m_selection;
    change_as_step("Font", selection, changed, selection);
    selection_changed();
    Invalidate();
}

// The glyph's x is relative to its line fragment, so the two are added. Top and height are those
// of the whole line, which gives the selection, the caret and the hit tests the full line height.
NSRect ZQTextView::glyph_box(UInt32 glyph)
{
    NSRange lineGlyphs;
    const NSRect fragment = line_rect(glyph, &lineGlyphs);
    const NSPoint at = m_manager.locationForGlyphAtIndex(glyph);
    return { { fragment.origin.x + at.x, fragment.origin.y }, { m_manager.advanceForGlyphAtIndex(glyph), fragment.size.height } };
}

NSRect ZQTextView::caretRectForCharacterIndex(UInt32 index)
{
    LayoutScope scope(*this);
    const UInt32 n = m_text ? m_text->length() : 0;
    const NSFont font = m_typing.font ? *m_typing.font : NSFont {};
    // With no font to measure, an empty text still gets a caret 12 units high.
    const float fallbackHeight = font.face ? float(font.ascender() - font.descender()) : 12.0f;
    const float padding = m_manager.firstTextContainer() ? m_manager.firstTextContainer()->lineFragmentPadding() : 0;
    if (!m_text || m_manager.numberOfGlyphs() == 0) {
        // An empty text has no glyph to ask, so the caret stands at the first page's origin, moved
        // in by the padding.
        const NSPoint o = container_origin(-1);
        return { { o.x + padding, o.y }, { 1, fallbackHeight } };
    }
    const UInt32 glyphs = m_manager.numberOfGlyphs();
    // Inside the text the caret stands at the left edge of the character it precedes.
    if (index < n) {
        const UInt32 glyph = m_manager.glyphIndexForCharacterAtIndex(index);
        if (glyph < glyphs) {
            const NSRect box = glyph_box(glyph);
            return { box.origin, { 1, box.size.height } };
        }
    }
    // At the end: after the last glyph, or at the start of a new line after a line break.
    const UInt32 last = glyphs - 1;
    const NSRect box = glyph_box(last);
    // A break at the very end opens a line that has no glyph yet, so the caret is placed one line
    // height below the last glyph's line, at the padding.
    if (n > 0 && (m_text->string()[n - 1] == u'\n' || m_text->string()[n - 1] == u'\r'))
        return { { container_origin(last).x + padding, box.origin.y + box.size.height }, { 1, box.size.height } };
    return { { box.origin.x + box.size.width, box.origin.y }, { 1, box.size.height } };
}

UInt32 ZQTextView::characterIndexForPoint(HIPoint where) { return index_for_layout_point(to_layout(where)); }

// Turns a point into a caret position in two passes: first find the line by y, then walk its
// glyphs by x. The result lies between 0 and the text's length, so it can be one past the last
// character.
UInt32 ZQTextView::index_for_layout_point(NSPoint p)
{
    if (!m_text || m_text->length() == 0)
        return 0;
    LayoutScope scope(*this);
    const float x = p.x, y = p.y;
    const UInt32 glyphs = m_manager.numberOfGlyphs();
    // The line: the last fragment that starts at or above the point.
    SInt32 best = -1;
    float bestTop = -1e30f;
    for (UInt32 g = 0; g < glyphs; ++g) {
        NSRange range;
        const NSRect f = line_rect(g, &range);
        if (range.length == 0)
            break;
        if (f.origin.y <= y && f.origin.y >= bestTop) {
            bestTop = f.origin.y;
            best = SInt32(g);
        }
        // Jumps to the end of the line, so the loop takes a step for each line and not for each
        // glyph: a line of glyphs 0 to 11 sets g to 11, and the loop goes on at 12. The maximum
        // keeps g from going back.
        g = std::max(g, range.end() - 1);
    }
    // The point lies above the first line.
    if (best < 0)
        return 0;
    NSRange line;
    const NSRect lineFrame = line_rect(UInt32(best), &line);
    // Below a last line that ends in a break lies the empty line the break opens: a click
    // there puts the caret on it, at the very end.
    if (line.end() >= glyphs && y >= lineFrame.origin.y + lineFrame.size.height) {
        const char16_t last = m_text->string()[m_text->length() - 1];
        if (last == u'\n' || last == u'\r')
            return m_text->length();
    }
    // Lines at the same height (fragments across holes) all count.
    UInt32 answer = m_manager.characterIndexForGlyphAtIndex(line.location);
    bool found = false;
    for (UInt32 g = line.location; g < glyphs; ++g) {
        NSRange range;
        const NSRect f = line_rect(g, &range);
        if (range.length == 0 || f.origin.y != bestTop)
            break;
        const NSRect box = glyph_box(g);
        // A glyph that is not shown takes no part in the comparison by width; it only offers its
        // own index as the answer so far.
        if (m_manager.notShownAttributeForGlyphAtIndex(g)) {
            answer = m_manager.characterIndexForGlyphAtIndex(g);
            continue;
        }
        // The middle of the glyph decides. For a box from 10 to 18, x 13 puts the caret before the
        // character and x 15 after it.
        if (x < box.origin.x + box.size.width * 0.5f) {
            answer = m_manager.characterIndexForGlyphAtIndex(g);
            found = true;
            break;
        }
        answer = m_manager.characterIndexForGlyphAtIndex(g) + 1;
    }
    if (!found && answer > 0 && answer <= m_text->length()) {
        const char16_t c = m_text->string()[answer - 1];
        if (c == u'\n' || c == u'\r')
            --answer;  // the caret stays before the line's break
    }
    return std::min(answer, m_text->length());
}

UInt32 ZQTextView::numberOfLines()
{
    LayoutScope scope(*this);
    const UInt32 lines = m_text && m_text->length() ? UInt32(m_manager.numberOfLineFragments()) : 0;
    // As a side effect the object gets the count, held to what its 8-bit field can take: 300 lines
    // are stored as 255, while the caller still gets 300.
    if (m_textObject && *m_textObject)
        (*m_textObject)->numLines = UInt8(std::min<UInt32>(lines, 255));
    return lines;
}

float ZQTextView::usedHeight()
{
    LayoutScope scope(*this);
    if (!m_manager.firstTextContainer())
        return 0;
    // The result is the bottom edge of the used area in the first container, so space above the
    // text counts too.
    const NSRect used = m_manager.usedRectForTextContainer(m_manager.firstTextContainer());
    return used.origin.y + used.size.height;
}

// Paints from back to front: background or panel, frame line, selection, glyphs with their
// spelling marks, and the caret. The saved graphics state matters because the clipping and scaling
// below must not reach the caller's later drawing.
void ZQTextView::Draw(RgnHandle, CGContextRef context)
{
    const HIRect b = Bounds();
    const CGRect bounds = CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height);
    CGContextSaveGState(context);
    // Pages are drawn behind the view, each sheet in the document's background colour;
    // anything else is edited on white, under that colour when the document keeps one (a
    // translucent one shows the white).
    if (m_pageOrigins.empty()) {
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, bounds);
        CGContextSetRGBFillColor(context, m_background.red, m_background.green, m_background.blue, m_background.alpha);
        CGContextFillRect(context, bounds);
    }
    // The panel is painted as part of this test. Where it is drawn, the thin frame line is left
    // out.
    if (m_pageOrigins.empty() && !draw_panel_background()) {
        CGContextSetRGBStrokeColor(context, 0.55, 0.55, 0.6, 1);
        CGContextSetLineWidth(context, 1);
        CGContextStrokeRect(context, CGRectInset(bounds, 0.5, 0.5));
    }
    ControlRef focus = nullptr;
    // Selection and caret are shown only while this view has the keyboard focus.
    const bool focused = GetKeyboardFocus(GetOwner(), &focus) == noErr && focus == GetViewRef();
    if (m_text) {
        LayoutScope scope(*this);
        // Pages follow the layout, which the drawing below must not change halfway.
        if (!m_pageOrigins.empty())
            m_manager.ensureLayout();
        CGContextClipToRect(context, bounds);
        // From here on everything is drawn in layout coordinates. The move comes before the
        // scaling, since the offsets are in view units.
        CGContextTranslateCTM(context, m_map.tx, m_map.ty);
        CGContextScaleCTM(context, m_map.sx, m_map.sy);
        // The highlight is filled before the glyphs, so the text stays on top of it.
        if (m_selection.length && focused) {
            CGContextSetRGBFillColor(context, kHighlight[0], kHighlight[1], kHighlight[2], 1);
            // Neighbouring glyph boxes of a line are filled as one band, without seams.
            const NSRange glyphs = m_manager.glyphRangeForCharacterRange(m_selection);
            std::optional<NSRect> band;
            auto fill = [&] {
                if (band)
                    CGContextFillRect(context, CGRectMake(band->origin.x, band->origin.y, band->size.width,
                                                   band->size.height));
                band.reset();
            };
            for (UInt32 g = glyphs.location; g < glyphs.end() && g < m_manager.numberOfGlyphs(); ++g) {
                NSRange line;
                if (line_rect(g, &line).size.height <= 0)
                    continue;
                const NSRect box = glyph_box(g);
                // A box joins the band if it has the same top and begins within half a unit of the
                // band's end. A new line or a real gap fills the band and starts another.
                if (band && band->origin.y == box.origin.y
                    && std::fabs(band->origin.x + band->size.width - box.origin.x) < 0.5f) {
                    band->size.width = box.origin.x + box.size.width - band->origin.x;
                    continue;
                }
                fill();
                band = box;
            }
            fill();
        }
        NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(context, true);
        if (ctx && !m_pageOrigins.empty()) {
            CurrentGraphicsContext current(ctx);
            draw_page_glyphs(context);
        } else if (ctx && m_manager.firstTextContainer()) {
            CurrentGraphicsContext current(ctx);
            // Only the lines the drawing reaches: a long text is mostly out of sight, and a
            // keystroke redraws a small part of the view.
            const CGRect clip = CGContextGetClipBoundingBox(context);
            const NSRange glyphs = CGRectIsNull(clip)
                ? m_manager.glyphRangeForTextContainer(m_manager.firstTextContainer())
                : m_manager.glyphRangeForBoundingRect(
                      NSMakeRect(float(clip.origin.x), float(clip.origin.y), float(clip.size.width),
                          float(clip.size.height)),
                      m_manager.firstTextContainer());
            if (glyphs.length) {
                // The single container lies at the layout origin, so no page offset is added.
                m_manager.drawGlyphsForGlyphRange(glyphs, { 0, 0 });
                if (m_spellChecking)
                    draw_misspellings(context, glyphs);
            }
        }
        // The width is divided by the scale to stay one view unit: at a scale of 2 it is 0.5 in
        // layout units.
        if (m_selection.length == 0 && focused) {
            const NSRect caret = caretRectForCharacterIndex(m_selection.location);
            CGContextSetRGBFillColor(context, 0, 0, 0, 1);
            CGContextFillRect(context,
                CGRectMake(caret.origin.x, caret.origin.y, 1.0 / m_map.sx, caret.size.height));
        }
    }
    CGContextRestoreGState(context);
}

// Each page's lines that reach into what is drawn, at the page's place.
void ZQTextView::draw_page_glyphs(CGContextRef context)
{
    // Laying out may add or take away pages: it happens before their list is walked.
    m_manager.ensureLayout();
    // The context has been scaled already, so the clip comes back in layout coordinates and can be
    // compared with the page origins directly.
    const CGRect clip = CGContextGetClipBoundingBox(context);
    const auto& containers = m_manager.textContainers();
    // Stops at the shorter list, since the layout may have more containers than there are origins,
    // or fewer.
    for (std::size_t i = 0; i < containers.size() && i < m_pageOrigins.size(); ++i) {
        const NSPoint o = m_pageOrigins[i];
        const NSSize size = containers[i]->containerSize();
        if (!CGRectIsNull(clip)
            && !CGRectIntersectsRect(clip, CGRectMake(o.x, o.y, size.width, size.height)))
            continue;
        // The query wants the container's own coordinates, so the page's origin is taken off the
        // clip; the drawing call below adds it again.
        const NSRange glyphs = CGRectIsNull(clip)
            ? m_manager.glyphRangeForTextContainer(containers[i])
            : m_manager.glyphRangeForBoundingRect(NSMakeRect(float(clip.origin.x) - o.x, float(clip.origin.y) - o.y,
                                                     float(clip.size.width), float(clip.size.height)),
                  containers[i]);
        if (!glyphs.length)
            continue;
        m_manager.drawGlyphsForGlyphRange(glyphs, o);
        if (m_spellChecking)
            draw_misspellings(context, glyphs);
    }
}

void ZQTextView::setContinuousSpellChecking(bool on)
{
    if (on == m_spellChecking)
        return;
    m_spellChecking = on;
    Invalidate();
}

std::vector<NSRange> ZQTextView::markedMisspellings(NSRange range)
{
    std::vector<NSRange> out;
    // With checking turned off the list is empty, and `draw_misspellings` then draws nothing.
    if (!m_text || !m_spellChecking)
        return out;
    for (const NSRange& w : lv::spelling::misspelled_words(m_text->string(), range)) {
        // The word still being typed is not marked until the caret leaves it.
        if (m_selection.length == 0 && w.end() == m_selection.location && m_coalescing && m_run == Run::Typing)
            continue;
        out.push_back(w);
    }
    return out;
}

// A red dotted line under each misspelled word of the lines drawn.
void ZQTextView::draw_misspellings(CGContextRef context, NSRange glyphs)
{
    // Only the characters of the glyphs being drawn are checked, so a small redraw does not check
    // the whole text.
    const NSRange chars = m_manager.characterRangeForGlyphRange(glyphs);
    const std::vector<NSRange> words = markedMisspellings(chars);
    if (words.empty())
        return;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0.9, 0.1, 0.1, 1);
    // Dividing by the vertical scale keeps the dots 1.5 view units high at different zooms. The
    // lower limit guards against a division by almost nothing.
    const double dot = 1.5 / std::max(m_map.sy, 0.01);
    for (const NSRange& w : words) {
        const NSRange wg = m_manager.glyphRangeForCharacterRange(w);
        for (UInt32 g = wg.location; g < wg.end();) {
            NSRange line;
            const NSRect frag = line_rect(g, &line);
            if (line.length == 0)
                break;
            // A word broken over two lines is underlined in parts: each round covers the glyphs up
            // to the end of the word or the line, and the next one goes on from there.
            const UInt32 last = std::min(wg.end(), line.end());
            const NSRect a = glyph_box(g), b = glyph_box(last - 1);
            const double y = frag.origin.y + frag.size.height - dot * 1.5;
            // A step of two dots leaves a gap as wide as a dot.
            for (double x = a.origin.x; x < b.origin.x + b.size.width; x += dot * 2)
                CGContextFillRect(context, CGRectMake(x, y, dot, dot));
            g = last;
        }
    }
    CGContextRestoreGState(context);
}

bool ZQTextView::checkSpelling()
{
    if (!m_text)
        return false;
    // The search begins at the end of the selection, so calling this again after a find goes on to
    // a later word.
    const NSRange found = lv::spelling::next_misspelled_word(m_text->string(), m_selection.end());
    if (found.length == 0)
        return false;
    setSelectedRange(found);
    return true;
}

// Text held by a container panel is edited on the panel as the page draws it (without the
// text, which the view draws itself); free text on white.
bool ZQTextView::draw_panel_background()
{
    // False means there is no panel to show, and `Draw` then keeps its white background and adds
    // the frame line.
    const ObjectRecHandle panel = m_panelObject;
    if (!panel || !*panel || !IsPanelKind(lv::kind_of(panel)) || (*panel)->hidden() || (*panel)->deleted()
        || !IsCocoaTextEditorVisible())
        return false;
    // Drawing makes the panel the active object; the editor's state comes back.
    lv::ScopedChange keepContainer(gContainerTextObject);
    lv::ActivationScope keepActive(panel);
    // The view's frame is passed along so that the panel is drawn where the page has it, behind
    // the text.
    DrawAtEditorPageOffset(Frame(), [&](CGrafPtr port) {
        gObjectCreationInProgress = 1;
        (void)DrawStyledObject(panel, port, nullptr, 0, 0, 1, 1, 1, (*panel)->needsCacheReMade(),
            (*panel)->needsShadowCacheReMade(), 0, 0, 0, 0, 0, nullptr); // a panel that cannot be drawn leaves white
        gObjectCreationInProgress = 0;
    });
    // True says that a panel belongs here, even if its drawing failed.
    return true;
}

ControlPartCode ZQTextView::HitTest(const HIPoint& where)
{
    const HIRect b = Bounds();
    // The right and bottom edges are outside, so a point on the border between two adjoining views
    // belongs to one of them.
    const bool inside = where.x >= b.origin.x && where.y >= b.origin.y && where.x < b.origin.x + b.size.width
        && where.y < b.origin.y + b.size.height;
    return inside ? kControlEditTextPart : kControlNoPart;
}

OSStatus ZQTextView::SetFocusPart(ControlPartCode wantedPart, RgnHandle, Boolean, ControlPartCode* outActualPart)
{
    *outActualPart = wantedPart != kControlFocusNoPart ? kControlEditTextPart : kControlFocusNoPart;
    // Selection and caret depend on the focus, so gaining or losing it needs a redraw.
    Invalidate();
    return noErr;
}

// `characterIndexForPoint` gives caret positions and rounds to the next one past a glyph's middle.
// For word selection the character itself is wanted: a click on the right half of character 4
// gives position 5, whose preceding glyph still contains the point, so the answer is 4.
UInt32 ZQTextView::characterUnderPoint(HIPoint where)
{
    const UInt32 hit = characterIndexForPoint(where);
    if (hit == 0 || !m_text || hit > m_text->length())
        return hit;
    LayoutScope scope(*this);
    const UInt32 glyph = m_manager.glyphIndexForCharacterAtIndex(hit - 1);
    if (glyph >= m_manager.numberOfGlyphs())
        return hit;
    const NSPoint p = to_layout(where);
    const NSRect box = glyph_box(glyph);
    const bool onIt = p.x < box.origin.x + box.size.width && p.y >= box.origin.y && p.y < box.origin.y + box.size.height;
    return onIt ? hit - 1 : hit;
}

NSRange ZQTextView::rangeForClick(UInt32 index, UInt32 clicks) const
{
    const UInt32 length = m_text ? m_text->length() : 0;
    index = std::min(index, length);
    // A single click, or an empty text, gives a caret.
    if (clicks < 2 || length == 0)
        return { index, 0 };
    const std::u16string& s = m_text->string();
    auto breaks_paragraph = [](char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0x2028; };
    // In "one\ntwo", a triple click at 1 runs from 0 to the break at 3 and takes the break as
    // well, which gives {0, 4}.
    if (clicks >= 3) {
        UInt32 from = index, to = index;
        while (from > 0 && !breaks_paragraph(s[from - 1]))
            --from;
        while (to < length && !breaks_paragraph(s[to]))
            ++to;
        // A paragraph is selected whole, with its paragraph mark: typing over it replaces
        // the mark too and joins the next paragraph, as deleting it does.
        if (to < length)
            ++to;
        return { from, to - from };
    }
    auto word_at = [&](UInt32 i) -> NSRange {
        const UInt32 from = lv::previous_word_boundary(s, i);
        // The range holds at least the character itself, even if the next boundary is no further
        // than i.
        const UInt32 to = std::max(lv::next_word_boundary(s, i), std::min(i + 1, length));
        return { from, to - from };
    };
    // Past the end of a line the click lies on its break (or on nothing at the very end).
    if (index > 0 && (index == length || breaks_paragraph(s[index])))
        --index;
    return word_at(index);
}

// A click puts the caret at the character nearest to it; a drag selects from there; a
// shift-click extends the selection. A double click selects a word and a triple click a
// paragraph; dragging on from either extends the selection a word (a paragraph) at a
// time.
OSStatus ZQTextView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    HIPoint where {};
    event.GetHIPointParameter(kEventParamMouseLocation, &where);
    UInt32 modifiers = 0;
    event.GetUInt32Parameter(kEventParamKeyModifiers, &modifiers);
    UInt32 clicks = 1;
    event.GetUInt32Parameter(kEventParamClickCount, &clicks);
    SetKeyboardFocus(GetOwner(), GetViewRef(), kControlEditTextPart);
    *outPart = kControlEditTextPart;
    // A plain click on an attachment selects or drags it. With Shift the attachment is treated
    // like any other character, so a selection can be extended across it.
    if (!(modifiers & shiftKey))
        if (const std::optional<UInt32> attachment = attachmentAtPoint(where)) {
            track_attachment(*attachment, clicks);
            return noErr;
        }
    const UInt32 hit = characterIndexForPoint(where);
    // Shift overrides the click count, so a shift-click extends by characters.
    const UInt32 unit = modifiers & shiftKey ? 1 : clicks;
    const NSRange first = unit < 2 ? NSRange { hit, 0 } : rangeForClick(characterUnderPoint(where), unit);
    UInt32 anchor = hit;
    if (modifiers & shiftKey) {
        // The end of the selection farther from a click before it stays fixed. With {5, 5}
        // selected, a shift-click at 2 keeps 10 and selects {2, 8}; a click at or after the start
        // keeps 5.
        anchor = hit < m_selection.location ? m_selection.end() : m_selection.location;
        setSelectedRange({ std::min(anchor, hit), UInt32(std::abs(SInt32(hit) - SInt32(anchor))) });
    } else {
        setSelectedRange(first);
    }
    // The selection from the first click's word (or paragraph) to the one under the mouse.
    auto extended = [&](UInt32 to) -> NSRange {
        if (unit < 2)
            return { std::min(anchor, to), UInt32(std::abs(SInt32(to) - SInt32(anchor))) };
        // `to` is a caret position. When dragging forward, the character under the mouse is the
        // one before it, hence the step back; when dragging to or before the first word, it is the
        // one after it. The result joins both words, so the first one stays selected.
        const NSRange there = rangeForClick(std::min(to, first.location) == to ? to : (to > 0 ? to - 1 : 0), unit);
        const UInt32 from = std::min(first.location, there.location), end = std::max(first.end(), there.end());
        return { from, end - from };
    };
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(GetOwner()), kHIViewWindowContentID, &content);
    GrafPtr port = GetWindowPort(GetOwner());
    for (;;) {
        Point local {};
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &local, &result) != noErr)
            break;
        HIPoint p { float(local.h), float(local.v) };
        // The mouse is reported in the window's content coordinates, while the text lookup expects
        // the view's.
        HIViewConvertPoint(&p, content, GetViewRef());
        // Also done for the final event, so the place where the button came up counts.
        setSelectedRange(extended(characterIndexForPoint(p)));
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
    *outPart = kControlEditTextPart;
    // A link is followed only after a plain single click that left a caret where it began, so
    // selecting text inside a link does not open it.
    if (m_linkHandler && unit < 2 && !(modifiers & shiftKey) && m_selection.length == 0 && m_selection.location == hit) {
        if (const std::string link = linkAtIndex(hit); !link.empty())
            m_linkHandler(link);
    }
    return noErr;
}

std::optional<UInt32> ZQTextView::attachmentAtPoint(HIPoint where)
{
    if (!m_text || m_text->length() == 0)
        return std::nullopt;
    LayoutScope scope(*this);
    const NSPoint p = to_layout(where);
    const UInt32 near = index_for_layout_point(p);
    // A point on the right half of an attachment gives the position after it, so the character
    // before is tried too. For position 0 the subtraction wraps to a huge value, which the length
    // test skips.
    for (UInt32 i : { near, near - 1 }) {
        if (i >= m_text->length() || !lv::attachment_view_at_index(m_text->attributedString(), i))
            continue;
        const NSRect box = glyph_box(m_manager.glyphIndexForCharacterAtIndex(i));
        if (p.x >= box.origin.x && p.x < box.origin.x + box.size.width && p.y >= box.origin.y && p.y < box.origin.y + box.size.height)
            return i;
    }
    return std::nullopt;
}

// `to` is a caret position. The positions directly before and after the attachment would leave it
// where it is, so they are refused and no undo step is made.
bool ZQTextView::moveAttachment(UInt32 from, UInt32 to)
{
    if (!m_text || from >= m_text->length() || to > m_text->length() || to == from || to == from + 1)
        return false;
    const NSAttributedString piece = m_text->attributedString().attributedSubstring({ from, 1 });
    // Removing the character moves everything behind it one place back: from 2 to position 7 means
    // inserting at 6.
    const UInt32 dest = to > from ? to - 1 : to;
    break_coalescing();
    // The removal and the insertion share one group, so a single undo brings the attachment back
    // to its old place.
    m_undoManager.beginUndoGrouping();
    change_text({ from, 1 }, NSAttributedString(), { from, 0 });
    change_text({ dest, 0 }, piece, { dest, 1 });
    m_undoManager.setActionName("Move");
    m_undoManager.endUndoGrouping();
    selection_changed();
    return true;
}

void ZQTextView::track_attachment(UInt32 index, UInt32 clicks)
{
    // Selects the attachment at once, so a click without any dragging has this as its result.
    setSelectedRange({ index, 1 });
    const std::optional<NSFileWrapper> wrapper = lv::attachment_at_index(m_text->attributedString(), index);
    // The callback is optional. Without it, or without a wrapper, the name is empty: a double
    // click then beeps, and dragging out of the view does nothing.
    const std::string file = wrapper && m_attachments.fileFor ? m_attachments.fileFor(*wrapper) : std::string();
    if (clicks >= 2) {
        if (file.empty() || !m_attachments.open)
            SysBeep(1);
        else
            m_attachments.open(file);
        return;
    }
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(GetOwner()), kHIViewWindowContentID, &content);
    GrafPtr port = GetWindowPort(GetOwner());
    std::optional<HIPoint> start;
    bool dragging = false;
    for (;;) {
        Point local {};
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &local, &result) != noErr)
            return;
        HIPoint p { float(local.h), float(local.v) };
        HIViewConvertPoint(&p, content, GetViewRef());
        if (!start)
            start = p;
        // More than 3 units in either direction make it a drag, so an unsteady click moves
        // nothing. Once begun, it stays a drag even if the mouse comes back.
        dragging = dragging || std::abs(p.x - start->x) > 3 || std::abs(p.y - start->y) > 3;
        const HIRect b = Bounds();
        const bool inside = p.x >= b.origin.x && p.y >= b.origin.y && p.x < b.origin.x + b.size.width && p.y < b.origin.y + b.size.height;
        // Leaving the view with the button down ends this loop and hands over to a system drag,
        // which tracks the mouse itself. Coming back does not resume the move inside the text.
        if (dragging && !inside && result != kMouseTrackingMouseUp) {
            if (!file.empty())
                drag_attachment_out(index);
            return;
        }
        if (result == kMouseTrackingUserCancelled)
            return;
        if (result == kMouseTrackingMouseUp) {
            // A release inside moves the attachment to the nearest caret position; a release
            // outside leaves the text alone.
            if (dragging && inside)
                moveAttachment(index, characterIndexForPoint(p));
            return;
        }
    }
}

// Out of the view the attachment goes as its file alone (the file-names type of the
// desktop), never as the text around it.
void ZQTextView::drag_attachment_out(UInt32 index)
{
    const std::optional<NSFileWrapper> wrapper = lv::attachment_at_index(m_text->attributedString(), index);
    const std::string file = wrapper && m_attachments.fileFor ? m_attachments.fileFor(*wrapper) : std::string();
    // Checked before the drag is created, so this way out has nothing to dispose of.
    if (file.empty())
        return;
    DragRef drag = nullptr;
    if (NewDrag(&drag) != noErr)
        return;
    if (AddDragItemFlavor(drag, 1, FOUR_CHAR_CODE("furl"), file.data(), Size(file.size()), 0) == noErr)
        (void)TrackDrag(drag, nullptr, nullptr); // whoever takes it or not, the text stays as it is
    // Reached whether or not the flavour could be added, so each drag that was created is disposed
    // of.
    DisposeDrag(drag);
}

std::string ZQTextView::linkAtIndex(UInt32 index)
{
    NSTextStorage* storage = m_manager.textStorage();
    if (!storage || storage->length() == 0)
        return {};
    // The character before is tried as well, so a click at the very end of a link still finds it.
    // For index 0 that second value wraps and is skipped by the length test.
    for (UInt32 i : { index, index - 1 }) {
        if (i >= storage->length())
            continue;
        const TextAttributes& a = storage->attributesAtIndex(i);
        if (auto it = a.program.find("lv.link"); it != a.program.end() && !it->second.empty())
            return it->second;
    }
    return {};
}

OSStatus ZQTextView::TextInput(TCarbonEvent& event)
{
    if (event.GetKind() != kEventTextInputUnicodeForKeyEvent)
        return eventNotHandledErr;
    // One key's character, or an input method's whole commit: as long as it comes.
    UInt32 size = 0;
    // Called without a buffer first, just to learn the size. Less than one character is left for
    // others to handle.
    if (GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr) != noErr
        || size < sizeof(UniChar))
        return eventNotHandledErr;
    std::u16string text(size / sizeof(UniChar), u'\0');
    GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr,
        UInt32(text.size() * sizeof(UniChar)), nullptr, text.data());
    // The modifiers belong to the key event inside this one. Text that arrives without such an
    // event counts as typed with none.
    UInt32 modifiers = 0;
    EventRef raw = nullptr;
    if (GetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr, sizeof raw, nullptr, &raw)
            == noErr
        && raw)
        GetEventParameter(raw, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    // Command-Return is Enter for keyboards without a keypad; the editing command keys
    // act on the text. Any other command key is the menus' key equivalent, as it is in
    // any window (Quit, Save, the zoom steps): the menus are adjusted for the open editor
    // first, so the commands that would act on the document's objects behind it are off.
    const bool shift = modifiers & shiftKey;
    // Tested before the other command keys, which would otherwise pass Return on to the menus.
    if ((modifiers & cmdKey) && text[0] == kReturnChar) {
        CloseCocoaTextEditor(1);
        return noErr;
    }
    if (modifiers & cmdKey) {
        if (!command_key(text[0], shift))
            menu_key(text[0], modifiers);
        return noErr;
    }
    // The first character alone decides. Text that begins with none of these keys is inserted as a
    // whole below.
    switch (text[0]) {
    case kEnterChar:
        CloseCocoaTextEditor(1);
        return noErr;
    case kEscapeChar:
        CloseCocoaTextEditor(0);
        return noErr;
    case kHomeChar:
    case kEndChar:
        SysBeep(1);
        return noErr;
    case kBackspaceChar:
        deleteBackward();
        return noErr;
    case kDeleteChar:
        deleteForward();
        return noErr;
    case kLeftArrowChar:
        moveLeft(shift);
        return noErr;
    case kRightArrowChar:
        moveRight(shift);
        return noErr;
    case kUpArrowChar:
        moveUp(shift);
        return noErr;
    case kDownArrowChar:
        moveDown(shift);
        return noErr;
    case kReturnChar:
        // Return is 13 as a key but goes into the text as a line feed.
        insertText(u"\n");
        return noErr;
    default:
        break;
    }
    // Other control characters are reported as not handled and stay out of the text; a tab is
    // ordinary text.
    if (text[0] < 0x20 && text[0] != u'\t')
        return eventNotHandledErr;
    insertText(text);
    return noErr;
}
