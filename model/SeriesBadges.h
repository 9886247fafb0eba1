// Alternate-state series as the canvas and the web export see them: an object's position
// in its series and its state badge with the badge menu, the numbering of button series
// for the web export, and the merging of series ids when another document is imported.
#pragma once

#include "foundation/strings/StringLists.h"
#include "model/ObjectKinds.h"

// The web export's option that all button series share one number (one rollover image
// for the page); the series are numbered by it.
extern UInt8 gWebExportMergeButtonSeries;

constexpr SInt16 kStateBadgeMenuID = 1367;

// The object's 0-based position in its series, its state count and its badge-menu item.
// Drawable objects without states: 0, count 1, item 1. A group-begin marker answers for
// its first member with states (count 0, item 1 without one); others 0, count 0, item 1.
SInt32 GetAlternateStateIndex(ObjectRecHandle h, SInt16* count, SInt16* menuItem);
// Stores every series object's position into savedStateIndex of its record.
void RecordAlternateStateIndexes();
// A click on the object's state badge: the badge menu (menu 1367, popped up at the badge
// through the Menu Manager) and its chosen item (true), a step to the previous or next
// state (true, item 0), or false and item 0 when the badge was missed.
Boolean TrackAlternateStateBadge(ObjectRecHandle h, UInt16* item, Boolean* isButtonSeries, Point* clickPoint);
// The badge menu's items: the web link, the series command, a separator, then the states.
StringList BuildStateBadgeMenuItems(ObjectRecHandle h);
void AssignButtonIndexes();
// Merges an imported document's group list into the current one (taking it over) and
// renumbers the imported series (objects with tempFlag).
void MergeImageSeriesGroupList(Handle incoming);
Boolean FindButtonTargetObject(ObjectRecHandle h, SInt16 state, ObjectRecHandle* target, SInt16* value,
    SInt16* group);
