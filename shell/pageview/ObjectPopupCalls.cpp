/*
 * Passes popup choices through the slot unchanged; checking the item's range is left to the
 * installed handler.
 */
#include "shell/pageview/ObjectPopupCalls.h"

lv::UpwardCall<void(ObjectRecHandle, SInt16, UInt8)> lv::handle_object_popup_item;

void HandleObjectPopupItem(ObjectRecHandle h, SInt16 item, UInt8 compact)
{
    lv::handle_object_popup_item(h, item, compact);
}
