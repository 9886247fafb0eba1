// The text view of the styled-text editor: it lays out the text being edited in the
// shape of the object (a rectangle of the object's width for free text, the container
// panel's shape for contained text), draws it at the page's zoom with the selection and
// the caret, and edits it from the keyboard and the mouse. Return starts a new line,
// Enter (or Command-Return) closes the editor writing the text back, Escape closes it
// without.
//
// Layout is in points from the view's top left; the view shows it scaled by its zoom.
#pragma once

#include "cocoa/text/ZQLayoutManager.h"
#include "cocoa/text/ZQTextContainer.h"
#include "cocoa/text/ZQTextStorage.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/UndoManager.h"
#include "platform/cf/NSValues.h"
#include "views/framework/TView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct NSFileWrapper;

class ZQTextView : public TView {
public:
    // Makes a text view in the window's content view (registering the class once).
    static OSStatus Create(WindowRef window, ZQTextView** outView);
    ~ZQTextView() override;

    ControlKind GetKind() override;
    UInt32 GetBehaviors() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    OSStatus TextInput(TCarbonEvent& event) override;
    OSStatus SetFocusPart(ControlPartCode wantedPart, RgnHandle invalidRegion, Boolean focusEverything,
        ControlPartCode* outActualPart) override;

    // The text being edited (not owned); null detaches the view from any text.
    void setTextStorage(ZQTextStorage* text);
    ZQTextStorage* textStorage() const { return m_text; }
    ObjectRecHandle curContainerTextObject() const { return m_textObject; }
    ObjectRecHandle curContainerPanelObject() const { return m_panelObject; }
    // Setting the text object also makes it the text system's container text object.
    void setCurContainerTextObject(ObjectRecHandle text);
    void setCurContainerPanelObject(ObjectRecHandle panel) { m_panelObject = panel; }
    // Lays lines into a rectangle of this width (free text) or, with `shaped`, into the
    // editor's container-info block (the panel's shape).
    void setContainerWidth(float width);
    void setShapedContainer(bool shaped);
    void setLineFragmentPadding(float padding);
    void setHyphenationFactor(float factor);
    float hyphenationFactor() const { return m_manager.hyphenationFactor(); }
    // The colour the text is edited on: white unless the document keeps another.
    void setBackgroundColor(const NSColor& color);
    const NSColor& backgroundColor() const { return m_background; }
    NSLayoutManager& layoutManager() { return m_manager; }
    // Page zoom: 1.0 shows one point as one pixel.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // Free text shown as the page shows it: the laid-out text's box (LayOutTextBox) fills
    // `rect`, the object's rectangle in the coordinates of the view's superview,
    // stretched on each axis as the object's outlines are. The view's frame covers `rect`,
    // `cover` (what the page draws of the object) and all of the laid-out text, and
    // follows the text as it is edited. Without a rectangle the text is shown at the scale
    // from the view's top left.
    void setFitRect(std::optional<HIRect> rect, HIRect cover = {});
    bool fitsText() const { return m_fitRect.has_value(); }
    // The text's attributes were changed by something other than the view's own editing
    // (the typesetting palette, the colour panel): the view shows it again, fitted text
    // following its new box.
    void textChangedElsewhere();
    // Pages: the text flows through the layout manager's containers, and container n is
    // shown with its top left at origins[n] (points, before scrolling), at the view's
    // zoom; the view draws only the text, over the pages drawn behind it. No origins: the
    // view's own one container from its top left.
    void setPageOrigins(std::vector<NSPoint> origins);
    bool showsPages() const { return !m_pageOrigins.empty(); }
    // The point of the pages (or, without pages and a fit rectangle, of the view's own
    // container) shown at the view's top left, in pixels at the zoom.
    void setScrollOrigin(HIPoint origin);
    HIPoint scrollOrigin() const { return m_scrollOrigin; }
    // Told where the caret (or the selection's end) is after an edit or a new selection,
    // in the pages' points (the container's without pages, the laid-out text's for free
    // text fitted to its object; viewPointForLayoutPoint shows where those lie), so that
    // what scrolls the view can bring it into sight.
    void setRevealHandler(std::function<void(NSRect)> handler) { m_reveal = std::move(handler); }
    // View pixels per layout point, across and down, and where a layout point is shown.
    double horizontalScale() const { return m_map.sx; }
    double verticalScale() const { return m_map.sy; }
    HIPoint viewPointForLayoutPoint(NSPoint p) const;

    NSRange selectedRange() const { return m_selection; }
    void setSelectedRange(NSRange range);
    void selectAll();
    const TextAttributes& typingAttributes() const { return m_typing; }
    void setTypingAttributes(const TextAttributes& attributes) { m_typing = attributes; }

    // Editing as the keys do it. Typed text takes the typing attributes.
    void insertText(std::u16string_view text);
    void deleteBackward();
    void deleteForward();
    void moveLeft(bool extend);
    void moveRight(bool extend);
    void moveUp(bool extend);
    void moveDown(bool extend);
    // The font manager's change (font panel or size) applied to the selection, or to the
    // typing attributes when nothing is selected.
    void changeFont();
    // The clipboard: the selection goes out as the program's own styled text (RTFD) and as
    // plain text; pasting prefers the styled text, else takes plain text in the typing
    // attributes. Copying or cutting nothing changes nothing.
    void copy();
    void cut();
    void paste();
    // Edits go to the view's undo manager in steps a user expects: a run of typing (or
    // of deleting) at one place is one "Typing" step until the caret moves or something
    // else is done; a cut, a paste and a font change are a step each.
    void undo();
    void redo();
    bool canUndo() const { return m_undoManager.canUndo(); }
    bool canRedo() const { return m_undoManager.canRedo(); }
    lv::UndoManager& undoManager() { return m_undoManager; }

    // Spelling: with checking as you type, misspelled words are underlined in red (not
    // the word being typed); checking selects the next misspelled word after the
    // selection, going round to the start once, and answers false when there is none.
    void setContinuousSpellChecking(bool on);
    bool continuousSpellChecking() const { return m_spellChecking; }
    bool checkSpelling();
    // The misspelled words underlined in the text's range (for tests and drawing).
    std::vector<NSRange> markedMisspellings(NSRange range);

    // The character nearest to a point of the view (view pixels).
    UInt32 characterIndexForPoint(HIPoint where);
    // The character a point of the view lies on: of the two beside the caret a click
    // there places, the one whose box holds the point.
    UInt32 characterUnderPoint(HIPoint where);
    // What a multiple click on the character selects: the word it is in for a double
    // click (a click past a line's end means the line's last word), its paragraph for a
    // triple click; a single click selects nothing.
    NSRange rangeForClick(UInt32 character, UInt32 clicks) const;
    // What a click (without a drag or the shift key) on a link does: the handler gets the
    // link's address. Views without a handler select as in any text.
    void setLinkHandler(std::function<void(const std::string&)> handler) { m_linkHandler = std::move(handler); }
    // Attachments: `fileFor` answers the saved file an attachment stands for (empty when
    // there is none); a double click on an attachment hands that file to `open`, or beeps
    // without one. A drag of an attachment moves it within the text; carried out of the
    // view, it offers its file (only) to whatever it is let go over.
    struct AttachmentHandlers {
        std::function<std::string(const NSFileWrapper&)> fileFor;
        std::function<void(const std::string&)> open;
    };
    void setAttachmentHandlers(AttachmentHandlers handlers) { m_attachments = std::move(handlers); }
    // The attachment character drawn under a point of the view, if any.
    std::optional<UInt32> attachmentAtPoint(HIPoint where);
    // Moves the attachment character at `from` to before the character at `to`, as one
    // undo step ("Move"); false when there is nothing to move.
    bool moveAttachment(UInt32 from, UInt32 to);
    // The address of the link at a character (its left or right neighbour of an insertion
    // point), or empty.
    std::string linkAtIndex(UInt32 index);
    // The caret's rectangle in layout points for an insertion point.
    NSRect caretRectForCharacterIndex(UInt32 index);
    // Number of line fragments of the whole text; stored in the text object as well.
    UInt32 numberOfLines();
    // The height in points of the laid-out text.
    float usedHeight();

private:
    explicit ZQTextView(HIViewRef view);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    // Selects the editor's container block around the layout calls.
    class LayoutScope;
    void selection_changed();
    void replace_selection(std::u16string_view text);
    void replace_selection(const NSAttributedString& text);
    void invalidate_changed_lines();
    // One change of the text: `range` (in the text after it) took the place of `old`.
    struct TextEdit {
        NSRange range;
        NSAttributedString old;
        NSRange selectionBefore;
    };
    // Replaces `range` with `text`, selects `selectionAfter`, and registers the change's
    // inverse with the undo manager; answers the change (for coalescing).
    std::shared_ptr<TextEdit> change_text(NSRange range, const NSAttributedString& text, NSRange selectionAfter);
    // A change made as one named undo step.
    void change_as_step(const char* name, NSRange range, const NSAttributedString& text, NSRange selectionAfter);
    // Replaces without registering (a keystroke that continues the typing step).
    void replace_text(NSRange range, const NSAttributedString& text, NSRange selectionAfter);
    void delete_range(NSRange range);
    // Ends the typing step, so the next keystroke starts a new one.
    void break_coalescing() { m_coalescing.reset(); }
    // Whether the step on top of the undo stack is still the typing step kept here.
    bool coalescing_with_top() const;
    // A command key the editor acts on itself; false for the others.
    bool command_key(UniChar key, bool shift);
    // Any other command key: the menu item whose key it is, else a beep.
    void menu_key(UniChar key, UInt32 modifiers);
    // Draws the container panel under contained text; false for free text.
    bool draw_panel_background();
    // A click on an attachment: opens it on a double click, else follows a drag.
    void track_attachment(UInt32 index, UInt32 clicks);
    void drag_attachment_out(UInt32 index);
    UInt32 line_start(UInt32 index);
    NSRect glyph_box(UInt32 glyph);
    // The line fragment holding the glyph where the view lays it (moved to its page).
    NSRect line_rect(UInt32 glyph, NSRange* range);
    // Where the lines of the glyph's container (the first one for -1) are shown.
    NSPoint container_origin(SInt64 glyph);
    void draw_page_glyphs(CGContextRef context);
    // Layout points to view pixels: view = layout * s + t.
    struct LayoutMapping {
        double sx = 1, sy = 1, tx = 0, ty = 0;
    };
    NSPoint to_layout(HIPoint p) const;
    UInt32 index_for_layout_point(NSPoint p);
    // Recomputes the mapping (and, fitting a rectangle, the frame) after the text or its
    // layout changed.
    void refit();

    ZQTextStorage* m_text = nullptr;
    ZQLayoutManager m_manager;
    NSColor m_background { 1, 1, 1, 1 };
    std::function<void(const std::string&)> m_linkHandler;
    AttachmentHandlers m_attachments;
    ZQATSTypesetter m_typesetter;
    NSTextContainer m_rectContainer { { 200, 1000000 } };
    ZQTextContainer m_shapedContainer;
    bool m_shaped = false;
    ObjectRecHandle m_textObject;
    ObjectRecHandle m_panelObject;
    double m_scale = 1.0;
    std::optional<HIRect> m_fitRect;
    std::vector<NSPoint> m_pageOrigins;
    std::function<void(NSRect)> m_reveal;
    void reveal_selection();
    HIPoint m_scrollOrigin {};
    HIRect m_cover {};
    LayoutMapping m_map;
    NSRange m_selection;
    // Where up and down arrows aim, in points; negative when not set.
    float m_goalX = -1;
    TextAttributes m_typing;
    void draw_misspellings(CGContextRef context, NSRange glyphs);
    bool m_spellChecking = false;
    lv::UndoManager m_undoManager;
    // The typing (or deleting) step that further keys at its end join.
    enum class Run { Typing, Deleting };
    std::shared_ptr<TextEdit> m_coalescing;
    Run m_run = Run::Typing;
    std::size_t m_coalescingDepth = 0; // the undo stack's depth when the step was made
};
