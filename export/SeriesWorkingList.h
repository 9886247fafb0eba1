// The working list of the image series dialogs (target series and animation frames): one
// entry for each state of the object's series, built when a dialog opens, edited by adding
// copies and deleting states, shown four at a time in the dialog's strip, and committed on
// OK as the object's new series in the list's order. Nothing in the document changes
// before the commit.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

constexpr SInt16 kMaxSeriesEntries = 50;
constexpr SInt16 kStripCells = 4;
// The duration position a new frame gets, and the loop position of a new series.
constexpr UInt16 kDefaultFrameDuration = 12;
constexpr UInt8 kDefaultLoopPosition = 101;

struct SeriesStateEntry {
    GWorldPtr preview = nullptr; // the state's thumbnail (owned); null when none was made
    bool pendingCopy = false;    // made on commit as a copy of its source's state
    UInt16 duration = 0;         // duration position (the animation frames dialog edits it)
    SInt16 ownIndex = 0;         // -1 for a pending copy
    SInt16 sourceIndex = 0;      // the owning entry whose state a pending copy copies
    ObjectRecHandle stateObject = nullptr;
};

struct SeriesWorkingList {
    ObjectRecHandle target = nullptr;
    std::vector<SeriesStateEntry> entries;
    SInt16 selected = 0;
    SInt16 first = 0;                              // entry in strip cell 0
    SInt16 cells[kStripCells] = { 0, -1, -1, -1 }; // entry of each cell, -1 for none
    SInt16 initialSelected = 0;
};

// Makes the thumbnail of a state (the list object shows that state while it is made);
// null when none can be made.
using SeriesThumbnailMaker = GWorldPtr (*)(ObjectRecHandle state);

// One entry per filled slot of the target's series (or the target alone), the selection at
// the state the document shows, the strip scrolled to it. With a thumbnail maker the
// document shows each state in turn while its thumbnail is made, and then what it showed.
void BuildSeriesWorkingList(SeriesWorkingList* list, ObjectRecHandle target, SeriesThumbnailMaker thumbnails);
// Makes the entry visible in the strip (nothing for an entry past the end). The target
// series and animation frames dialogs share it.
void ScrollTargetSeriesStrip(SeriesWorkingList* list, SInt16 entry);
// Moves the selection to the entry (within the list) and scrolls the strip to it.
void SelectSeriesEntry(SeriesWorkingList* list, SInt16 entry);
// A copy of the selected entry's state at the end of the list, selected; false at 50 entries.
Boolean AddSeriesStateCopy(SeriesWorkingList* list);
// Deletes the selected entry (its state goes on with its first pending copy, if any), in
// both dialogs;
// false when it is the only one.
Boolean DeleteTargetSeriesEntry(SeriesWorkingList* list);
// Rebuilds the target's series in the list's order: pending copies are made, states the
// list no longer holds are disposed of, the selected state stands in the document. The
// series kind goes to the record and every state; a new series of kind 3 gets a free
// group. The target becomes the object now in the list. memFullErr (nothing changed) when
// the record or a copy cannot be made.
OSErr CommitSeriesWorkingList(SeriesWorkingList* list, unsigned seriesKind);
// Releases the thumbnails; the list is empty afterwards.
void DisposeSeriesWorkingList(SeriesWorkingList* list);
