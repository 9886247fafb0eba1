// Questions over the current document's selection that decide whether the object and
// path commands may run: the menu enabling asks them, the commands ask again before they
// act. "Path-capable" kinds are texts, panels and group markers (7-10, 18, 19); a text
// set in pure type inside a container and a grouped container panel never take part.
#pragma once

#include "platform/core/MacTypes.h"

// The most objects one path operation takes.
constexpr SInt32 kMaxPathOperationObjects = 32;

// At least two selected, live objects, all path-capable and none excluded.
Boolean CanCombineSelectedPaths();
// 1 to 32 selected objects, all path-capable and none excluded; with more, and when
// asked, alert 477 says so.
Boolean CanApplyPathOperationToSelection(Boolean showAlert);
Boolean CanRunPathOperation(Boolean showAlert);
// At least one selected object, all path-capable (a group's markers count as such).
Boolean SelectionHasOnlyPathKinds();
// At least one selected object, and a selected text or panel without a custom path that
// is not excluded.
Boolean CanCreatePathFromSelection();
// One object selected, and it is an ungrouped plain text outside a container.
Boolean IsSinglePlainTextSelected();
// One object selected, and the first selected styled object met is not in a group.
Boolean IsSingleUngroupedStyledSelection();
Boolean HasSelection();
