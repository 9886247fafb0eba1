/*
 * Plays the frames of a horizontal picture strip one after another in an overlay window centred on
 * a point, holding the caller until the last frame has had its time. The strip, the window and its
 * drawing context are obtained in turn, and a failure at one of them skips the playing but still
 * reaches the releases at the end.
 */
#include "tools/PoofAnimation.h"

#include "platform/core/Time.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/QuartzPrimitives.h"

namespace {
constexpr int kPoofFrames = 5;
// A tick is a sixtieth of a second, so five frames of four ticks last about a third of a second.
constexpr UInt32 kTicksPerPoofFrame = 4;
lv::PoofFrameHook s_frameHook = nullptr;
}

lv::PoofFrameHook lv::set_poof_frame_hook(PoofFrameHook hook)
{
    const PoofFrameHook previous = s_frameHook;
    s_frameHook = hook;
    return previous;
}

void PlayPoofAnimation(Point where)
{
    CGImageRef strip = CreateCGImageFromBundlePNG("ToolbarPoof.png");
    if (!strip)
        return;
    // Whole-number division drops a remainder: a strip 163 pixels wide gives frames of 32, and is
    // then drawn 160 wide.
    const SInt16 frameWidth = SInt16(CGImageGetWidth(strip) / kPoofFrames);
    const SInt16 frameHeight = SInt16(CGImageGetHeight(strip));
    WindowRef window = nullptr;
    CGContextRef context = nullptr;
    // The far edges are the near edge plus the full size, so an odd size loses no pixel: height 33
    // at v 100 runs from 84 to 117.
    const Rect bounds { SInt16(where.v - frameHeight / 2), SInt16(where.h - frameWidth / 2),
        SInt16(where.v - frameHeight / 2 + frameHeight), SInt16(where.h - frameWidth / 2 + frameWidth) };
    if (frameWidth > 0 && frameHeight > 0 && CreateNewWindow(kOverlayWindowClass, 0, &bounds, &window) == noErr
        && CreateCGContextForPort(GetWindowPort(window), &context) == noErr && context) {
        ShowWindow(window);
        const CGFloat w = frameWidth, h = frameHeight;
        for (int frame = 0; frame < kPoofFrames; ++frame) {
            // The whole strip is drawn moved left so that only this frame falls in the window.
            const CGRect at = CGRectMake(-frame * w, 0, w * kPoofFrames, h);
            // Without the clear, the frame before would show through the transparent parts of this
            // one.
            CGContextClearRect(context, at);
            CGContextDrawImage(context, at, strip);
            CGContextFlush(context);
            QDFlushPortBuffer(GetWindowPort(window), nullptr);
            if (s_frameHook)
                s_frameHook(window, frame);
            UInt32 ticks = 0;
            Delay(kTicksPerPoofFrame, &ticks);
        }
    }
    if (context)
        CGContextRelease(context);
    CGImageRelease(strip);
    if (window)
        DisposeWindow(window);
}
