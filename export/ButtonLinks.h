// The links of web buttons: each of a button's states 1-3 can make the page show one
// state of a target series. A link is a 16-bit code (action in bits 15-13, the target
// series' number in bits 12-7, the target state in bits 6-0); a button's three codes sit
// in its entry of the document's image-series group list, after the entry's flags word.
#pragma once

#include "model/ObjectKinds.h"

#include <array>

// The link actions; 0 is no link. The link menu lists them as its items 2-5.
enum : UInt8 {
    kLinkNone = 0,
    kLinkShowAndKeep = 1,   // the target shows the state from then on
    kLinkToggle = 2,        // the target shows the state, or its first state when it already does
    kLinkShowWhileActive = 3, // the target shows the state until the button shows its normal state again
    kLinkShowNext = 4,      // the target steps on to its next state
};

struct ButtonLinkCode {
    UInt8 action = kLinkNone;
    UInt8 targetGroupID = 0;
    UInt8 targetState = 0;
};

UInt16 EncodeButtonLinkCode(const ButtonLinkCode& code);
ButtonLinkCode DecodeButtonLinkCode(UInt16 word);

struct ButtonLinkEntry {
    UInt16 flags = 0;
    std::array<UInt16, 3> codes {};
};

// Entry t (1-63) of the group list; false without the list or for another number.
Boolean ReadButtonLinkEntry(SInt32 t, ButtonLinkEntry* entry);
Boolean WriteButtonLinkEntry(SInt32 t, const ButtonLinkEntry& entry);
// The first free entry, now in use; the list is made when the document has none yet.
// 0 when every entry is in use or no list could be made.
SInt16 AllocateButtonLinkEntry();

// The entry number of a button: for a group-begin marker that of the first member button
// series that has one, for a button series its own, else 0.
SInt32 ButtonLinkEntryNumber(ObjectRecHandle h);

// The target series object (in the object list) whose number is targetGroupID; null when
// the document has none.
ObjectRecHandle FindTargetSeriesObject(UInt8 targetGroupID);
