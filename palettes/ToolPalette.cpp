/*
 * Creates the tool palette window, draws it, supplies its help tags and turns clicks into the
 * current tool. Hit testing, help and drawing share one button geometry, so they agree on where
 * each button lies. A press arrives in HandleFloatingWindowClick, which converts it to window
 * coordinates and routes it by window kind. HandleToolPaletteClick then finds the cell, sets
 * gSelectedPaletteTool, runs the press-and-hold gesture, and finally copies the selection to
 * gCurrentTool and redraws. Drawing derives the highlighted button from gCurrentTool and
 * gCurrentShapeVariant.
 */
#include "palettes/ToolPalette.h"

#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/popups/OpacityPopup.h"
#include "palettes/shapes/ShapePopups.h"

#include "cocoa/CocoaServices.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/BoxFaceAndPrerender.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "panels/PanelServices.h"
#include "palettes/shapes/ArcPalette.h"
#include "palettes/shapes/CornerPalette.h"
#include "foundation/InterfaceSounds.h"
#include "palettes/LibraryApply.h"
#include "palettes/PaletteCursors.h"
#include "palettes/shapes/PolygonPalette.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/ToolGestures.h"
#include "palettes/WindowContentClicks.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/HelpTags.h"
#include "platform/toolbox/Events.h"
#include "foundation/Keyboard.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "render/page/WindowPort.h"
#include "shell/window/MenuTables.h"
#include "foundation/MenuCommandCalls.h"
#include "shell/window/ToolPaletteWindow.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "tools/RotateAngleDialog.h"
#include "tools/state/SelectionPredicates.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"

#include <cstring>

ToolPaletteState gToolPaletteState;
// Refers into the state struct, so assigning a fresh ToolPaletteState resets this choice too and
// the reference stays valid.
UInt32& gOvalChoice = gToolPaletteState.ovalChoice;

namespace {
constexpr SInt16 kGridTop = 32;
constexpr SInt16 kGridLeft = 4;
// Tops of the rows below kGridTop. The steps vary between 24, 26 and 28, so a row has to be looked
// up and can't be found by division: row 2 starts at 32 + 54 = 86.
constexpr SInt16 kRowOffsets[10] = { 0, 26, 54, 78, 102, 126, 154, 182, 210, 238 };
constexpr Rect kHelpArea { 4, 4, 28, 63 };
constexpr UInt16 kOptionKey = 0x3A;
// Indexed by the path tool variant. GetToolButtonRect lists the same five tools under the pen's
// cell, and the variant is reduced modulo 5 before use; a change here has to be made in those
// places too.
constexpr SInt32 kPathTools[5] = { kPenTool, 26, 28, 44, 31 };

struct ToolButton {
    SInt16 column, row;
    const char* helpKey;
};

// In the order hit testing tries them.
constexpr ToolButton kButtons[20] = {
    { 0, 0, "MOVERTOOLHELP" }, { 1, 0, "DIRECTSELECTIONTOOLHELP" }, { 0, 1, "HEADLINETEXTTOOLHELP" },
    { 1, 1, "BODYTEXTTOOLHELP" }, { 0, 7, "PLACETOOLHELP" }, { 1, 7, "SHAPERTOOLHELP" },
    { 0, 2, "RECTANGLETOOLHELP" }, { 1, 3, "ARCTOOLHELP" }, { 1, 4, "STARTOOLHELP" },
    { 1, 2, "ROUNDEDRECTTOOLHELP" }, { 0, 3, "OVALTOOLHELP" }, { 0, 4, "POLYGONTOOLHELP" },
    { 0, 5, "CUSTOMPANELTOOLHELP" }, { 1, 5, "GLYPHTOOLHELP" }, { 0, 6, "LINETOOLHELP" },
    { 1, 6, "PENTOOLHELP" }, { 0, 8, "ROTATECONTAINERTOOLHELP" }, { 1, 8, "ROTATETOOLHELP" },
    { 0, 9, "HANDTOOLHELP" }, { 1, 9, "MAGNIFYTOOLHELP" },
};

// The row indexes kRowOffsets unchecked, so it must be 0 to 9. Column 1, row 3 gives top 32 + 78 =
// 110 and a left edge one button width past 4.
Rect button_rect(SInt16 column, SInt16 row)
{
    const SInt16 top = SInt16(kGridTop + kRowOffsets[row]);
    const SInt16 left = SInt16(kGridLeft + column * kToolButtonWidth);
    return { top, left, SInt16(top + kToolButtonHeight), SInt16(left + kToolButtonWidth) };
}

bool same_rect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The right and bottom edges lie outside, so a point on the line between two touching buttons
// belongs to only one of them.
bool point_in(Point p, const Rect& r) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

// Narrows the clip to the part of r inside the saved region, so a limit set by the caller still
// holds. SetClip copies the region, which is why the temporary can be disposed of here; callers
// put the saved clip back themselves.
void clip_to(const Rect& r, RgnHandle saved)
{
    RgnHandle clip = NewRgn();
    RectRgn(clip, &r);
    SectRgn(clip, saved, clip);
    SetClip(clip);
    DisposeRgn(clip);
}

// A small triangle at the bottom right of the inset button: the button has a popup.
void draw_popup_mark(const Rect& r)
{
    // With a one-pixel pen the three rows are one, two and three pixels wide. For right and bottom
    // 50 they cover 48 at height 47, 47 to 48 at height 48, and 46 to 48 at height 49.
    MoveTo(SInt16(r.right - 2), SInt16(r.bottom - 3));
    LineTo(SInt16(r.right - 2), SInt16(r.bottom - 3));
    MoveTo(SInt16(r.right - 3), SInt16(r.bottom - 2));
    LineTo(SInt16(r.right - 2), SInt16(r.bottom - 2));
    MoveTo(SInt16(r.right - 4), SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 2), SInt16(r.bottom - 1));
}

// One cell of an icon strip onto its button, only the inset part showing.
void draw_strip_cell(SInt16 normalID, SInt16 hiID, const Rect& button, bool chosen, UInt32 cell, RgnHandle saved)
{
    // Without the strip the button simply keeps what the palette picture shows there.
    PicHandle strip = GetPicture(chosen ? hiID : normalID);
    if (!strip)
        return;
    Rect frame;
    QDGetPictureBounds(strip, &frame);
    // The picture's own frame may start anywhere, so it is moved to the origin before the cell is
    // picked. Cell 2 then shifts the strip left by two button widths, bringing its third cell to
    // the button.
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    OffsetRect(&frame, SInt16(-SInt32(kToolButtonWidth) * SInt32(cell)), 0);
    Rect inset = button;
    InsetRect(&inset, 2, 2);
    clip_to(inset, saved);
    // The inset is 2, so the strip's cell starts one pixel left of the button and level with its
    // top. The clip hides the neighbouring cells and the rim.
    OffsetRect(&frame, SInt16(inset.left - 3), SInt16(inset.top - 2));
    DrawPicture(strip, &frame);
    // The full clip comes back before the mark is drawn, and the picture is released only after
    // its last use.
    SetClip(saved);
    draw_popup_mark(inset);
    ReleaseResource(Handle(strip));
}

bool is_shaper(SInt32 tool) { return tool == kShaperTool; }

// Sets both variables at once because a gesture may redraw the palette before the click handler
// reaches its final copy, and drawing reads gCurrentTool.
void choose(SInt32 tool)
{
    gCurrentTool = gSelectedPaletteTool = tool;
}

// The designer of a shape: its palette, opened beside the tool palette.
void open_designer(SInt16 popup)
{
    // Without a palette window the anchor stays an empty rectangle at the origin.
    Rect anchor {};
    if (gToolPaletteWindow)
        GetWindowBounds(gToolPaletteWindow, kWindowStructureRgn, &anchor);
    ShowShapePopup(popup, anchor);
}

// The last item of the rounded-rectangle, polygon, arc and star popups asks for the
// shape's designer.
void designer_check(ToolGesture gesture, SInt32 chosen)
{
    // Items count from 0 here, so 15 is the sixteenth. The glyph and custom shape gestures can
    // return 15 as well; the switch ignores them, since for them it is an ordinary choice.
    if (chosen != 15)
        return;
    switch (gesture) {
    case ToolGesture::RoundedRectPopup: open_designer(kShapePopupPolygonal); break;
    case ToolGesture::PolygonPopup: open_designer(kShapePopupShape3); break;
    case ToolGesture::ArcPopup: open_designer(kShapePopupCircle); break;
    case ToolGesture::StarPopup:
        // The designer item is no star preset itself, so the star goes back to preset 0 before the
        // designer opens.
        gStarPresetIndex[0] = 0;
        ApplyStarPreset(0);
        open_designer(kShapePopupShape5);
        break;
    default: break;
    }
}

// Shared path of the shape buttons: variant, style and tool are set first, so that redraws during
// the gesture already show this button. A call by code stops before the gesture, as there is no
// press to follow and its button rectangle is empty.
void shape_button(SInt32 variant, ToolGesture gesture, bool byCode, const Rect& button)
{
    gCurrentShapeVariant = variant;
    gToolDefaultDistortionIndex = variant == kArcVariant ? 1 : 0;
    SelectLibraryStyleForTool();
    choose(kShapeTool);
    // The star begins each time at preset 0, even when chosen by code. Doing this before the
    // gesture means RunToolGesture remembers 0 as the starting choice.
    if (gesture == ToolGesture::StarPopup) {
        gStarPresetIndex[1] = 0;
        ApplyStarPreset(0);
    }
    if (byCode)
        return;
    // The popups' choices come with the gestures.
    designer_check(gesture, RunToolGesture(gesture, button));
    // Set again after the gesture and any designer, so the shape tool is the selection whatever
    // ran in between.
    gCurrentTool = gSelectedPaletteTool = kShapeTool;
}

void text_ending() { AdjustMenus(); }

// Exactly one object selected, ungrouped, and a text or panel.
bool single_text_or_panel_selected()
{
    // The styled flag describes the last selected object met, so it counts only together with a
    // total of one. Two selected panels give false, as does an empty list.
    int selected = 0;
    bool styled = false;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = (*o)->NextObjectRecH) {
        if (!(*o)->active())
            continue;
        ++selected;
        styled = IsStyledKind((*o)->type()) && (*o)->groupingLevel() == 0;
    }
    return selected == 1 && styled;
}

OSStatus draw_palette_pane(EventHandlerCallRef, EventRef, void*);

void front_document_port()
{
    if (gCurDocControlBlock)
        SetPortToWindow(gCurDocControlBlock->wWindow);
}
}

// Returns the window manager's error with gToolPaletteWindow and outWindow untouched; the two
// toolbar bindings have been made by then.
OSStatus CreateToolPaletteWindow(WindowRef* outWindow)
{
    // The toolbar's object list and opacity items are bound with the first palette the
    // start-up makes: the opacity popup is not the workshop's, and works before it opens.
    BindObjectPaletteToolbarItem();
    BindOpacityPopupToolbarItem();
    const Rect content { 100, 100, 100 + kToolPaletteHeight, 100 + kToolPaletteWidth };
    WindowRef window = nullptr;
    const OSStatus err = CreateNewWindow(kFloatingWindowClass, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute, &content, &window);
    if (err)
        return err;
    // Set before the pane exists, because the pane's draw handler finds its window through this
    // variable and draws nothing while it is null.
    gToolPaletteWindow = window;
    SyncPaletteCursorWindows();
    const Rect paneBounds { 0, 0, kToolPaletteHeight, kToolPaletteWidth };
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &paneBounds, 0, &pane) == noErr && pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(pane, draw_palette_pane, 1, &draw, nullptr, nullptr); // without it the window stays blank, nothing worse
    }
    (void)HMInstallWindowContentCallback(window, ToolPaletteHelpContent); // without it the buttons have no tags
    // The panel palette's shape segments open the shape palettes.
    InstallPanelShapeChooser();
    if (outWindow)
        *outWindow = window;
    return noErr;
}

// Gives the palette rectangle of a tool; the variant matters only for the shape tool. A tool
// without a case, the mover included, gets the cell at column 0, row 0.
Rect GetToolButtonRect(SInt32 tool, SInt32 variant)
{
    SInt16 column = 0, row = 0;
    switch (tool) {
    case -1:
        return kHelpArea;
    // This rectangle is not in the button table. Its top is 32 + 240 = 272, two pixels below the
    // top of row 9, so hit testing never reports it as a button of its own.
    case -5: {
        const SInt16 top = SInt16(kGridTop + 240);
        return { top, kGridLeft, SInt16(top + kToolButtonHeight), SInt16(kGridLeft + kToolButtonWidth) };
    }
    case kDirectSelectionTool:
        column = 1;
        break;
    case kHeadlineTextTool:
        row = 1;
        break;
    case kBodyTextTool:
        column = 1, row = 1;
        break;
    case kShapeTool: {
        static const SInt16 kCells[9][2] = { { 0, 2 }, { 1, 2 }, { 0, 0 }, { 0, 3 }, { 1, 3 }, { 0, 4 }, { 1, 4 }, { 0, 5 }, { 1, 5 } };
        // Variant 2 has no button and its table entry only keeps the positions aligned. It and
        // variants outside 0 to 8 fall back to column 0, row 0; variant 4 gives column 1, row 3.
        if (variant < 0 || variant > 8 || variant == 2)
            break;
        column = kCells[variant][0], row = kCells[variant][1];
        break;
    }
    case kLineTool:
        row = 6;
        break;
    // The path tools share one button, so any of them highlights the pen's cell.
    case kPenTool:
    case 26:
    case 28:
    case 31:
    case 44:
        column = 1, row = 6;
        break;
    case kPlaceTool:
        row = 7;
        break;
    case kShaperTool:
        column = 1, row = 7;
        break;
    case kRotateContainerTool:
    case 39:
        row = 8;
        break;
    case kRotateTool:
    case 37:
        column = 1, row = 8;
        break;
    case kHandTool:
        row = 9;
        break;
    case kZoomLimitTool:
    case kZoomInTool:
    case kZoomOutTool:
        column = 1, row = 9;
        break;
    default:
        break;
    }
    return button_rect(column, row);
}

// Each output may be null. On a miss the result is false and the outputs keep their old values.
Boolean HitTestToolPalette(Point where, Rect* button, SInt16* column, SInt16* row)
{
    for (const ToolButton& b : kButtons) {
        const Rect r = button_rect(b.column, b.row);
        if (!point_in(where, r))
            continue;
        if (button)
            *button = r;
        if (column)
            *column = b.column;
        if (row)
            *row = b.row;
        return true;
    }
    return false;
}

namespace {

struct HelpWords {
    const char* key;
    const char* text;
};

// The words behind the palette's help keys.
constexpr HelpWords kToolHelpWords[] = {
    { "ZQONLINETOOLHELP", "Tools: click a button to choose a tool; hold it down for the tool's options" },
    { "MOVERTOOLHELP", "Selection: selects, moves and resizes whole objects" },
    { "DIRECTSELECTIONTOOLHELP", "Direct selection: selects and moves the points of a path" },
    { "HEADLINETEXTTOOLHELP", "Headline text: types a line of styled text" },
    { "BODYTEXTTOOLHELP", "Body text: types text that flows in a box" },
    { "RECTANGLETOOLHELP", "Rectangle: draws a rectangle" },
    { "ROUNDEDRECTTOOLHELP", "Rounded rectangle: draws a rectangle with rounded corners" },
    { "OVALTOOLHELP", "Oval: draws an oval or a half oval" },
    { "ARCTOOLHELP", "Arc: draws an arc" },
    { "POLYGONTOOLHELP", "Polygon: draws a polygon" },
    { "STARTOOLHELP", "Star: draws a star" },
    { "CUSTOMPANELTOOLHELP", "Custom shape: draws a shape from the shape library" },
    { "GLYPHTOOLHELP", "Glyph: draws a character of a font as a shape" },
    { "LINETOOLHELP", "Line: draws a straight line" },
    { "PENTOOLHELP", "Pen: draws paths point by point" },
    { "PLACETOOLHELP", "Place: places text on a shape" },
    { "SHAPERTOOLHELP", "Shaper: bends an object's shape" },
    { "ROTATECONTAINERTOOLHELP", "Rotate container: turns an object's text box" },
    { "ROTATETOOLHELP", "Rotate: turns the selected objects" },
    { "HANDTOOLHELP", "Hand: moves the page in its window" },
    { "MAGNIFYTOOLHELP", "Magnify: zooms in; with Option, out" },
};

}

// A key without words is returned as it is, so the tag shows the key. The pointer is either static
// text or the caller's own key, so nobody frees it.
const char* ToolPaletteHelpText(const char* key)
{
    if (!key)
        return nullptr;
    for (const HelpWords& w : kToolHelpWords)
        if (std::strcmp(w.key, key) == 0)
            return w.text;
    return key;
}

// The help manager calls this once to supply a tag and again to dispose of it. The string created
// while supplying is owned by the content record and released on disposal.
OSStatus ToolPaletteHelpContent(WindowRef window, Point globalMouse, HMContentRequest request,
    HMContentProvidedType* provided, HMHelpContentRec* content)
{
    if (request == kHMDisposeContent && content && content->content[0].contentType == kHMCFStringContent
        && content->content[0].u.tagCFString) {
        CFRelease(content->content[0].u.tagCFString);
        // Cleared so that disposing of the same record again does not release the string twice.
        content->content[0].u.tagCFString = nullptr;
    }
    if (request != kHMSupplyContent || !provided || !content)
        return noErr;
    *provided = kHMContentNotProvided;
    // The answer is already set to "not provided", so each early return below leaves no tag.
    Rect frame {};
    if (GetWindowBounds(window, kWindowContentRgn, &frame) != noErr)
        return noErr;
    // With the content at 100, 100, a mouse at v 135, h 110 becomes v 35, h 10 in the palette.
    const Point local { SInt16(globalMouse.v - frame.top), SInt16(globalMouse.h - frame.left) };
    const char* key = ToolPaletteHelpKey(local);
    if (!key)
        return noErr;
    // Starts as the help area, and is replaced by the button's rectangle when the point lies
    // elsewhere.
    Rect hot = kHelpArea;
    if (!PtInRect(local, &hot))
        (void)HitTestToolPalette(local, &hot, nullptr, nullptr); // the key was found there
    // The hot rectangle is expected in global coordinates, so the content origin is added back.
    OffsetRect(&hot, frame.left, frame.top);
    content->version = kMacHelpVersion;
    content->absHotRect = hot;
    content->tagSide = kHMDefaultSide;
    content->content[0].contentType = kHMCFStringContent;
    content->content[0].u.tagCFString = CFStringCreateWithCString(nullptr, ToolPaletteHelpText(key), kCFStringEncodingUTF8);
    // The second slot is for the expanded tag; marking it empty tells the help manager there is
    // none.
    content->content[1].contentType = kHMNoContent;
    *provided = kHMContentProvided;
    return noErr;
}

// Searches the same table and rectangles as HitTestToolPalette, so outside the help area a key
// found here also has a button there. Null means no tag.
const char* ToolPaletteHelpKey(Point where)
{
    if (point_in(where, kHelpArea))
        return "ZQONLINETOOLHELP";
    for (const ToolButton& b : kButtons)
        if (point_in(where, button_rect(b.column, b.row)))
            return b.helpKey;
    return nullptr;
}

namespace {
// Draws the palette into its window's port.
void draw_palette(WindowRef window)
{
    StSaveGWorld savedWorld;
    SetPort(GetWindowPort(window));
    StSaveResFile savedResFile;
    // GetPicture searches from the current resource file, so the application's file is made
    // current first if it is open.
    if (gAppResFile != kResFileNotOpened)
        UseResFile(gAppResFile);

    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    RgnHandle saved = NewRgn();
    GetClip(saved);
    // Either picture may be missing: without the normal one the background is erased, without the
    // highlighted one no button is lit.
    PicHandle normal = GetPicture(kToolPalettePicture);
    PicHandle highlighted = GetPicture(kToolPaletteHiPicture);
    if (normal)
        DrawPicture(normal, &bounds);
    else
        EraseRect(&bounds);
    const Rect chosen = GetToolButtonRect(SInt32(gCurrentTool & 0xFFFF), gCurrentShapeVariant);
    if (highlighted) {
        // The highlighted picture shows the whole palette, and the clip lets only the chosen
        // button through. Both pictures must therefore have the same layout.
        clip_to(chosen, saved);
        DrawPicture(highlighted, &bounds);
        SetClip(saved);
    }
    const Rect pen = GetToolButtonRect(kPenTool, 0);
    // Drawn after the highlight because the strip cells cover it. Comparing rectangles rather than
    // tool numbers lights the pen button for each of the five path tools.
    draw_strip_cell(kPathToolStripPicture, kPathToolStripHiPicture, pen, same_rect(pen, chosen), gCurrentPathToolVariant % 5, saved);
    // The glyph variant is left out because its button is drawn separately below.
    if (gCurrentShapeVariant != kGlyphVariant) {
        const Rect shape = GetToolButtonRect(kShapeTool, gCurrentShapeVariant);
        draw_strip_cell(kShapeStripPicture, kShapeStripHiPicture, shape, same_rect(shape, chosen), UInt32(gCurrentShapeVariant), saved);
    }
    // The glyph button shows the glyph tool's current glyph once the glyph browser has
    // chosen one; until then it keeps its picture.
    Rect glyph = GetToolButtonRect(kShapeTool, kGlyphVariant);
    const bool glyphChosen = same_rect(glyph, chosen);
    InsetRect(&glyph, 2, 2);
    if (gSelectedGlyphCell) {
        clip_to(glyph, saved);
        RenderGlyphToGWorld(GetWindowPort(window), &glyph, 32, 32, false, glyphChosen);
        SetClip(saved);
    }
    draw_popup_mark(glyph);
    if (normal)
        ReleaseResource(Handle(normal));
    if (highlighted)
        ReleaseResource(Handle(highlighted));
    DisposeRgn(saved);
    ForeColor(blackColor);
    // Flushes the buffered drawing to the screen, which matters while a gesture's loop holds the
    // mouse and no events are being handled.
    QDFlushPortBuffer(GetWindowPort(window), nullptr);
}

// The window composes its content from its views: the pane over the whole content
// draws the palette whenever the window is drawn.
OSStatus draw_palette_pane(EventHandlerCallRef, EventRef, void*)
{
    if (gToolPaletteWindow)
        draw_palette(gToolPaletteWindow);
    return noErr;
}
}

namespace {
void draw_tool_palette()
{
    WindowRef window = gToolPaletteWindow;
    if (!window)
        return;
    // Drawn at once so that a change shows during a press, then invalidated so that the window's
    // composed content is brought up to date as well.
    draw_palette(window);
    InvalidateWindowContent(window);
}
}

// Installed during static initialisation, so callers of the lv hook reach this drawing code
// without knowing it.
const lv::InstallUpwardCall g_install_draw_tool_palette(lv::draw_tool_palette, draw_tool_palette);

// Draws the whole palette but lets only r, in window coordinates, change. draw_palette intersects
// its own clips with the one it finds, so this limit holds throughout; the old clip is put back at
// the end.
void DrawToolPaletteInRect(const Rect* r)
{
    WindowRef window = gToolPaletteWindow;
    if (!window || !r)
        return;
    StSaveGWorld savedWorld;
    SetPort(GetWindowPort(window));
    RgnHandle saved = NewRgn();
    GetClip(saved);
    clip_to(*r, saved);
    DrawToolPalette();
    SetClip(saved);
    DisposeRgn(saved);
}

void RedrawToolPalette()
{
    if (!gToolPaletteWindow)
        return;
    Rect bounds;
    GetWindowPortBounds(gToolPaletteWindow, &bounds);
    DrawToolPaletteInRect(&bounds);
}

// With byCode the column, row and Option state are taken as passed and the point is ignored.
// Otherwise the point decides the cell, the keyboard gives the Option state, and the passed values
// are overwritten. All three exits make the front document's port current, if there is a document.
void HandleToolPaletteClick(Point where, Boolean byCode, SInt16 column, SInt16 row, Boolean optionDown)
{
    // Kept from before the switch, so the end can tell whether the tool really changed.
    const SInt32 previous = gSelectedPaletteTool;
    Rect button {};
    if (!byCode) {
        optionDown = IsKeyDown(kOptionKey);
        if (point_in(where, kHelpArea)) {
            PlayTabClickSound();
            // The command packs the menu ID into the high word and the item into the low word.
            // Going through UInt16 keeps a negative ID from spilling its sign.
            if (gHelpItemWebPage)
                HandleMenuCommand(SInt32(UInt32(UInt16(kHelpMenuID)) << 16 | gHelpItemWebPage));
            front_document_port();
            return;
        }
        if (!HitTestToolPalette(where, &button, &column, &row)) {
            front_document_port();
            return;
        }
        PlayTabClickSound();
    }
    front_document_port();

    auto front_invalidate = [] {
        if (WindowRef front = FrontNonFloatingWindow())
            InvalidateWindowContent(front);
    };
    // Column 1, row 3 becomes 13, the arc button. The row check stops a call by code with row 12
    // in column 0 from passing as key 12, the rounded rectangle; -1 matches no case.
    const int key = row >= 0 && row <= 9 ? column * 10 + row : -1;
    switch (key) {
    case 0: // mover
        choose(kMoverTool);
        RefreshDocumentOverlay();
        break;
    case 10: // direct selection
        choose(kDirectSelectionTool);
        RefreshDocumentOverlay();
        break;
    case 6: // line
        choose(kLineTool);
        RefreshDocumentOverlay();
        break;
    case 1: // headline text
        front_invalidate();
        gToolDefaultDistortionIndex = 0;
        SelectLibraryStyleForTool();
        // Only the selection is set here; gCurrentTool follows at the end, after the gesture.
        gSelectedPaletteTool = kHeadlineTextTool;
        if (!byCode)
            (void)RunToolGesture(ToolGesture::DistortionsMenu, button);
        text_ending();
        break;
    case 11: // body text
        front_invalidate();
        gToolDefaultDistortionIndex = 0;
        SelectLibraryStyleForTool();
        gSelectedPaletteTool = kBodyTextTool;
        if (!byCode)
            (void)RunToolGesture(ToolGesture::ContainersMenu, button);
        SelectLibraryStyleForTool();
        text_ending();
        break;
    case 2: // rectangle
    case 7: // place
        // Place shares the rectangle's variant, distortion default and panel menu; the two differ
        // only in the tool chosen.
        gCurrentShapeVariant = kRectangleVariant;
        front_invalidate();
        gToolDefaultDistortionIndex = 0;
        SelectLibraryStyleForTool();
        choose(key == 2 ? kShapeTool : kPlaceTool);
        if (!byCode)
            (void)RunToolGesture(ToolGesture::PanelDistortionsMenu, button);
        break;
    case 3:
        shape_button(kOvalVariant, ToolGesture::OvalPopup, byCode, button);
        break;
    case 4:
        shape_button(kPolygonVariant, ToolGesture::PolygonPopup, byCode, button);
        break;
    case 5:
        shape_button(kCustomPanelVariant, ToolGesture::CustomShapePopup, byCode, button);
        break;
    case 12:
        shape_button(kRoundedRectVariant, ToolGesture::RoundedRectPopup, byCode, button);
        break;
    case 13:
        shape_button(kArcVariant, ToolGesture::ArcPopup, byCode, button);
        break;
    case 14:
        shape_button(kStarVariant, ToolGesture::StarPopup, byCode, button);
        break;
    case 15:
        gToolPaletteAuxSetting = 0;
        shape_button(kGlyphVariant, ToolGesture::GlyphMenu, byCode, button);
        break;
    case 16: // pen: the path tool of the current variant
        // Brought into 0 to 4 before it indexes kPathTools.
        gCurrentPathToolVariant %= 5;
        choose(kPathTools[gCurrentPathToolVariant]);
        if (StillDown()) {
            // The path tool gesture has no first option to fall back on, so a quick click keeps
            // the current variant. A result of -1 fails the range check and changes nothing.
            const SInt32 chosen = RunToolGesture(ToolGesture::PathToolPopup, button);
            if (chosen >= 0 && chosen < 5) {
                gCurrentPathToolVariant = UInt32(chosen);
                choose(kPathTools[chosen]);
            }
        }
        break;
    case 17: // shaper
        // When the test fails the old tool stays selected and the closing steps see no change.
        if (single_text_or_panel_selected())
            choose(kShaperTool);
        break;
    case 8: // rotate container
    case 18: // rotate
        if (SelectionHasOnlyPathKinds()) {
            choose(key == 8 ? kRotateContainerTool : kRotateTool);
            // Column 0, row 8 turns containers and sets 1; column 1 sets 0.
            gRotateContainerMode = key == 8 ? 1 : 0;
            RefreshDocumentOverlay();
            // Option-click asks for the angle to turn the selection by at once.
            if (optionDown)
                RunSelectionParameterDialog(nullptr);
        }
        break;
    case 9: // hand
        gSelectedPaletteTool = kHandTool;
        break;
    case 19: // magnify
        gSelectedPaletteTool = kZoomInTool;
        break;
    default:
        break;
    }

    // True only when entering or leaving the shaper, the one tool change that invalidates the
    // document window here. Going from shaper to hand counts; hand to line does not.
    const bool shaperSwitched = is_shaper(previous) != is_shaper(gSelectedPaletteTool);
    // The cases that set only the selection take effect here, and it has to come before the
    // redraw, which reads gCurrentTool.
    gCurrentTool = gSelectedPaletteTool;
    DrawToolPalette();
    // Clicking the button of the tool already in use leaves the text editor open.
    if (previous != gSelectedPaletteTool)
        CloseCocoaTextEditor(true);
    if (shaperSwitched)
        InvalidateDocumentWindow(0);
    front_document_port();
}

// Takes the point in global coordinates. Tool palette clicks end in HandleToolPaletteClick; for
// other windows the matching palette handler goes first, and the window's views get only what it
// did not take.
void HandleFloatingWindowClick(WindowRef window, Point where, EventModifiers modifiers)
{
    if (!window)
        return;
    StSaveGWorld saved;
    SetPort(GetWindowPort(window));
    // Window coordinates: the palettes take their points relative to their content.
    const Point local = lv::global_to_window(window, where);
    // Recorded before any palette handler runs, so the handlers can consult the Option state of
    // this click.
    gFloatingClickOptionDown = (modifiers & optionKey) ? 1 : 0;
    HidePopupWindowsExcept(window, window, nullptr);
    const WindowControlBlock* block = FindWindowControlBlock(window);
    // A window without a control block has kind 0, except the tool palette, which is recognised by
    // its pointer.
    const SInt16 kind = block ? block->wWindowKind : (window == gToolPaletteWindow ? kToolPaletteWindowKind : 0);
    // While palette clicks are disabled, a tool palette click falls through the switch untaken and
    // goes to the window's views.
    if (kind == kToolPaletteWindowKind && gPaletteClicksEnabled) {
        HandleToolPaletteClick(local, false, 0, 0, false);
        return;
    }
    bool taken = false;
    switch (kind) {
    case kCornerPaletteWindowKind: taken = HandleCornerPaletteClick(local); break;
    case kArcPaletteWindowKind: taken = HandleArcPaletteClick(local); break;
    case kPolygonPaletteWindowKind: taken = PolygonPaletteClick(local); break;
    // The slider popups and the grid popups of the opacity-mask and bump-map buttons track
    // a press in their open window themselves.
    case kPrimarySliderPopupWindowKind: taken = TrackSliderPopup(local, true) != 0; break;
    case kSecondarySliderPopupWindowKind: taken = TrackSliderPopup(local, false) != 0; break;
    case kOpacityMaskPopupWindowKind: taken = TrackOpacityMaskPopup(local) != 0; break;
    case kBumpMapPopupWindowKind: taken = TrackBumpMapPopup(local) != 0; break;
    default: break;
    }
    // Tool palette clicks handled above return early and do not update this point. The views below
    // are given the global point, not the local one.
    gLastFloatingClickPoint = local;
    // What a palette's strip leaves goes to the window's views (sliders, check boxes, the
    // close and menu dots).
    if (!taken)
        SendMouseDownToWindowViews(window, where, modifiers, 1);
}

void lv::reset_tool_palette_globals() { gToolPaletteState = ToolPaletteState {}; }

// After the shell's reset, at the end of which the palettes' state was always cleared.
const lv::RegisterReset g_reset_tool_palette("tool palette", 51, lv::reset_tool_palette_globals);
