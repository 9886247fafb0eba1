/*
 * Answers whether the current selection suits a path or text command, without changing any object.
 * Most tests count the selected objects first and then walk the object list, checking the kind of
 * each active one. The count matters because the shared walk answers true when nothing is
 * selected.
 */
#include "tools/state/SelectionPredicates.h"

#include "foundation/AlertRequests.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "model/WindowTable.h"

namespace {

constexpr SInt16 kTooManyPathObjectsAlert = 477;

// Tests object kinds only; whether the object is contained or grouped is left to `excluded`.
bool path_capable(unsigned kind) { return (kind >= 7 && kind <= 10) || kind == 18 || kind == 19; }

bool excluded(ObjectRecHandle h) { return IsContainedPureTypeText(h) || IsGroupedContainerPanel(h); }

// Calls fn on every selected object; false as soon as fn answers false.
template <typename Fn>
bool all_selected(Fn fn)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active() && !fn(h))
            return false;
    return true;
}

bool selection_is_path_capable()
{
    return all_selected([](ObjectRecHandle h) { return path_capable((*h)->type()) && !excluded(h); });
}

}

Boolean HasSelection() { return CountSelectedObjects() >= 1; }

Boolean CanCombineSelectedPaths()
{
    if (CountSelectedObjects() < 2)
        return false;
    // An object that is active but deleted passes here whatever its kind, whereas
    // selection_is_path_capable makes no such exception.
    return all_selected([](ObjectRecHandle h) { return (*h)->deleted() || (path_capable((*h)->type()) && !excluded(h)); });
}

Boolean CanApplyPathOperationToSelection(Boolean showAlert)
{
    // The limit is tested before the kinds, so too large a selection can raise the alert even if
    // its kinds would fail as well.
    const SInt32 count = CountSelectedObjects();
    if (count > kMaxPathOperationObjects) {
        if (showAlert)
            ShowAlertDelayed(kTooManyPathObjectsAlert, 0);
        return false;
    }
    return count >= 1 && selection_is_path_capable();
}

Boolean CanRunPathOperation(Boolean showAlert) { return CanApplyPathOperationToSelection(showAlert); }

Boolean SelectionHasOnlyPathKinds()
{
    return CountSelectedObjects() >= 1 && all_selected([](ObjectRecHandle h) { return path_capable((*h)->type()); });
}

Boolean CanCreatePathFromSelection()
{
    if (CountSelectedObjects() < 1)
        return false;
    // The double negation asks for at least one suitable object: the walk stops at the first of
    // kind 7 to 10 that has no custom path and is not excluded. Kinds 18 and 7 selected together
    // therefore pass if the second qualifies.
    return !all_selected([](ObjectRecHandle h) {
        const unsigned k = (*h)->type();
        return !(k >= 7 && k <= 10 && !HasCustomPath(h) && !excluded(h));
    });
}

Boolean IsSinglePlainTextSelected()
{
    if (CountSelectedObjects() != 1 || CountSelectedTextObjects() != 1)
        return false;
    ObjectRecHandle text = nullptr;
    if (!GetFirstSelectedPlainText(&text) || !text)
        return false;
    return !IsContainedPureTypeText(text) && (*text)->groupingLevel() == 0 && !(*text)->customPathHandle;
}

Boolean IsSingleUngroupedStyledSelection()
{
    if (CountSelectedObjects() != 1)
        return false;
    // The walk runs from the back-most object to the front.
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (!(*h)->active())
            continue;
        if ((*h)->groupingLevel() != 0)
            return false;
        const unsigned k = (*h)->type();
        // A selected object of another kind does not return at once; the walk goes on and ends in
        // false.
        if (k >= 7 && k <= 10)
            return true;
    }
    return false;
}
