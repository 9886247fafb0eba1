// The shared controller of the text system: the one drawing text system through which
// text objects are laid out, drawn, measured and outlined, and the panels the editor's
// layer adds to it once it starts (late in start-up). The drawing text system is made on
// first need, so text objects lay out and draw before, and without, the editor's layer.
#pragma once

#include "cocoa/text/ZQLayoutManager.h"
#include "cocoa/text/ZQTextContainer.h"
#include "cocoa/text/ZQTextStorage.h"
#include "foundation/geometry/FixedTypes.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/BezierPath.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/MacWindows.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using CocoaCallBackProc = SInt32 (*)(SInt32 code);

class ZQGlyphBrowser;
class ZQStyleBrowser;
class ZQVisualizer;
class ZQMediaBrowserController;

// One glyph-tool preset of the "GlyphToolPresets" bundle resource: a font by name and a
// glyph index in it ("Helvetica" and 40 where the entry leaves them out).
struct GlyphToolPreset {
    std::string font = "Helvetica";
    UInt16 glyph = 40;
};

class ZQController {
public:
    ZQController();
    ~ZQController();
    ZQController(const ZQController&) = delete;
    ZQController& operator=(const ZQController&) = delete;

    static ZQController* sharedZQController();
    // The controller with its drawing text system, made on first need when text objects
    // are laid out before the layer has started: a text draws its letters whether or not
    // the panels exist yet.
    static ZQController* drawingTextController();
    static ZQLayoutManager* sharedZQDrawingLayoutManager();
    // The editor's layout manager; none until the editor exists.
    static NSLayoutManager* sharedZQTextEditBasedLayoutManager();

    void setCallBack(CocoaCallBackProc callBack) { m_callBack = callBack; }

    // The browsers and panels made at start-up (the visualizer only when the graphics
    // check passes), and their windows.
    void makeGlyphBrowser();
    void makeStyleBrowser();
    void makeCocoaVisualizer();
    void makeMediaBrowser();
    ZQGlyphBrowser* glyphBrowserController = nullptr;
    WindowRef glyphBrowserFloater = nullptr;
    ZQStyleBrowser* styleBrowserController = nullptr;
    WindowRef styleBrowserFloater = nullptr;
    ZQVisualizer* zqVisualizer = nullptr;
    WindowRef zqVisualizerFloater = nullptr;
    ZQMediaBrowserController* newMediaBrowserWindowController = nullptr;
    WindowRef newMediaBrowserFloater = nullptr;
    // The typesetting palette's and the panel attributes' windows, none until made.
    WindowRef textAttributesFloater = nullptr;
    WindowRef panelAttributesFloater = nullptr;

    // Showing and hiding the floaters, one rule for all: a missing floater is left alone;
    // a visible one is hidden unless keepShown; a hidden one is shown and brought above
    // the document windows unless forceHide.
    void ShowHideCocoaNewMediaBrowserFloater(Boolean keepShown, Boolean forceHide);
    void ShowHideCocoaGlyphBrowser(Boolean keepShown, Boolean forceHide, const Rect* buttonBounds);
    void ShowHideCocoaStyleBrowser(Boolean keepShown, Boolean forceHide, const Rect* buttonBounds);
    void ShowHideCocoaVisualizerFloater(Boolean keepShown, Boolean forceHide);
    void ShowHideCocoaTextAttributesFloater(Boolean keepShown, Boolean forceHide);
    void ShowHideCocoaPanelAttributesFloater(Boolean keepShown, Boolean forceHide);
    // While the program is active the visualizer and the typesetting palette float above
    // the document windows; while another program is, they stand at the normal level, so
    // they do not stay above that program's windows.
    void setForAppActivated();
    void setForAppDeactivated();
    // Whether the visualizer's window is shown (false without one); the controls are never
    // reported shown.
    Boolean visualizerIsVisible(Boolean* visible, Boolean* controlsVisible) const;
    // Shows the visualizer (kept shown) after the current event: the event loop's next
    // idle pass runs showVisualizerDelayed.
    void showVisualizerIfNeeded() { m_visualizerPending = true; }
    void showVisualizerDelayed();
    bool visualizerPending() const { return m_visualizerPending; }
    void forgetPendingRequests() { m_visualizerPending = false; }
    // The text editor's document properties panel (author, title, keywords and the other
    // properties of the front text document): made on first use, then shown or hidden.
    void togglePropertiesPanel();
    WindowRef propertiesPanel = nullptr;

    // The glyph-tool presets read from the bundle at start-up (none when the resource is
    // missing or damaged).
    const std::vector<GlyphToolPreset>& glyphToolPresets() const { return m_glyphToolPresets; }
    void loadGlyphToolPresets();
    // Selects preset `index` (no preset outside the list): answers its font at 100
    // points and stores its glyph; a missing preset answers the defaults' font and glyph.
    std::optional<NSFont> setSelectedGlyphToolPresetByIndex(SInt32 index, UInt16* glyph);
    std::optional<NSFont> glyphPresetFont(SInt32 index, UInt16* glyph) { return setSelectedGlyphToolPresetByIndex(index, glyph); }
    // The selected preset, none before one is selected or when the index had none.
    const GlyphToolPreset* selectedGlyphToolPresetDictionary() const;
    // Colours in the application's defaults, as arrays of red, green, blue and alpha; none
    // for a missing key or an array of fewer than four numbers.
    static std::optional<NSColor> userDefaultsColorForKey(CFStringRef key);
    static void userDefaultsSetColor(const NSColor& color, CFStringRef key);
    void buttonPressed();
    void changeText(std::u16string_view) { }
    bool textEditingWindowIsVisible() const;
    NSTextStorage* editorTextStorage() const { return nullptr; }
    bool textEditorIsOpening = false;
    ObjectRecHandle targetTextObject;

    // The drawing text system.
    void initializeContainerTextDrawingSystem();
    void setDrawingTextFromTargetObject(ObjectRecHandle text);
    Boolean changeTextDrawingContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region);
    // Draws a contained text into a y-down context made from a port.
    int DrawCocoaTextToZQXContext(ObjectRecHandle text, CGrafPtr port, CGContextRef context, Boolean rebuild,
        Boolean forMakeObjectGWorld);
    // Draws into the current context: the object's layer bitmap of the given size.
    int DrawCocoaTextToCurNSContext(ObjectRecHandle text, Boolean rebuild, Boolean forMakeObjectGWorld, UInt32 width,
        UInt32 height);
    int DrawObjectWithCocoa(ObjectRecHandle, CGrafPtr, CGContextRef, Boolean) { return 0; }
    // From the cap height of the first line to the baseline of the last, in Fixed points.
    void getFixedTextBounds(ObjectRecHandle text, MyFixedRect* bounds);
    SInt32 numGlyphsInTextObject(ObjectRecHandle object);
    void forceLayout();
    static float heightOfAttributedString(const NSAttributedString& text, float width);
    void forceTextUpdate();
    // Takes the foreground colours out of the first selected text object's text.
    void removeTextColorAttributes();

    // Outlines of laid-out text.
    int MakeCachedPathFromCocoaText(ObjectRecHandle text, Boolean flat, Boolean custom, Handle customPath);
    NSBezierPath makeCachedObjectPath(ObjectRecHandle text, Boolean flat, Boolean custom, Handle customPath);
    Boolean convertNSBezierPathToRefinedZQPath_F(const NSBezierPath& path);

    // Font changes of text objects.
    void handleZQDocChangeFontIfAppropriate();
    void handleZQDocChangeFontSizeIfAppropriate(SInt32 size);
    void applyFontPanelAttributesToActiveTextObjectsIfAppropriate(ObjectRecHandle text);
    void applyFontSizeToActiveTextObjectsIfAppropriate(ObjectRecHandle text, SInt32 size);
    TextAttributes convertAttributes(const TextAttributes& attributes);
    static const NSFont* sharedFontForGlyphPaths();
    static void setSharedFontForGlyphPaths(const NSFont* font);

    // The storage an operation works on: the object's, else the default one; the layout
    // manager is attached to it until detach.
    ZQTextStorage* attach(ObjectRecHandle text);
    void detach();

private:
    CocoaCallBackProc m_callBack = nullptr;
    bool m_visualizerPending = false;
    // The media browser's window once its first showing has placed it.
    WindowRef m_placedMediaBrowser = nullptr;
    std::vector<GlyphToolPreset> m_glyphToolPresets;
    SInt32 m_selectedPreset = -1;
};

// The program became the active one, or another program did: the controller sets the
// floaters' window levels for it (setForAppActivated, setForAppDeactivated).
void NotifyCocoaAppActivated();
void NotifyCocoaAppDeactivated();

// The text every text object without storage is laid out from ("ABCDEF", justified).
ZQTextStorage* DefaultDrawingTextStorage();

// The font change that attribute conversion applies: mode 1 the font panel's font,
// mode 2 the point size in `value`.
struct EditorAttributeChange {
    SInt32 mode;
    SInt32 value;
};
extern EditorAttributeChange gEditorAttributeChange;
// Set once the user changed the font panel's font; the default font is then left alone.
extern UInt8 gUserChangedFontPanelFont;

// The hyphenation factor given to the drawing layout manager.
extern float gDrawingHyphenationFactor;

namespace lv {
// Gives the drawing layout manager back its default text and forgets the attached one
// (tests, through the layer's reset).
void reset_drawing_text_system();
// Ends the drawing text system and gives the text layout's settings (margins, padding,
// hyphenation, the glyph walk, the fill series' colouring) their start values, as a new
// process would start (tests, and the Cocoa layer's reset).
void reset_text_drawing_state();
}
