// The shared controller of the Cocoa layer and the one drawing text system through which
// text objects are laid out, drawn, measured and outlined. The layer starts once, late in
// start-up; before that every bridge call that needs the controller does nothing.
#pragma once

#include "cocoa/ZQLayoutManager.h"
#include "cocoa/ZQTextContainer.h"
#include "cocoa/ZQTextStorage.h"
#include "foundation/FixedTypes.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/BezierPath.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"

#include <memory>
#include <optional>

using CocoaCallBackProc = SInt32 (*)(SInt32 code);

class ZQController {
public:
    ZQController();
    ~ZQController();
    ZQController(const ZQController&) = delete;
    ZQController& operator=(const ZQController&) = delete;

    static ZQController* sharedZQController();
    static ZQLayoutManager* sharedZQDrawingLayoutManager();
    // The editor's layout manager; none until the editor exists.
    static NSLayoutManager* sharedZQTextEditBasedLayoutManager();

    void setCallBack(CocoaCallBackProc callBack) { m_callBack = callBack; }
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
};

// The text every text object without storage is laid out from ("ABCDEF", justified).
ZQTextStorage* DefaultDrawingTextStorage();

// Starting and ending the layer.
SInt32 StartCocoaLayer();
SInt32 InitializeCocoaController(CocoaCallBackProc callBack);
SInt32 HandleCocoaCallBack(SInt32 code);
SInt32 ShutdownCocoaLayer();

// The font change that attribute conversion applies: mode 1 the font panel's font,
// mode 2 the point size in `value`.
struct EditorAttributeChange {
    SInt32 mode;
    SInt32 value;
};
extern EditorAttributeChange gEditorAttributeChange;
// Set once the user changed the font panel's font; the default font is then left alone.
extern UInt8 gUserChangedFontPanelFont;

// The page guides' colour (red, green, blue, alpha).
extern float gGuidesColor[4];
extern UInt8 gPendingFontPanelAction;
// The hyphenation factor given to the drawing layout manager.
extern float gDrawingHyphenationFactor;

namespace lv {
// Ends the layer and forgets its state, as a new process would start (tests).
void reset_cocoa_layer();
}
