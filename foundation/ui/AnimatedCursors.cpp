/*
 * Loads cursor animations from resources, steps them from an event-loop timer and switches to
 * single cursors by number. A start call locks the animation and its frames and installs a timer
 * whose task re-arms itself, so one AnimationTask in gAnimationTask stands for the running
 * animation until StopAnimatedCursor removes it. gAnimationPaused lets the timer run on without
 * changing the cursor. gShownCursorID remembers the last single cursor, so that a repeated request
 * costs nothing, and is reset to -1 wherever something else may have replaced that cursor.
 */
#include "foundation/ui/AnimatedCursors.h"

#include "foundation/ui/BusyCursor.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Events.h"

AnimationTask* gAnimationTask = nullptr;
UInt8 gAnimationPaused = 0;
// Milliseconds between steps; the timer task reads it again at each firing.
SInt32 gAnimationInterval = 0;
Handle gAnimatedCursor128;
Handle gAnimatedCursor129;
Handle gAnimatedCursor130;
SInt16 gShownCursorID = -1;
CCrsrHandle gShownColorCursor;

namespace {

AnimatedCursorRec* record(Handle animation) { return reinterpret_cast<AnimatedCursorRec*>(*animation); }

Handle frame_handle(Handle animation, int i) { return Handle::from_ref(record(animation)->frames[i]); }

// Calls fn on the frames that were found. The record is dereferenced anew on each turn, and null
// entries of missing cursors are skipped.
template<typename Fn>
void each_frame(Handle animation, Fn fn)
{
    if (!animation)
        return;
    for (int i = 0; i < record(animation)->frameCount; ++i) {
        if (Handle f = frame_handle(animation, i))
            fn(f);
    }
}

}

// Detaching makes the caller the owner, who must dispose of the handle. A missing resource gives
// null.
Handle GetDetachedResource(ResType type, SInt16 id)
{
    Handle h = GetResource(type, id);
    if (h)
        DetachResource(h);
    return h;
}

Handle LoadAnimatedCursor(SInt16 id)
{
    lv::install_cursor_flippers();
    Handle h = GetResource(FOUR_CHAR_CODE("acur"), id);
    if (!h)
        return Handle();
    DetachResource(h);
    HNoPurge(h);
    Size size = GetHandleSize(h);
    // The counts take 4 bytes and each frame 4 more, so 3 frames need at least 16 bytes. The size
    // is tested for 4 first, since frameCount can't be read from less.
    if (size < 4 || size < Size(4 + 4 * record(h)->frameCount)) {
        DisposeHandle(h);
        return Handle();
    }
    record(h)->frameCounter = 0;
    // GetResource may move unlocked blocks, so the record stays locked while its entries are
    // rewritten.
    HLock(h);
    for (int i = 0; i < record(h)->frameCount; ++i) {
        // Each frame's four bytes hold its 'CURS' number, then its handle.
        SInt16 cursorID = SInt16(record(h)->frames[i] & 0xFFFF);
        Handle c = GetResource(FOUR_CHAR_CODE("CURS"), cursorID);
        if (c) {
            // Once detached, a cursor is no longer found by GetResource, so two frames with the
            // same number get separate handles and DisposeAnimation can dispose of both.
            DetachResource(c);
            HNoPurge(c);
        }
        record(h)->frames[i] = c.ref();
    }
    HUnlock(h);
    return h;
}

void LoadAnimatedCursors()
{
    gAnimatedCursor129 = LoadAnimatedCursor(129);
    gAnimatedCursor128 = LoadAnimatedCursor(128);
    gAnimatedCursor130 = LoadAnimatedCursor(130);
    gShownCursorID = -1;
    gShownColorCursor = CCrsrHandle();
}

void LockAnimation(Handle animation)
{
    if (!animation)
        return;
    HLockHi(animation);
    each_frame(animation, [](Handle f) { HLockHi(f); });
}

void UnlockAnimation(Handle animation)
{
    if (!animation)
        return;
    each_frame(animation, [](Handle f) { HUnlock(f); });
    HUnlock(animation);
}

void StepAnimatedCursor(Handle animation)
{
    if (!animation || record(animation)->frameCount == 0)
        return;
    AnimatedCursorRec* r = record(animation);
    // Wraps to the first frame: with 4 frames, counter 3 gives (3 + 1) % 4 = 0. A single frame
    // gives 0 again, so no cursor is set.
    UInt16 next = UInt16((r->frameCounter + 1) % r->frameCount);
    bool changed = next != r->frameCounter;
    r->frameCounter = next;
    if (changed) {
        if (Handle f = frame_handle(animation, next))
            SetCursor(reinterpret_cast<const Cursor*>(*f));
    }
}

void AnimatedCursorTask(EventLoopTimerRef timer, void* data)
{
    auto* task = static_cast<AnimationTask*>(data);
    if (gBusyCursorActive)
        SpinBusyCursor();
    else if (task->animation && !gAnimationPaused)
        StepAnimatedCursor(task->animation);
    // The timer was installed with interval 0 and fires once, so the task must set the next firing
    // itself.
    SetEventLoopTimerNextFireTime(timer, gAnimationInterval * kEventDurationMillisecond);
}

// Overwrites gAnimationTask, so a running animation must be stopped first, as start_loaded does.
void StartAnimatedCursor(SInt32 intervalMs, Handle animation)
{
    if (!animation)
        return;
    LockAnimation(animation);
    gAnimationInterval = intervalMs;
    gAnimationTask = new AnimationTask { nullptr, animation };
    InstallEventLoopTimer(GetMainEventLoop(), intervalMs * kEventDurationMillisecond, 0, AnimatedCursorTask,
        gAnimationTask, &gAnimationTask->timer);
    gAnimationPaused = 0;
}

void StopAnimatedCursor()
{
    if (!gAnimationTask)
        return;
    // The timer goes before its task is deleted, because its callback receives the task pointer.
    RemoveEventLoopTimer(gAnimationTask->timer);
    Handle animation = gAnimationTask->animation;
    delete gAnimationTask;
    gAnimationTask = nullptr;
    UnlockAnimation(animation);
    gShownCursorID = -1;
    InitCursor();
}

namespace {
void start_loaded(Handle animation, SInt32 intervalMs)
{
    StopAnimatedCursor();
    if (animation && !gAnimationTask)
        StartAnimatedCursor(intervalMs, animation);
}
}

void StartQuickCyclingCursor() { start_loaded(gAnimatedCursor130, 4); }
void StartCyclingCursor() { start_loaded(gAnimatedCursor128, 1); }
void StartSwingingCursor() { start_loaded(gAnimatedCursor129, 8); }

void SetCursorByID(SInt16 id)
{
    if (id == gShownCursorID || IsAnimationShowing())
        return;
    gShownCursorID = id;
    CCrsrHandle colour;
    // Zero and below are theme cursors with the sign turned: -4 sets theme cursor 4. Above 127 a
    // colour cursor is tried first, then the black-and-white one.
    if (id <= 0) {
        SetThemeCursor(ThemeCursor(-id));
    } else {
        if (id > 127) {
            colour = GetCCursor(id);
            if (colour)
                SetCCursor(colour);
        }
        if (!colour) {
            if (CursHandle h = GetCursor(id)) {
                SInt8 state = HGetState(h);
                HLockHi(h);
                SetCursor(*h);
                HSetState(h, state);
            }
        }
    }
    // The previous colour cursor is released only after its successor has been set.
    if (gShownColorCursor)
        DisposeCCursor(gShownColorCursor);
    gShownColorCursor = colour;
}

void ShowCursorPausingAnimation(SInt16 id)
{
    // Pausing must come first, since SetCursorByID returns at once while an animation is showing.
    if (IsAnimationShowing()) {
        gAnimationPaused = 1;
        gShownCursorID = -1;
    }
    SetCursorByID(id);
}

Boolean IsAnimationRunning() { return gAnimationTask != nullptr; }
Boolean IsAnimationShowing() { return gAnimationTask != nullptr && !gAnimationPaused; }
void ResumeAnimation() { gAnimationPaused = 0; }
void ForgetShownCursor() { gShownCursorID = -1; }

void DisposeAnimation(Handle animation)
{
    if (!animation)
        return;
    // The frame handles are stored in the record, so they go before it. The animation must not be
    // running.
    each_frame(animation, [](Handle f) { DisposeHandle(f); });
    DisposeHandle(animation);
}

void DisposeAnimatedCursors()
{
    DisposeAnimation(gAnimatedCursor128);
    DisposeAnimation(gAnimatedCursor129);
    DisposeAnimation(gAnimatedCursor130);
    gAnimatedCursor128 = gAnimatedCursor129 = gAnimatedCursor130 = Handle();
}

UInt16 CurrentModifiersWithButton()
{
    UInt16 mods = UInt16(GetCurrentKeyModifiers());
    // btnState is set while the button is up, as in an event record's modifiers.
    if (!Button())
        mods |= btnState;
    return mods;
}
