/*
 * Runs the modal dialog that edits an object's web link, and loads and stores the default link as
 * a 'STR ' resource. In the dialog the text field decides: the radio buttons are set from it on
 * each pass, and clicking one only fills or empties the field. Recalling or replacing the default
 * goes through OpenPreferencesFile, with gDefaultWebLink holding the link on either side. The
 * caller's text changes only when the dialog ends with OK.
 */
#include "tools/OptionsDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/ObjectWebLinks.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Sound.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/prefs/PreferencesFile.h"
#include "foundation/PreferencesRecord.h"

#include <algorithm>
#include <cstring>

Str255 gDefaultWebLink;

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kRecallDefault = 3,
    kMakeDefault = 4,
    kLinkRadio = 5,
    kNoLinkRadio = 6,
    kLinkField = 7,
};

constexpr ResType kStringType = FOUR_CHAR_CODE("STR ");
// When neither file has a default link.
constexpr const char* kBuiltInWebLink = "https://www.example.com/";

// Copies the length byte and the text, so `to` needs room for from[0] + 1 bytes, 256 at the
// longest.
void copy_pstring(StringPtr to, ConstStr255Param from) { std::memcpy(to, from, std::size_t(from[0]) + 1); }

bool preferences_are_current()
{
    OSType tag = 0;
    std::memcpy(&tag, gPreferencesRecord + 12, sizeof tag);
    return tag == kPreferencesTag;
}

// Looks in the current resource file alone. A length byte larger than the block is cut to what is
// there: 5 bytes with a length byte of 9 give min(4, 9) = 4 characters.
bool copy_string_resource(StringPtr dest)
{
    Handle h = Get1Resource(kStringType, kDefaultWebLinkID);
    if (!h || !*h || GetHandleSize(h) < 1)
        return false;
    const Size length = std::min<Size>(GetHandleSize(h) - 1, UInt8((*h)[0]));
    dest[0] = UInt8(length);
    std::memcpy(dest + 1, *h + 1, std::size_t(length));
    ReleaseResource(h);
    return true;
}

void show_radios(DialogRef dialog, bool link)
{
    SetDialogControlValue(dialog, kLinkRadio, link ? 1 : 0);
    SetDialogControlValue(dialog, kNoLinkRadio, link ? 0 : 1);
}

}

void GetDefaultWebLink(StringPtr dest, Boolean useFactoryDefault)
{
    if (!dest)
        return;
    if (!useFactoryDefault && preferences_are_current() && copy_string_resource(dest))
        return;
    const ResFileRefNum saved = CurResFile();
    // The program's file is current just for this lookup; the caller's file is put back before the
    // result is tested, found or not.
    UseResFile(gAppResFile);
    const bool found = copy_string_resource(dest);
    UseResFile(saved);
    if (!found)
        lv::set_pstring(dest, kBuiltInWebLink);
}

OSErr SaveDefaultWebLink(ConstStr255Param link)
{
    if (!link || link[0] == 0)
        return noErr;
    // Clears out each copy with this ID, not just the first. RemoveResource leaves the memory to
    // the caller, hence the DisposeHandle; after a failed removal the same resource would be found
    // again without end, hence the break.
    while (Handle old = Get1Resource(kStringType, kDefaultWebLinkID)) {
        RemoveResource(old);
        if (ResError() != noErr)
            break;
        DisposeHandle(old);
    }
    Handle h = NewHandle(Size(link[0]) + 1);
    if (!h) {
        ShowOSErrorAlert(memFullErr);
        return memFullErr;
    }
    std::memcpy(*h, link, std::size_t(link[0]) + 1);
    const UInt8 noName[1] = { 0 };
    AddResource(h, kStringType, kDefaultWebLinkID, noName);
    OSErr err = ResError();
    if (err == noErr) {
        WriteResource(h);
        err = ResError();
    } else {
        // A handle that AddResource did not take still belongs to this function; one it took
        // belongs to the file and must not be disposed of here.
        DisposeHandle(h);
    }
    if (err != noErr)
        ShowOSErrorAlert(err);
    return err;
}

SInt16 RunWebLinkDialog(ObjectRecHandle h, StringPtr text, WindowRef)
{
    if (!text)
        return 0;
    StSaveGWorld saved;
    InitCursor();
    DialogRef dialog = GetNewDialog(kWebLinkDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return 0;
    SetPort(GetWindowPort(GetDialogWindow(dialog)));
    EnableDialogControl(dialog, kRecallDefault);
    // `text` is shown only if the object has a link attached; otherwise the field starts empty,
    // whatever the caller passed.
    const bool attached = h && *h && (*h)->urlIsAttached();
    // The link to come back to when "Link to:" is chosen again.
    Str255 last;
    last[0] = 0;
    if (attached)
        copy_pstring(last, text);
    SetDialogItemTextByNumber(dialog, kLinkField, last);
    show_radios(dialog, attached);
    ShowWindow(GetDialogWindow(dialog));
    DrawDialog(dialog);

    DialogItemIndex hit = 0;
    Str255 field;
    do {
        // The radios follow the field: typing makes a link, emptying it makes none.
        GetDialogItemTextByNumber(dialog, kLinkField, field);
        show_radios(dialog, field[0] != 0);
        hit = 0;
        ModalDialog(nullptr, &hit);
        switch (hit) {
        case kRecallDefault: {
            // The default as the preferences file has it now; the record and template
            // in use are kept.
            UInt8 record[kPreferencesRecordBytes];
            // Reading the preferences can overwrite these globals, so they are copied first and
            // put back before the error is looked at, on success and failure alike.
            std::memcpy(record, gPreferencesRecord, sizeof record);
            const DocTemplate docTemplate = gCurDocTemplate;
            const OSErr err = OpenPreferencesFile(PreferenceParts::reading(true, false, false, false));
            std::memcpy(gPreferencesRecord, record, sizeof record);
            gCurDocTemplate = docTemplate;
            if (err == noErr) {
                // Also remembered as the last link, so that choosing no link and then a link again
                // brings back the recalled address.
                copy_pstring(last, gDefaultWebLink);
                SetDialogItemTextByNumber(dialog, kLinkField, gDefaultWebLink);
            }
            break;
        }
        case kMakeDefault:
            ToggleDialogCheckBox(dialog, kMakeDefault);
            break;
        case kLinkRadio:
            GetDialogItemTextByNumber(dialog, kLinkField, field);
            // Text already in the field is kept. If the remembered link is empty too, the field
            // stays empty and the next pass turns the radios back to no link.
            if (field[0] == 0)
                SetDialogItemTextByNumber(dialog, kLinkField, last);
            break;
        case kNoLinkRadio: {
            GetDialogItemTextByNumber(dialog, kLinkField, field);
            // An empty field is not remembered, so a second click on this radio does not wipe the
            // address saved by the first.
            if (field[0] != 0)
                copy_pstring(last, field);
            const UInt8 empty[1] = { 0 };
            SetDialogItemTextByNumber(dialog, kLinkField, empty);
            break;
        }
        case kOK:
            // A link that would run code in the reader's browser is refused: the
            // dialog stays open on it.
            GetDialogItemTextByNumber(dialog, kLinkField, field);
            if (lv::is_script_link(lv::pstring_view(field))) {
                SysBeep(1);
                SelectDialogItemText(dialog, kLinkField, 0, 32767);
                // Zero is neither OK nor Cancel, so the loop goes round again instead of ending.
                hit = 0;
            }
            break;
        default:
            break;
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    SInt16 result = 0;
    if (hit == kOK) {
        GetDialogItemTextByNumber(dialog, kLinkField, field);
        copy_pstring(text, field);
        // An empty field is a valid answer and still returns 1, with `text` emptied, but it never
        // replaces the default link, even with the box checked.
        if (GetDialogCheckBox(dialog, kMakeDefault) && field[0] != 0) {
            copy_pstring(gDefaultWebLink, field);
            // A failure was shown by the writer; the link stays the default for this run.
            (void)OpenPreferencesFile(PreferenceParts::writing(true, false, false, false));
        }
        result = 1;
    }
    DisposeDialog(dialog);
    return result;
}

void lv::reset_web_link_dialog() { gDefaultWebLink[0] = 0; }
