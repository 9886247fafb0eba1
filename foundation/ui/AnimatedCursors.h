// Animated cursors from 'acur' resources, stepped by an event-loop timer, and showing
// a cursor by resource number (theme, colour or black-and-white).
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"

// A loaded animation: frame count, frame counter, then each frame's detached 'CURS'
// handle (a 32-bit reference; null when the cursor was missing).
#pragma pack(push, 2)
struct AnimatedCursorRec {
    UInt16 frameCount;
    UInt16 frameCounter;
    UInt32 frames[1];
};
#pragma pack(pop)

struct AnimationTask {
    EventLoopTimerRef timer;
    Handle animation;
};

extern AnimationTask* gAnimationTask;
extern UInt8 gAnimationPaused;
extern SInt32 gAnimationInterval;
extern Handle gAnimatedCursor128;
extern Handle gAnimatedCursor129;
extern Handle gAnimatedCursor130;
extern SInt16 gShownCursorID;
extern CCrsrHandle gShownColorCursor;

void LoadAnimatedCursors();
Handle LoadAnimatedCursor(SInt16 id);
void StartAnimatedCursor(SInt32 intervalMs, Handle animation);
void StopAnimatedCursor();
void StartQuickCyclingCursor();  // animation 130 every 4 ms
void StartCyclingCursor();       // animation 128 every millisecond
void StartSwingingCursor();      // animation 129 every 8 ms
void AnimatedCursorTask(EventLoopTimerRef timer, void* task);
void StepAnimatedCursor(Handle animation);
void SetCursorByID(SInt16 id);
void ShowCursorPausingAnimation(SInt16 id);
Boolean IsAnimationRunning();
Boolean IsAnimationShowing();
void ResumeAnimation();
void ForgetShownCursor();
void LockAnimation(Handle animation);
void UnlockAnimation(Handle animation);
void DisposeAnimation(Handle animation);
void DisposeAnimatedCursors();
Handle GetDetachedResource(ResType type, SInt16 id);
UInt16 CurrentModifiersWithButton();
