// Object lists kept as resources ('alol': the clipboard picture of a set of objects, with
// the objects' own records in its comments) and the object presets of the effects
// library: 'preV' 5000 lists numbered presets, each naming an 'alol'. A preset is pasted
// as new objects, or, for presets whose object carries alternate states, its states and
// their styles are carried over onto the one selected object.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/ObjectKinds.h"
#include "model/StateSeriesCalls.h"
#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/ToolboxTypes.h"

struct StyleRecord;

constexpr ResType kObjectListType = FOUR_CHAR_CODE("alol");
constexpr ResType kObjectPresetTableType = FOUR_CHAR_CODE("preV");
constexpr ResID kObjectPresetTableID = 5000;
// The object-states menu, whose items 9-49 name the presets (its item that stores the
// document as one of them is in model/StateSeriesCalls.h).
constexpr MenuID kObjectStatesMenu = 135;
// The question which preset to store into: dialog 1240, whose popup (item 4) shows the
// presets by name from menu 1240, made from the object-states menu while it is open.
constexpr SInt16 kStorePresetDialogID = 1240;
constexpr MenuID kPresetSlotsMenuID = 1240;
// Alert shown when a preset with states is chosen while the selection is not one styled
// object.
constexpr SInt16 kPresetNeedsStyledObjectAlert = 436;

// One record of the preset table, in host order.
struct ObjectPresetRecord {
    UInt16 stateWord; // bits 7-13: the state that becomes the reference frame
    SInt16 objectListID;
    UInt16 copyFlags;
    UInt16 spare6;
    SInt16 offsetH;
    SInt16 offsetV;
    UInt32 spare12;
};
static_assert(sizeof(ObjectPresetRecord) == 16);

enum : UInt16 {
    kPresetCopyStyles = 0x8000,
    kPresetKeepStylesA = 0x4000,
    kPresetKeepStylesB = 0x2000,
    kPresetCopyShapes = 0x1000,
};

// The table, read once from the effects library (detached, host order) and kept.
extern Handle gObjectPresetTable;

// Reads the object list `type`/`id` of that file alone and adds its objects to the current
// document as a paste does; with pasteAsUser they become the active objects and the
// document counts as changed. A missing resource adds nothing. Always 1.
SInt16 LoadObjectListResource(SInt16 refNum, ResType type, ResID id, Boolean pasteAsUser);
// Replaces the file's object list `type`/`id` with the document's visible, unlocked
// objects. 0, or the Resource Manager's error (shown).
OSErr SaveObjectListResource(SInt16 refNum, ResType type, ResID id);
// Applies (or, with store, saves the document as) preset item n of the presets menu. 0
// for an item that is not a preset or when the table cannot be read.
SInt16 ApplyOrStoreObjectPreset(SInt16 n, Boolean store);
// ApplyObjectPreset and StoreObjectPresetCommand, the menu's commands, are declared in
// model/StateSeriesCalls.h.
SInt16 StoreObjectPreset(SInt16 n);
// Leaves the object with its reference state alone (the state marked as the reference
// frame, else its first); *h becomes the object in the list.
void ReduceToReferenceState(ObjectRecHandle* h);
// Gives the panel's main fill the text's fill-series entry for character position c.
void ApplyFillSeriesEntryToPanel(ObjectRecHandle text, const StyleRecord* textStyle, StyleRecord* panelStyle,
    SInt32 c);

namespace lv {
// is_object_preset_item and is_state_preset_item are in model/StateSeriesCalls.h.
// Record n - 1 of the table; false when the table is missing or shorter.
bool object_preset_record(SInt16 n, ObjectPresetRecord* out);
// The store dialog (1240): the popup offers the menu `slots`; answers the popup's item
// after OK, 0 after Cancel. The dialog is the window layer's: while none is installed the
// answer is Cancel's.
extern UpwardCall<SInt16(MenuRef slots)> ask_object_preset_slot;
void reset_object_presets();
}
