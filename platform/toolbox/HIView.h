// HIObject, HIView and Control Manager stand-in: a retained view tree per window.
//
// Views are HIObjects: classes register by identifier on a base class and are made
// with HIObjectCreate, which sends construct ('hiob' 1) to the class handlers,
// then initialize ('hiob' 2) through the view's handler chain; destruct ('hiob' 3)
// runs when the view is disposed (with its window or DisposeControl). Views made by
// HIObjectCreate start hidden; the Create...Control functions make visible controls.
//
// Geometry: a frame is in the superview's coordinates, bounds in the view's own (origin
// top-left, y downward). A window's content view covers its content area; window-local
// coordinates are content-view coordinates.
//
// Controls: 32-bit values clamped to [minimum, maximum]; every change of value, hilite,
// enabled or active state sends its notification ('cntl' 151, 160, 161, 9/10) to the
// view. Default tracking (TrackControl, HandleControlClick): hit test, then 'cntl' 51
// track (the standard handler tracks by hiliting the part or dragging the indicator in
// a nested mouse loop), then 'cntl' 1 control hit; the standard handler of a control
// hit sends the control's command ('cmds' 1) when it has a command ID.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"

struct ControlID {
    OSType signature;
    SInt32 id;
};
using HIViewID = ControlID;

struct ControlKind {
    OSType signature;
    OSType kind;
};
static_assert(sizeof(ControlKind) == 8);

// An edit text's selection ('sele'): character offsets, start before end; an end past the
// text (32767) stands for its end.
struct ControlEditTextSelectionRec {
    SInt16 selStart;
    SInt16 selEnd;
};

using ControlActionProcPtr = void (*)(ControlRef theControl, ControlPartCode partCode);
using ControlActionUPP = ControlActionProcPtr;
inline ControlActionUPP NewControlActionUPP(ControlActionProcPtr p) { return p; }
inline void DisposeControlActionUPP(ControlActionUPP) { }
using ControlUserPaneDrawProcPtr = void (*)(ControlRef control, ControlPartCode part);
using ControlUserPaneDrawUPP = ControlUserPaneDrawProcPtr;
inline ControlUserPaneDrawUPP NewControlUserPaneDrawUPP(ControlUserPaneDrawProcPtr p) { return p; }

using ControlDataTag = OSType;
using ControlFocusPart = ControlPartCode;
using HIViewZOrderOp = UInt32;

enum : ControlPartCode {
    kControlNoPart = 0,
    kControlIndicatorPart = 129,
    kControlDisabledPart = 254,
    kControlInactivePart = 255,
    kControlEntireControl = 0,
    kControlStructureMetaPart = -1,
    kControlContentMetaPart = -2,
    kControlOpaqueMetaPart = -3,
    kControlFocusNoPart = 0,
    kControlFocusNextPart = -1,
    kControlFocusPrevPart = -2,
    kControlLabelPart = 1,
    kControlMenuPart = 2,
    kControlEditTextPart = 5,
    kControlButtonPart = 10,
    kControlCheckBoxPart = 11,
    kControlRadioButtonPart = 12,
    kControlUpButtonPart = 20,
    kControlDownButtonPart = 21,
    kControlPageUpPart = 22,
    kControlPageDownPart = 23,
};

enum : OSType {
    kControlKindSignatureApple = FOUR_CHAR_CODE("appl"),
    kControlKindPushButton = FOUR_CHAR_CODE("push"),
    kControlKindCheckBox = FOUR_CHAR_CODE("cbox"),
    kControlKindRadioButton = FOUR_CHAR_CODE("rdio"),
    kControlKindSlider = FOUR_CHAR_CODE("sldr"),
    kControlKindStaticText = FOUR_CHAR_CODE("stxt"),
    kControlKindUserPane = FOUR_CHAR_CODE("upan"),
    kControlKindPopupButton = FOUR_CHAR_CODE("popb"),
    kControlKindLittleArrows = FOUR_CHAR_CODE("larr"),
    kControlKindHIScrollView = FOUR_CHAR_CODE("scrl"),
    kControlKindScrollBar = FOUR_CHAR_CODE("sbar"),
    kControlKindEditUnicodeText = FOUR_CHAR_CODE("eutx"),
    kControlKindHIView = FOUR_CHAR_CODE("hivw"),
};

enum : ControlDataTag {
    kControlKindTag = FOUR_CHAR_CODE("kind"),
    kControlStaticTextTextTag = FOUR_CHAR_CODE("text"),
    kControlStaticTextCFStringTag = FOUR_CHAR_CODE("cfst"),
    kControlEditTextTextTag = FOUR_CHAR_CODE("text"),
    kControlEditTextCFStringTag = FOUR_CHAR_CODE("cfst"),
    kControlEditTextSelectionTag = FOUR_CHAR_CODE("sele"),
    kControlSizeTag = FOUR_CHAR_CODE("size"),
    kControlPushButtonDefaultTag = FOUR_CHAR_CODE("dflt"),
    kControlPushButtonCancelTag = FOUR_CHAR_CODE("cncl"),
    kControlUserPaneDrawProcTag = FOUR_CHAR_CODE("draw"),
    kControlPopupButtonMenuRefTag = FOUR_CHAR_CODE("mhan"),
    kControlStaticTextStyleTag = FOUR_CHAR_CODE("font"),
};

enum : UInt32 {
    kControlSupportsGhosting = 1 << 0,
    kControlSupportsEmbedding = 1 << 1,
    kControlSupportsFocus = 1 << 2,
    kControlWantsIdle = 1 << 3,
    kControlWantsActivate = 1 << 4,
    kControlHandlesTracking = 1 << 5,
    kControlSupportsDataAccess = 1 << 6,
    kControlHasSpecialBackground = 1 << 7,
    kControlGetsFocusOnClick = 1 << 8,
    kControlSupportsCalcBestRect = 1 << 9,
    kControlSupportsLiveFeedback = 1 << 10,
    kControlHasRadioBehavior = 1 << 11,
    kControlSupportsDragAndDrop = 1 << 12,
    kControlAutoToggles = 1 << 14,
    kControlSupportsGetRegion = 1 << 17,
    kControlSupportsFlattening = 1 << 19,
    kControlSupportsSetCursor = 1 << 20,
    kControlSupportsContextualMenus = 1 << 21,
    kControlSupportsClickActivation = 1 << 22,
    kControlIdlesWithTimer = 1 << 23,
    // The HIView names of the features a view may have.
    kHIViewFeatureAllowsSubviews = 1 << 1,
    kHIViewFeatureIsOpaque = 1 << 25,
};

// The widths of a frame view's edges around its content ('cntl' 106 answers them).
struct HIViewFrameMetrics {
    float top;
    float left;
    float bottom;
    float right;
};

enum : HIViewZOrderOp {
    kHIViewZOrderAbove = 1,
    kHIViewZOrderBelow = 2,
};

enum : UInt16 {
    kControlSliderPointsDownOrRight = 0,
    kControlSliderPointsUpOrLeft = 1,
    kControlSliderDoesNotPoint = 2,
};
enum : UInt16 {
    kControlSizeNormal = 0,
    kControlSizeSmall = 1,
    kControlSizeLarge = 2,
    kControlSizeMini = 3,
};
enum : SInt32 {
    kControlCheckBoxUncheckedValue = 0,
    kControlCheckBoxCheckedValue = 1,
    kControlCheckBoxMixedValue = 2,
    kControlRadioButtonUncheckedValue = 0,
    kControlRadioButtonCheckedValue = 1,
};

extern const HIViewID kHIViewWindowContentID;
extern const HIViewID kHIViewWindowGrowBoxID;
extern const CFStringRef kHIViewClassID;  // "com.apple.hiview"

// ---- HIObject ----------------------------------------------------------------------

// Registers a class on a base class. The construct procedure receives the class's
// event types ('hiob' 1 construct with 'hioi' the new object; it stores its instance
// data back under 'hioi' as typeVoidPtr) and later events for each instance with that
// instance data as user data. hiObjectClassExistsErr when the id is taken.
OSStatus HIObjectRegisterSubclass(CFStringRef inClassID, CFStringRef inBaseClassID, OptionBits inOptions,
    EventHandlerUPP inConstructProc, UInt32 inNumEvents, const EventTypeSpec* inEventList,
    void* inConstructData, HIObjectClassRef* outClassRef);
OSStatus HIObjectUnregisterClass(HIObjectClassRef inClassRef);
OSStatus HIObjectCreate(CFStringRef inClassID, EventRef inConstructData, HIObjectRef* outObject);
Boolean HIObjectIsOfClass(HIObjectRef inObject, CFStringRef inObjectClassID);
// The instance data of the object at the level of the given class (null if none).
void* HIObjectDynamicCast(HIObjectRef inObject, CFStringRef inClassID);

// ---- The view tree -----------------------------------------------------------------

OSStatus HIViewAddSubview(HIViewRef inParent, HIViewRef inNewChild);
OSStatus HIViewRemoveFromSuperview(HIViewRef inView);
HIViewRef HIViewGetSuperview(HIViewRef inView);
HIViewRef HIViewGetFirstSubview(HIViewRef inView);   // frontmost
HIViewRef HIViewGetLastSubview(HIViewRef inView);    // backmost
HIViewRef HIViewGetNextView(HIViewRef inView);       // next one back
HIViewRef HIViewGetPreviousView(HIViewRef inView);   // next one forward
ItemCount HIViewCountSubviews(HIViewRef inView);
HIViewRef HIViewGetRoot(WindowRef inWindow);
OSStatus HIViewSetZOrder(HIViewRef inView, HIViewZOrderOp inOp, HIViewRef inOther);
OSStatus HIViewGetFrame(HIViewRef inView, HIRect* outRect);
OSStatus HIViewSetFrame(HIViewRef inView, const HIRect* inRect);
OSStatus HIViewGetBounds(HIViewRef inView, HIRect* outRect);
OSStatus HIViewMoveBy(HIViewRef inView, float inDX, float inDY);
OSStatus HIViewPlaceInSuperviewAt(HIViewRef inView, float inX, float inY);
OSStatus HIViewSetVisible(HIViewRef inView, Boolean inVisible);
Boolean HIViewIsVisible(HIViewRef inView);  // visible itself and all its superviews
OSStatus HIViewSetNeedsDisplay(HIViewRef inView, Boolean inNeedsDisplay);
OSStatus HIViewSetNeedsDisplayInRect(HIViewRef inView, const HIRect* inRect, Boolean inNeedsDisplay);
Boolean HIViewGetNeedsDisplay(HIViewRef inView);
OSStatus HIViewSetDrawingEnabled(HIViewRef inView, Boolean inEnabled);
Boolean HIViewIsDrawingEnabled(HIViewRef inView);
// Converts between the coordinates of two views of one window; a null view means the
// window's root (the window's structure) coordinates.
OSStatus HIViewConvertPoint(HIPoint* ioPoint, HIViewRef inSourceView, HIViewRef inDestView);
OSStatus HIViewConvertRect(HIRect* ioRect, HIViewRef inSourceView, HIViewRef inDestView);
OSStatus HIViewFindByID(HIViewRef inStartView, HIViewID inID, HIViewRef* outControl);
// The deepest visible subview under the point (in inView's coordinates).
OSStatus HIViewGetSubviewHit(HIViewRef inView, const HIPoint* inPoint, Boolean inDeep, HIViewRef* outView);
OSStatus HIViewGetViewForMouseEvent(HIViewRef inView, EventRef inEvent, HIViewRef* outView);
OSStatus HIViewSimulateClick(HIViewRef inView, HIViewPartCode inPartToClick, UInt32 inModifiers, ControlPartCode* outPartClicked);
OSStatus HIViewGetSizeConstraints(HIViewRef inView, HISize* outMinSize, HISize* outMaxSize);
OSStatus HIViewRender(HIViewRef inView);
HIViewPartCode HIViewGetFocusPart(HIViewRef inView);

// ---- Controls ----------------------------------------------------------------------

void DisposeControl(ControlRef theControl);
WindowRef GetControlOwner(ControlRef control);
OSStatus GetRootControl(WindowRef inWindow, ControlRef* outControl);
OSStatus EmbedControl(ControlRef inControl, ControlRef inContainer);
OSStatus GetControlByID(WindowRef inWindow, const ControlID* inID, ControlRef* outControl);
OSStatus SetControlID(ControlRef inControl, const ControlID* inID);
OSStatus GetControlID(ControlRef inControl, ControlID* outID);
OSStatus SetControlCommandID(ControlRef inControl, UInt32 inCommandID);
OSStatus GetControlCommandID(ControlRef inControl, UInt32* outCommandID);
OSStatus GetControlKind(ControlRef inControl, ControlKind* outControlKind);
void SetControlReference(ControlRef theControl, SInt32 data);
SInt32 GetControlReference(ControlRef theControl);
void SetControlAction(ControlRef theControl, ControlActionUPP actionProc);
ControlActionUPP GetControlAction(ControlRef theControl);

SInt32 GetControl32BitValue(ControlRef theControl);
void SetControl32BitValue(ControlRef theControl, SInt32 newValue);
SInt32 GetControl32BitMinimum(ControlRef theControl);
void SetControl32BitMinimum(ControlRef theControl, SInt32 newMinimum);
SInt32 GetControl32BitMaximum(ControlRef theControl);
void SetControl32BitMaximum(ControlRef theControl, SInt32 newMaximum);
SInt16 GetControlValue(ControlRef theControl);
void SetControlValue(ControlRef theControl, SInt16 newValue);
SInt16 GetControlMinimum(ControlRef theControl);
void SetControlMinimum(ControlRef theControl, SInt16 newMinimum);
SInt16 GetControlMaximum(ControlRef theControl);
void SetControlMaximum(ControlRef theControl, SInt16 newMaximum);
SInt32 GetControlViewSize(ControlRef theControl);
void SetControlViewSize(ControlRef theControl, SInt32 newViewSize);

void HiliteControl(ControlRef theControl, ControlPartCode hiliteState);
ControlPartCode GetControlHilite(ControlRef theControl);
Boolean IsControlHilited(ControlRef inControl);
Boolean IsControlActive(ControlRef inControl);
OSStatus ActivateControl(ControlRef inControl);
OSStatus DeactivateControl(ControlRef inControl);
Boolean IsControlEnabled(ControlRef inControl);
OSStatus EnableControl(ControlRef inControl);
OSStatus DisableControl(ControlRef inControl);
Boolean IsControlVisible(ControlRef inControl);
OSStatus SetControlVisibility(ControlRef inControl, Boolean inIsVisible, Boolean inDoDraw);
void ShowControl(ControlRef theControl);
void HideControl(ControlRef theControl);
Rect* GetControlBounds(ControlRef control, Rect* bounds);
void SetControlBounds(ControlRef control, const Rect* bounds);
void MoveControl(ControlRef theControl, SInt16 h, SInt16 v);
void SizeControl(ControlRef theControl, SInt16 w, SInt16 h);
void Draw1Control(ControlRef theControl);
void DrawOneControl(ControlRef theControl);
void DrawControls(WindowRef theWindow);

// Titles are kept as Mac Roman bytes.
void SetControlTitle(ControlRef theControl, ConstStr255Param title);
void GetControlTitle(ControlRef theControl, Str255 title);
OSStatus SetControlTitleWithCFString(ControlRef inControl, CFStringRef inString);
OSStatus CopyControlTitleAsCFString(ControlRef inControl, CFStringRef* outString);

// Control data through the view's 'cntl' 103/104 handlers. The standard controls keep
// 'text' (bytes), 'cfst' (a CFStringRef, retained; GetControlData hands out a new
// reference the caller releases) and any other tag as plain bytes.
OSStatus SetControlData(ControlRef inControl, ControlPartCode inPart, ResType inTagName, Size inSize, const void* inData);
OSStatus GetControlData(ControlRef inControl, ControlPartCode inPart, ResType inTagName, Size inBufferSize,
    void* inBuffer, Size* outActualSize);
OSStatus GetControlDataSize(ControlRef inControl, ControlPartCode inPart, ResType inTagName, Size* outMaxSize);

// The region of a part in window-local coordinates, through the view's 'cntl' 101
// handler: the standard controls answer the whole control (parts 0, -1, -2) and a
// slider's indicator (129); errInvalidPartCode otherwise.
OSStatus GetControlRegion(ControlRef inControl, ControlPartCode inPart, RgnHandle outRegion);

// Hit test in window-local coordinates.
ControlPartCode TestControl(ControlRef theControl, Point testPoint);
// Finds the frontmost visible control under the point (window-local) and its part.
ControlPartCode FindControl(Point testPoint, WindowRef theWindow, ControlRef* theControl);
ControlRef FindControlUnderMouse(Point inWhere, WindowRef inWindow, ControlPartCode* outPart);
// Default tracking from a mouse-down at startPoint (window-local): answers the part
// released in, 0 when the mouse left the part.
ControlPartCode TrackControl(ControlRef theControl, Point startPoint, ControlActionUPP actionProc);
ControlPartCode HandleControlClick(ControlRef inControl, Point inWhere, EventModifiers inModifiers, ControlActionUPP inAction);
OSStatus SendControlMessage(ControlRef inControl, SInt16 inMessage, void* inParam);

OSStatus SetKeyboardFocus(WindowRef inWindow, ControlRef inControl, ControlFocusPart inPart);
OSStatus GetKeyboardFocus(WindowRef inWindow, ControlRef* outControl);
OSStatus ClearKeyboardFocus(WindowRef inWindow);
OSStatus AdvanceKeyboardFocus(WindowRef inWindow);
OSStatus ReverseKeyboardFocus(WindowRef inWindow);

// ---- Standard controls -------------------------------------------------------------

OSStatus CreatePushButtonControl(WindowRef window, const Rect* boundsRect, CFStringRef title, ControlRef* outControl);
OSStatus CreateCheckBoxControl(WindowRef window, const Rect* boundsRect, CFStringRef title, SInt32 initialValue,
    Boolean autoToggle, ControlRef* outControl);
OSStatus CreateRadioButtonControl(WindowRef window, const Rect* boundsRect, CFStringRef title, SInt32 initialValue,
    Boolean autoToggle, ControlRef* outControl);
OSStatus CreateSliderControl(WindowRef window, const Rect* boundsRect, SInt32 value, SInt32 minimum, SInt32 maximum,
    UInt16 orientation, UInt16 numTickMarks, Boolean liveTracking, ControlActionUPP liveTrackingProc, ControlRef* outControl);
OSStatus CreateStaticTextControl(WindowRef window, const Rect* boundsRect, CFStringRef text, const void* style,
    ControlRef* outControl);
OSStatus CreateUserPaneControl(WindowRef window, const Rect* boundsRect, UInt32 features, ControlRef* outControl);
OSStatus CreatePopupButtonControl(WindowRef window, const Rect* boundsRect, CFStringRef title, SInt16 menuID,
    Boolean variableWidth, SInt16 titleWidth, SInt16 titleJustification, UInt32 titleStyle, ControlRef* outControl);
OSStatus CreateLittleArrowsControl(WindowRef window, const Rect* boundsRect, SInt32 value, SInt32 minimum,
    SInt32 maximum, SInt32 increment, ControlRef* outControl);
OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* boundsRect, CFStringRef text, Boolean isPassword,
    const void* style, ControlRef* outControl);
// A scroll view keeps its first subview that is not one of its own bars as the
// scrollable content: it asks the content for its sizes and origin ('scrl' 1) whenever
// its bounds or the content's information ('scrl' 2) change, shows them in its scroll
// bars, and tells the content where to scroll ('scrl' 10) as the bars move.
OSStatus HIScrollViewCreate(OptionBits inOptions, HIViewRef* outView);
// A scroll bar whose thumb length shows viewSize against the range. The arrows step by
// the bar's increment (16 unless set), the page parts by the view size less one step;
// the action procedure runs after each change, and while the thumb is dragged.
OSStatus CreateScrollBarControl(WindowRef window, const Rect* boundsRect, SInt32 value, SInt32 minimum,
    SInt32 maximum, SInt32 viewSize, Boolean liveTracking, ControlActionUPP liveTrackingProc, ControlRef* outControl);
// Moves the drawn content of the view (or of the rect in it); the view draws again.
OSStatus HIViewScrollRect(HIViewRef inView, const HIRect* inRect, float inDX, float inDY);
// A control from a 'CNTL' resource: push button (definition 0), check box (1), radio
// button (2), scroll bar or slider (16, 48-55), little arrows (96), edit text (272),
// static text (288), popup button (400, 1008); any other definition is a user pane.
// Null when the resource is missing or damaged.
ControlRef GetNewControl(SInt16 resourceID, WindowRef owningWindow);

enum : OptionBits {
    kHIScrollViewOptionsVertScroll = 1 << 0,
    kHIScrollViewOptionsHorizScroll = 1 << 1,
    kHIScrollViewOptionsAllowGrow = 1 << 2,
};
