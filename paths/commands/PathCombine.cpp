/*
 * Combines the selected objects' paths by union, intersection and subtraction and puts the result
 * back into one of the objects. Operands pass through one global node list: an object is loaded
 * there and added to the engine between the begin and end calls, and the result comes back in the
 * same list, from which store commits it. The active flag decides which objects take part, so
 * several commands switch it off for an object and restore it later. The tempFlag marks the
 * objects that were added as operands.
 */
#include "paths/commands/PathCombine.h"

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/Grouping.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "model/ShapeConversions.h"
#include "paths/PathEngineState.h"
#include "model/Undo.h"
#include "paths/BooleanEngine.h"
#include "paths/CurveDrawing.h"
#include "paths/PathEditing.h"
#include "paths/PathNodeList.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/window/ErrorAlerts.h"
#include "tools/state/ToolTypes.h"

#include <string>

namespace {

constexpr double kCombineEpsilon = 0.004;
constexpr SInt32 kNonZero = 0;

std::string s_message;

// What a two-operand step did: stored a result, found it empty, or the engine failed.
struct StepTally {
    int stored = 0;
    int empty = 0;
    int failed = 0;
};

void begin(SInt32 mode)
{
    BeginBooleanCombination(kCombineEpsilon, mode);
}

bool is_path_object(ObjectRecHandle o)
{
    return o && (*o)->active() && IsStyledKind((*o)->type()) && (*o)->customPathHandle;
}

// Loads X into the PathNodeList and adds it; an added object gets its tempFlag.
bool add_object(ObjectRecHandle o, SInt32 operand)
{
    if (!PrepareObjectDistortion(o) || AddBooleanOperand(operand, kNonZero, 0) < 0)
        return false;
    (*o)->set_tempFlag(1);
    return true;
}

// Stores a non-empty result into X; false when the result was empty or not stored.
bool store(ObjectRecHandle o, Boolean deleteOthers)
{
    if (FirstPathNode() < 0)
        return false;
    return CommitPathNodeListToObject(o, deleteOthers) != 0;
}

void say(const char* text)
{
    s_message = text;
    ShowLocalizedAlert(1, text);
}

// The common first steps: undo, groups, and a stored path for every selected styled
// object. Answers the front-most selected styled object.
ObjectRecHandle common_steps(bool recordUndo, bool dissolveGroups)
{
    // The snapshot comes first so that undo also brings back the groups dissolved below.
    if (recordUndo)
        PrepareUndo(kUndoSnapshot, 0, 0, 0);
    // Ungrouping can set free further groups that were nested, hence the loop until none is
    // selected.
    if (dissolveGroups)
        while (CountSelectedGroups() > 0)
            UngroupSelection();
    lv::rebuild_selected_object_paths(false);
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        if ((*o)->active() && IsStyledKind((*o)->type()))
            return o;
    return nullptr;
}

void make_first_selected_current()
{
    ObjectRecHandle selected;
    SetActiveObject(GetFirstSelectedObject(&selected) ? selected : gTopObjectHandle);
}

// One two-operand step: F and O in operand-set mode, the faces of `operandSet` stored
// into O. The tally says what happened.
void combine_pair(ObjectRecHandle front, ObjectRecHandle o, SInt32 operandSet, StepTally* tally)
{
    // The front object is operand 1 and o is operand 2. Set 3 keeps the faces inside both; set 2
    // keeps those inside o alone, which is o minus the front object.
    begin(kBooleanOperandSetMode);
    bool added = add_object(front, 1) && add_object(o, 2);
    if (added) {
        gBooleanEngine.mergeLikeFaces = 1;
        BuildBooleanResult(operandSet);
    }
    // The error is read before the combination is ended, so the verdict does not rest on what the
    // clean-up leaves behind.
    const bool engineFailed = !added || gPathGeometryError != 0;
    EndBooleanCombination();
    (*front)->set_tempFlag(0);
    (*o)->set_tempFlag(0);
    if (engineFailed) {
        ++tally->failed;
        return;
    }
    // An empty result leaves o with the path it had; it is neither cleared nor deleted.
    if (FirstPathNode() < 0) {
        ++tally->empty;
        return;
    }
    if (store(o, false))
        ++tally->stored;
    else
        ++tally->failed;
}

// Subtracts or intersects the front-most selected styled object with every selected path
// object behind it. The front object is deleted (when asked) only when some result was
// stored; otherwise it stays and the user is told why.
void front_against_others(SInt32 operandSet, bool deleteFront, bool recordUndo)
{
    if (!CanCombineSelectedPaths())
        return;
    ObjectRecHandle front = common_steps(recordUndo, false);
    if (!front)
        return;
    (*front)->set_active(0);
    // With the front object inactive, the search below passes over it and it is not combined with
    // itself.
    StepTally tally;
    ObjectRecHandle o;
    if (GetFirstSelectedPathObject(&o)) {
        for (; o; o = (*o)->NextObjectRecH)
            if (is_path_object(o))
                combine_pair(front, o, operandSet, &tally);
    }
    // Nothing stored means the front object was not used up, so it becomes selected again. With
    // set 2 and deleteFront off, empty results pass without a message, which keeps knock-out
    // quiet.
    if (tally.stored == 0) {
        (*front)->set_active(1);
        if (tally.failed)
            say("The paths could not be combined: the objects are unchanged.");
        else if (operandSet == 3)
            say("The objects do not overlap: nothing was intersected and the front object was kept.");
        else if (deleteFront)
            say("The front object covers the others completely: nothing was subtracted and it was kept.");
        return;
    }
    if (tally.failed)
        say("Some paths could not be combined: those objects are unchanged.");
    if (deleteFront)
        DeleteObject(front);
    make_first_selected_current();
}

// The union of the selected paths, left in the working node list. False when the engine
// failed; `added` says whether any selected path took part.
bool unite_selected_operands(SInt32* count, ObjectRecHandle* last, bool* added)
{
    begin(kBooleanUnionMode);
    *added = AddSelectedPathsAsOperands(count, last, kNonZero, 0);
    if (*added) {
        gBooleanEngine.mergeLikeFaces = 1;
        BuildBooleanResult(*count + 1);
    }
    const bool failed = gPathGeometryError != 0;
    EndBooleanCombination();
    return !failed;
}

} // namespace

Boolean AddSelectedPathsAsOperands(SInt32* count, ObjectRecHandle* last, SInt32 fillRule, SInt32 onePassPerContour)
{
    // Flags left from an earlier command would otherwise count as operands of this one.
    SetAllTempFlags(false);
    SInt32 n = 0;
    *last = nullptr;
    ObjectRecHandle o;
    if (GetFirstSelectedPathObject(&o)) {
        for (; o; o = (*o)->NextObjectRecH) {
            if (!is_path_object(o))
                continue;
            // The number n + 1 is used up only on success: if the second of three objects is
            // skipped, the third becomes operand 2.
            if (!PrepareObjectDistortion(o) || AddBooleanOperand(n + 1, fillRule, onePassPerContour) < 0) {
                gPathGeometryError = 0; // a skipped object does not make the others fail
                continue;
            }
            ++n;
            (*o)->set_tempFlag(1);
            *last = o;
        }
    }
    *count = n;
    return n > 0;
}

Boolean AddObjectAsOperand(ObjectRecHandle object, SInt32* counter, SInt32 fillRule, SInt32 onePassPerContour)
{
    const SInt32 saved = *counter;
    ++*counter;
    if (!PrepareObjectDistortion(object) || AddBooleanOperand(*counter, fillRule, onePassPerContour) < 0) {
        *counter = saved;
        return false;
    }
    (*object)->set_tempFlag(1);
    return true;
}

void UniteSelectedPaths(Boolean storeResult)
{
    common_steps(true, true);
    if (!CanApplyPathOperationToSelection(false))
        return;
    SInt32 count = 0;
    ObjectRecHandle last = nullptr;
    bool added = false;
    const bool failed = !unite_selected_operands(&count, &last, &added);
    // No operand and no error is not a failure: last is then null and the command ends without a
    // message.
    if (failed || (added && FirstPathNode() < 0)) {
        SetAllTempFlags(false);
        say("The paths could not be united: the objects are unchanged.");
        return;
    }
    // last is the rear-most operand, so the union takes that object's place in the stacking order.
    if (storeResult && last && !store(last, true))
        SetAllTempFlags(false);
}

void IntersectWithNextSelectedPath(ObjectRecHandle object)
{
    ObjectRecHandle next;
    if (!CanApplyPathOperationToSelection(false) || !is_path_object(object)
        || !GetNextSelectedPathObject(object, &next))
        return;
    StepTally tally;
    combine_pair(object, next, 3, &tally);
}

void IntersectSelectedPaths()
{
    if (!CanCombineSelectedPaths())
        return;
    common_steps(true, true);
    ObjectRecHandle o;
    if (GetFirstSelectedPathObject(&o)) {
        SaveSelectionInMarked();
        for (; o; o = (*o)->NextObjectRecH) {
            if (!is_path_object(o))
                continue;
            // Each step stores into the next object, which is then the front operand of the
            // following step. For A, B and C, the first stores A with B in B and the second stores
            // B with C in C, which carries the earlier intersection along.
            IntersectWithNextSelectedPath(o);
            (*o)->set_active(0);
        }
        RestoreSelectionFromMarked();
    }
    SaveSelectionInTempFlag();
    ObjectRecHandle back;
    if (GetLastSelectedPathObject(&back)) {
        (*back)->set_tempFlag(0);
        ObjectRecHandle other;
        // The search starts anew each time, because the object just deleted cannot be followed to
        // the next one.
        while (GetFirstTempFlaggedObject(&other))
            DeleteObject(other);
    } else {
        SetAllTempFlags(false);
    }
    make_first_selected_current();
}

void IntersectWithFrontPath()
{
    front_against_others(3, true, true);
}

void SubtractFrontPath(Boolean deleteFront)
{
    front_against_others(2, deleteFront, true);
}

void SubtractFrontFromUnion(Boolean storeResult, Boolean deleteFront)
{
    common_steps(true, true);
    ObjectRecHandle front = nullptr, back = nullptr;
    GetFirstSelectedPathObject(&front);
    GetLastSelectedPathObject(&back);
    if (!front)
        return;
    (*front)->set_active(0);
    // The front object stays switched off until the union is built, so neither this test nor the
    // union counts it.
    if (!CanApplyPathOperationToSelection(false)) {
        (*front)->set_active(1);
        return;
    }
    SInt32 count = 0;
    ObjectRecHandle last = nullptr;
    bool added = false;
    bool failed = !unite_selected_operands(&count, &last, &added);
    (*front)->set_active(1);
    if (!added || failed || FirstPathNode() < 0) {
        SetAllTempFlags(false);
        if (failed)
            say("The paths could not be combined: the objects are unchanged.");
        return;
    }
    begin(kBooleanOperandSetMode);
    // The union is still in the node list and must be added first, since add_object loads the
    // front object over it. With the union as operand 1, set 1 then gives the union minus the
    // front object.
    bool ok = AddBooleanOperand(1, kNonZero, 0) == 0 && add_object(front, 2);
    if (ok) {
        gBooleanEngine.mergeLikeFaces = 1;
        BuildBooleanResult(1);
    }
    failed = !ok || gPathGeometryError != 0;
    EndBooleanCombination();
    if (failed || FirstPathNode() < 0) {
        SetAllTempFlags(false);
        say(failed ? "The paths could not be combined: the objects are unchanged."
                   : "The front object covers the others completely: nothing was subtracted.");
        return;
    }
    if (!storeResult || !back) {
        SetAllTempFlags(false);
        return;
    }
    // Without its flag the front object is not among the operands used up by the stored result.
    if (!deleteFront)
        (*front)->set_tempFlag(0);
    if (!store(back, true))
        SetAllTempFlags(false);
}

void KnockOutFrontPaths()
{
    if (!CanCombineSelectedPaths())
        return;
    // One undo step for the whole knock-out, not one per inner subtraction.
    common_steps(true, false);
    ObjectRecHandle o;
    if (!GetFirstSelectedPathObject(&o))
        return;
    SaveSelectionInMarked();
    for (; o; o = (*o)->NextObjectRecH) {
        if (!is_path_object(o))
            continue;
        // Each round takes the front-most object that is still active. For A, B and C, the first
        // round subtracts A from B and C and the second subtracts B from C; switching each one off
        // afterwards moves the next to the front. No object is deleted in these rounds, so
        // following NextObjectRecH stays valid.
        front_against_others(2, false, false);
        (*o)->set_active(0);
    }
    RestoreSelectionFromMarked();
}

void OutlineFrontAndUnion(Boolean storeResult)
{
    common_steps(false, false);
    ObjectRecHandle front = nullptr, back = nullptr;
    GetFirstSelectedPathObject(&front);
    GetLastSelectedPathObject(&back);
    if (!front)
        return;
    (*front)->set_active(0);
    SInt32 count = 0;
    ObjectRecHandle last = nullptr;
    begin(kBooleanUnionMode);
    const bool added = AddSelectedPathsAsOperands(&count, &last, kNonZero, 0);
    if (added)
        BuildBooleanResult(count + 1);
    EndBooleanCombination();
    (*front)->set_active(1);
    if (!added || FirstPathNode() < 0)
        return;
    begin(kBooleanOperandSetMode);
    // Here the front object is operand 1 and the union operand 2, again with the union added
    // before the list is overwritten.
    if (AddBooleanOperand(2, kNonZero, 0) == 0 && add_object(front, 1))
        BuildBooleanBoundaryRuns();
    EndBooleanCombination();
    GrafPtr port;
    GetPort(&port);
    if (port) {
        Rect bounds;
        GetPortBounds(port, &bounds);
        EraseRect(&bounds);
        FramePathNodeList();
        DrawPathNodeMarkers();
    }
    if (storeResult && back && !store(back, true))
        SetAllTempFlags(false);
}

// The pointer is good until the next message or reset changes the string.
const char* lv::last_combine_message()
{
    return s_message.c_str();
}

void lv::reset_path_combine()
{
    s_message.clear();
}

namespace {

// Built during static initialisation, it ties the reset hook to the reset above, so callers of the
// hook need not know of it.
const lv::InstallUpwardCall g_install_reset_path_commands(lv::reset_path_commands, lv::reset_path_combine);

}
