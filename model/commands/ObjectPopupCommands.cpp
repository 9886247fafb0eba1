/*
 * Carries out a choice from an object's popup: item 1 edits the web link, item 2 sends a menu
 * command chosen by the object's series type, and higher items show an alternate state. The
 * handler is reached through an upward call installed at the end. Link editing leaves its text and
 * result in two globals, which keep their values after the dialog closes.
 */
#include "model/commands/ObjectPopupCommands.h"

#include "foundation/MenuCommandIDs.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectWebLinks.h"
#include "model/StackingOrder.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "foundation/MenuCommandCalls.h"
#include "tools/ToolServices.h"

Str255 gWebLinkBuffer;
UInt8 gWebLinkAttached;

namespace {

// The address offered after a refused link: a sample page for the object.
constexpr const char* kBuiltInPlaceholderLink = "http://www.example.com/object.html";

void edit_web_link(ObjectRecHandle h)
{
    gWebLinkAttached = GetObjectURL(h, gWebLinkBuffer) ? 1 : 0;
    if (!gWebLinkAttached)
        GetIndString(gWebLinkBuffer, kWebLinkStringListID, kDefaultWebLinkItem);
    CompactURLList();
    // When the dialog returns false the object's link is not set, and gWebLinkAttached still tells
    // whether there was one before.
    if (!RunWebLinkDialog(h, gWebLinkBuffer, nullptr))
        return;
    gWebLinkAttached = SetObjectURL(h, gWebLinkBuffer) ? 1 : 0;
    if (!gWebLinkAttached) {
        lv::set_pstring(gWebLinkBuffer, kBuiltInPlaceholderLink);
        return;
    }
    // A group passes its link on to its members. The flag is true when the length byte is 0, that
    // is, for an empty link.
    if (lv::kind_of(h) == kGroupBeginMarker)
        ApplyGroupURLToMembers(h, gWebLinkBuffer[0] == 0);
}

void run_series_command(ObjectRecHandle h)
{
    // Indexed by series type; entry 0 only fills the place of type 0, which sends nothing. Type 2
    // sends item 25, with the menu ID in the high 16 bits.
    static const SInt16 items[] = { 0, 8, 25, 44 };
    unsigned type = (*h)->imageSeriesType();
    if (type >= 1 && type <= 3)
        HandleMenuCommand((SInt32(kObjectStatesMenuID) << 16) | items[type]);
}

void show_state(ObjectRecHandle h, SInt16 item, UInt8 compact)
{
    ObjectRecHandle target = ResolveListObject(h);
    TypedHandle<AlternateStateRec> states = GetAlternateStates(target);
    if (!compact || !states || !*states) {
        // Here items map straight to positions: item 4 shows position 0.
        ShowAlternateState(target, UInt32(item - 4), true);
        return;
    }
    SInt32 slots = (*states)->stateCount();
    SInt32 room = (GetHandleSize(states) - SInt32(kAlternateStateRecHeaderSize)) / 4;
    // The handle's real size caps the stored count: a count of 4 in a block with room for 2 gives
    // 2, so no slot past the block is read.
    SInt32 limit = slots < room ? slots : room;
    SInt32 filled = 0;
    for (SInt32 position = 0; position < 4; ++position) {
        if (position < limit && (*states)->states[position])
            ++filled;
        // A compact popup numbers only the filled slots. With slots 0 and 2 filled, item 5 looks
        // for the second one and stops at position 2.
        if (filled == item - 3) {
            ShowAlternateState(target, UInt32(position), true);
            return;
        }
    }
    // No slot reaches the item: position 4, which a four-slot button series refuses.
    ShowAlternateState(target, 4, true);
}

void handle_object_popup_item(ObjectRecHandle h, SInt16 item, UInt8 compact)
{
    if (item <= 0 || !h || !*h)
        return;
    if (item == 1)
        edit_web_link(h);
    else if (item == 2)
        run_series_command(h);
    else
        show_state(h, item, compact);
}

}

const lv::InstallUpwardCall g_install_object_popup_item(lv::handle_object_popup_item, handle_object_popup_item);
