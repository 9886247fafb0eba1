// Navigation Services stand-in: the open and save file dialogs and the save-changes
// questions, over Qt's own (non-native) file dialog and message box, so they look and
// behave the same on every desktop and under Xvfb.
//
// A dialog runs to its end inside NavDialogRun, sheets too: the callback of a file dialog
// sees kNavCBCustomize (the client may ask for a custom area by setting the right and
// bottom of customRect), kNavCBStart, kNavCBAccept when the user confirmed, then
// kNavCBUserAction with the user's choice, then kNavCBTerminate, all before
// NavDialogRun returns. A caller written for sheets (run, then wait in the window's
// modal loop for the callback to end it) works unchanged: the loop's end was requested
// before it started, so RunAppModalLoopForWindow returns at once.
//
// A document package (a folder with a package extension) is a document in the dialogs:
// it is listed with a document's icon and kind, opening it chooses it instead of showing
// its inside, and a save dialog whose name names one offers "Save" (asking first whether
// to replace it), never "Open".
//
// Tests answer a dialog before it runs (lv::nav::answer_next); the dialog is still made
// and shown when a display is there. Without an answer and without a display, or while
// the input is scripted, a dialog ends as cancelled.
#pragma once

#include "platform/cf/CFString.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

#include <string>
#include <vector>

struct OpaqueNavDialogRef;
using NavDialogRef = OpaqueNavDialogRef*;

using NavEventCallbackMessage = SInt32;
enum : NavEventCallbackMessage {
    kNavCBEvent = 0,
    kNavCBCustomize = 1,
    kNavCBStart = 2,
    kNavCBTerminate = 3,
    kNavCBAdjustRect = 4,
    kNavCBNewLocation = 5,
    kNavCBShowDesktop = 6,
    kNavCBSelectEntry = 7,
    kNavCBPopupMenuSelect = 8,
    kNavCBAccept = 9,
    kNavCBCancel = 10,
    kNavCBAdjustPreview = 11,
    kNavCBUserAction = 12,
};

using NavCustomControlMessage = SInt32;
enum : NavCustomControlMessage {
    kNavCtlGetLocation = 7,
    kNavCtlSetLocation = 8,
    kNavCtlAddControlList = 19,
    kNavCtlGetFirstControlID = 20,
};

using NavUserAction = UInt32;
enum : NavUserAction {
    kNavUserActionNone = 0,
    kNavUserActionCancel = 1,
    kNavUserActionOpen = 2,
    kNavUserActionSaveAs = 3,
    kNavUserActionChoose = 4,
    kNavUserActionNewFolder = 5,
    kNavUserActionSaveChanges = 6,
    kNavUserActionDontSaveChanges = 7,
    kNavUserActionDiscardChanges = 8,
};

using NavAskSaveChangesAction = UInt32;
enum : NavAskSaveChangesAction {
    kNavSaveChangesOther = 0,
    kNavSaveChangesClosingDocument = 1,
    kNavSaveChangesQuittingApplication = 2,
};

using NavDialogOptionFlags = UInt32;
enum : NavDialogOptionFlags {
    kNavNoTypePopup = 0x1,
    kNavAllowPreviews = 0x40,
    kNavAllowMultipleFiles = 0x80,
    kNavAllowInvisibleFiles = 0x100,
    kNavSupportPackages = 0x1000,
    kNavAllowOpenPackages = 0x2000,
    kNavDontConfirmReplacement = 0x10000,
};

using NavTranslationOptions = UInt32;
enum : NavTranslationOptions { kNavTranslateInPlace = 0, kNavTranslateCopy = 1 };

using NavFilterModes = SInt16;
enum : NavFilterModes { kNavFilteringBrowserList = 0 };

struct NavDialogCreationOptions {
    UInt16 version = 0;
    NavDialogOptionFlags optionFlags = 0;
    Point location { -1, -1 };
    CFStringRef clientName = nullptr;
    CFStringRef windowTitle = nullptr;
    CFStringRef actionButtonLabel = nullptr;
    CFStringRef cancelButtonLabel = nullptr;
    CFStringRef saveFileName = nullptr;  // the name a put dialog starts with
    CFStringRef message = nullptr;
    UInt32 preferenceKey = 0;
    void* popupExtension = nullptr;
    WindowModality modality = kWindowModalityAppModal;
    WindowRef parentWindow = nullptr;
};

// The user's choice. `selection` lists the chosen items (typeFSRef): the files of an
// open dialog; the folder to save in for a put dialog, whose file name is saveFileName.
struct NavReplyRecord {
    UInt16 version = 0;
    Boolean validRecord = false;
    Boolean replacing = false;
    Boolean isStationery = false;
    Boolean translationNeeded = false;
    AEDescList selection {};
    ScriptCode keyScript = 0;
    Handle fileTranslation = nullptr;
    UInt32 reserved1 = 0;
    CFStringRef saveFileName = nullptr;
    Boolean saveFileExtensionHidden = false;
};

struct NavEventData {
    union {
        EventRecord* event;
        void* param;
    } eventDataParms {};
    SInt16 itemHit = 0;
};

struct NavCBRec {
    UInt16 version = 0;
    NavDialogRef context = nullptr;
    WindowRef window = nullptr;
    Rect customRect {};
    Rect previewRect {};
    NavEventData eventData {};
    NavUserAction userAction = kNavUserActionNone;
};
using NavCBRecPtr = NavCBRec*;

// What the object filter is told of an item besides its descriptor.
struct NavFileOrFolderInfo {
    UInt16 version = 0;
    Boolean isFolder = false;
    OSType fileType = 0;  // a file's Finder type, 0 when it has none
};

// The list of file types a dialog offers (a handle holding this record).
struct NavTypeList {
    OSType componentSignature = 0;
    short reserved = 0;
    short osTypeCount = 0;
    OSType osType[1] {};
};
using NavTypeListHandle = NavTypeList**;

using NavEventProcPtr = void (*)(NavEventCallbackMessage callBackSelector, NavCBRecPtr callBackParms, void* callBackUD);
using NavEventUPP = NavEventProcPtr;
using NavPreviewProcPtr = Boolean (*)(NavCBRecPtr callBackParms, void* callBackUD);
using NavPreviewUPP = NavPreviewProcPtr;
using NavObjectFilterProcPtr = Boolean (*)(AEDesc* theItem, void* info, void* callBackUD, NavFilterModes filterMode);
using NavObjectFilterUPP = NavObjectFilterProcPtr;
inline NavEventUPP NewNavEventUPP(NavEventProcPtr p) { return p; }
inline void DisposeNavEventUPP(NavEventUPP) { }
inline NavPreviewUPP NewNavPreviewUPP(NavPreviewProcPtr p) { return p; }
inline void DisposeNavPreviewUPP(NavPreviewUPP) { }
inline NavObjectFilterUPP NewNavObjectFilterUPP(NavObjectFilterProcPtr p) { return p; }
inline void DisposeNavObjectFilterUPP(NavObjectFilterUPP) { }

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* outOptions);
// An open dialog. The type list (or null) limits the files offered by their Finder type
// or extension; the filter, when given, decides about every item shown.
//
// With kNavAllowPreviews a preview area stands beside the file list. Each time the
// current file changes, the preview procedure (when given) is called with the current
// port set to a 32-bit offscreen world the size of the area, erased to white:
// previewRect is that world's bounds and eventData.eventDataParms.param the file as an
// AEDescList of one typeFSRef item. When it answers true the area shows what it drew.
// Otherwise, or without a procedure, the area shows the picture the desktop would: a
// document package's "QuickLook/Thumbnail.png" or an image file, scaled down to fit.
OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* inOptions, NavTypeListHandle inTypeList,
    NavEventUPP inEventProc, NavPreviewUPP inPreviewProc, NavObjectFilterUPP inFilterProc, void* inClientData,
    NavDialogRef* outDialog);
// A save dialog for a file of the type (the extension offered follows it).
OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* inOptions, OSType inFileType, OSType inFileCreator,
    NavEventUPP inEventProc, void* inClientData, NavDialogRef* outDialog);
// "Save changes to ... before closing?" with Save, Don't Save and Cancel.
OSStatus NavCreateAskSaveChangesDialog(const NavDialogCreationOptions* inOptions, NavAskSaveChangesAction inAction,
    NavEventUPP inEventProc, void* inClientData, NavDialogRef* outDialog);
// "Discard changes to ...?" with Discard (kNavUserActionDiscardChanges) and Cancel.
OSStatus NavCreateAskDiscardChangesDialog(const NavDialogCreationOptions* inOptions, NavEventUPP inEventProc,
    void* inClientData, NavDialogRef* outDialog);
// The custom area of a file dialog. kNavCtlAddControlList adds the items of a 'DITL'
// handle (ioParms points to the Handle: handles are references here): check boxes, radio buttons (one group a list), static
// texts, and resource controls whose 'CNTL' is a popup (proc 1008, its menu's ID as the
// minimum) or a check box; other items keep their numbers but show nothing. The items
// become controls of signature 0 numbered on from the first control ID, which
// kNavCtlGetFirstControlID answers (ioParms is a UInt16*). Valid from kNavCBStart on.
// kNavCtlSetLocation (ioParms is an AEDesc* whose first item is the folder's FSRef, as
// lv::make_file_list makes) sets the folder a dialog shows first, when set at
// kNavCBStart; kNavCtlGetLocation answers a new list of that folder in the AEDesc*.
// A dialog never starts inside a document package: it shows the folder holding it.
OSStatus NavCustomControl(NavDialogRef inDialog, NavCustomControlMessage inSelector, void* ioParms);
OSStatus NavDialogRun(NavDialogRef inDialog);
void NavDialogDispose(NavDialogRef inDialog);
NavUserAction NavDialogGetUserAction(NavDialogRef inDialog);
WindowRef NavDialogGetWindow(NavDialogRef inDialog);
// The reply of a dialog that has run (validRecord false when it was cancelled).
OSStatus NavDialogGetReply(NavDialogRef inDialog, NavReplyRecord* outReply);
OSStatus NavDisposeReply(NavReplyRecord* inReply);
// Nothing to finish on Linux: the caller has written the file.
OSStatus NavCompleteSave(NavReplyRecord* inReply, NavTranslationOptions inHowToTranslate);

namespace lv::nav {

enum class DialogKind { GetFile, PutFile, AskSaveChanges, AskDiscardChanges };

// A control of a put dialog's custom area: the options a save or an export offers
// beside the name. Added before the dialog runs or at its kNavCBStart; read back at
// kNavCBUserAction.
struct CustomControl {
    enum class Kind { Popup, CheckBox, RadioButton, Text };
    OSType signature = 0;
    SInt32 id = 100;
    Kind kind = Kind::CheckBox;
    std::string title;
    std::vector<std::string> items;  // a popup's items
    SInt32 value = 0;                // a popup's item from 1; 1 for a checked box or a chosen button
    OSType group = 0;                // radio buttons of one group exclude one another
};

// A test's setting of a custom control, applied as if the user had made it.
struct ControlValue {
    OSType signature = 0;
    SInt32 id = 100;
    SInt32 value = 0;
};

// A test's answer to the next dialog.
struct Answer {
    NavUserAction action = kNavUserActionCancel;
    std::vector<std::string> paths;  // open: the items chosen; save: the full path to save as
    std::vector<ControlValue> controls;
    std::string current;  // an open dialog's file made current (as a click in the list) before the answer
    std::string typed;    // typed into the name field (over what it held) before the answer
};

// Adds controls to the dialog's custom area. paramErr for a dialog that is not live.
OSStatus add_custom_controls(NavDialogRef dialog, std::vector<CustomControl> controls);
// The value of a custom control as the user left it; false when the dialog has none of
// that signature and id.
bool custom_control_value(NavDialogRef dialog, OSType signature, SInt32 id, SInt32* value);
// Sets a custom control as the user would (a popup keeps to its items); false when the
// dialog has no such control.
bool set_custom_control_value(NavDialogRef dialog, OSType signature, SInt32 id, SInt32 value);
void answer_next(Answer answer);
std::size_t pending_answers();

// What the last dialog that ran showed (tests).
struct ShownDialog {
    DialogKind kind = DialogKind::GetFile;
    std::string title;
    std::string saveName;        // the name a put dialog started with
    std::string directory;       // the folder it showed first
    std::vector<std::string> nameFilters;
    std::string message;         // the question of an ask dialog
    bool shownOnScreen = false;  // a real dialog was on screen
    std::vector<CustomControl> customControls;  // its custom area, as it started
    SInt16 customWidth = 0;   // the size of custom area the client asked for at kNavCBCustomize
    SInt16 customHeight = 0;
    // The preview area: whether there was one, how often the preview procedure was
    // called and with which file last, and the image the area showed last (0xAARRGGBB
    // words, empty when it showed none).
    bool previewArea = false;
    unsigned previewCalls = 0;
    std::string previewedFile;
    SInt16 previewWidth = 0, previewHeight = 0;
    std::vector<UInt32> previewPixels;
    // The label of the default button as the dialog ended ("Save", "Open"; without the
    // mnemonic's "&"), and what its list calls the item named in the name field then
    // ("Folder", "Lettrovane document"; empty for a new name).
    std::string acceptLabel;
    std::string namedItemKind;
};
const ShownDialog& last_shown_dialog();
unsigned dialogs_run();

// The name filter offered for a file type ("PNG image (*.png)"), or empty.
std::string name_filter_for_type(OSType type);
// A folder whose name has one of the package extensions (documents, RTFD).
bool is_package_path(const std::string& path);

void reset_navigation();

}
