/*
 * Turns float rectangles, colours and RTF into QuickDraw, Fixed, Quartz and plain-string forms,
 * and forwards text and font requests to the shared controller when there is one. Screen-update
 * suspension is the shared state here: the disable and enable functions move one nesting count in
 * step with the system calls. The flush routine reads that count, but only once the document
 * windows have nothing pending, and then releases one suspension left open.
 */
#include "cocoa/text/PlainFunctionBridge.h"

#include "cocoa/text/ZQController.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/RTFCodec.h"
#include "platform/cf/NSLog.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/MacWindows.h"
#include "model/CurrentObject.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <cmath>
#include <cstring>

// Position and size are rounded separately, so a rectangle keeps its size wherever it lies. With x
// 10.4 and width 5.4, left is 10 and right is 10 + 5 = 15, although 15.8 alone would round to 16.
Rect* NSRectToRoundedQDRect(Rect* out, float x, float y, float width, float height)
{
    auto r = [](float v) { return SInt16(std::lround(v)); };
    out->top = r(y);
    out->left = r(x);
    out->bottom = SInt16(r(y) + r(height));
    out->right = SInt16(r(x) + r(width));
    return out;
}

// The far edges are added in double before conversion, so a large float origin does not swallow
// the fraction of a small size.
MyFixedRect* NSRectToFixedRect(MyFixedRect* out, float x, float y, float width, float height)
{
    out->top = X2Fix(y);
    out->left = X2Fix(x);
    out->bottom = X2Fix(double(y) + height);
    out->right = X2Fix(double(x) + width);
    return out;
}

// Here bottom and right carry the height and width, not edges; the result must not be used as an
// ordinary rectangle.
MyFixedRect* NSRectToFixedValues(MyFixedRect* out, float x, float y, float width, float height)
{
    out->top = X2Fix(y);
    out->left = X2Fix(x);
    out->bottom = X2Fix(height);
    out->right = X2Fix(width);
    return out;
}

MyFixedPoint* NSPointToFixedPoint(MyFixedPoint* out, float x, float y)
{
    out->v = X2Fix(y);
    out->h = X2Fix(x);
    return out;
}

// Looks at the lowest-addressed byte of the integer 1, which is 1 only when the least significant
// byte is stored first.
Boolean HostIsLittleEndian()
{
    const UInt32 one = 1;
    UInt8 first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

SInt32 gCocoaScreenUpdateNesting = 0;
UInt8 gCompositionRenderingSuspended = 0;
UInt32 gColorPanelTarget = 0;

// The Cocoa layer draws into the program's own windows, so suspending the Carbon updates
// suspends them all.
void DisableAllScreenUpdates()
{
    ++gCocoaScreenUpdateNesting;
    DisableScreenUpdates();
}

// The count decides: an enable without a matching disable resumes nothing, and is logged
// so the unbalanced caller is found.
void EnableAllScreenUpdates()
{
    if (gCocoaScreenUpdateNesting <= 0) {
        NSLog(CFSTR("screen updates enabled with none suspended; the count stays at 0"));
        return;
    }
    --gCocoaScreenUpdateNesting;
    EnableScreenUpdates();
}

// Walks the visible document windows from the front and stops at the first with an update pending;
// with no such window the answer is true.
Boolean AllDocumentWindowsUpdated()
{
    for (WindowRef w = GetFrontWindowOfClass(kDocumentWindowClass, true); w;
         w = GetNextWindowOfClass(w, kDocumentWindowClass, true))
        if (IsWindowUpdatePending(w))
            return false;
    return true;
}

void FlushPendingWindowUpdates()
{
    if (!AllDocumentWindowsUpdated() || !gCurDocControlBlock)
        return;
    // The front window is laid out here only when it is not the current document's own and its
    // control block says it is a document.
    WindowRef front = GetFrontWindowOfClass(kDocumentWindowClass, true);
    if (front && front != lv::window_from_reference(gCurDocControlBlock->wWindow.ref))
        if (WindowControlBlock* block = FindWindowControlBlock(front); block && block->wWindowKind == kDocumentWindowKind)
            LayoutDocumentWindowViews(block, false);
    if (gCocoaScreenUpdateNesting > 0) {
        // A suspension still open while nothing waits to be drawn was never ended: it is
        // ended here so the screen does not stay frozen, and logged so the unbalanced
        // caller is found.
        NSLog(CFSTR("screen updates left suspended (%d); one suspension ended"), int(gCocoaScreenUpdateNesting));
        // Ends a single level per call: a count of 3 becomes 2, and two further calls are needed
        // before updates are fully resumed.
        EnableAllScreenUpdates();
    }
}

lv::UpwardCall<Boolean()> lv::visualizer_visibility;
lv::UpwardCall<void()> lv::show_visualizer_if_needed;

void ShowVisualizerIfNeeded() { lv::show_visualizer_if_needed(); }

Boolean GetVisualizerVisibility() { return lv::visualizer_visibility(); }

// A flag and not a count, so one resume cancels any number of suspends.
void SuspendCompositionRendering() { gCompositionRenderingSuspended = 1; }
void ResumeCompositionRendering() { gCompositionRenderingSuspended = 0; }

SInt32 ChangeCocoaText(std::u16string_view text)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->changeText(text);
    return 0;
}

void ApplyPendingFontSizeChange(SInt32 size)
{
    if (ZQController* c = ZQController::sharedZQController())
        c->handleZQDocChangeFontSizeIfAppropriate(size);
}

void RemoveTextColorAttributes()
{
    if (ZQController* c = ZQController::sharedZQController())
        c->removeTextColorAttributes();
}

UInt32 GetATSFontForNSFont(const NSFont& font) { return ZQLayoutManager::nsFontToATSFont(font); }

// The Quartz colour retains its colour space, so the local reference is released here while the
// colour itself passes to the caller.
CGColorRef CreateCGColorFromNSColor(const NSColor& color)
{
    const CGFloat components[4] = { color.red, color.green, color.blue, color.alpha };
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGColorRef c = CGColorCreate(rgb, components);
    CGColorSpaceRelease(rgb);
    return c;
}

// Unreadable data and RTF without characters both give an empty string, so the caller cannot tell
// them apart.
std::u16string PlainStringFromRTF(std::string_view rtf)
{
    const std::optional<NSAttributedString> text = lv::attributed_string_from_rtf(rtf);
    return text ? std::u16string(text->string()) : std::u16string();
}

void FillPathInQuartzContext(CGContextRef context, const NSBezierPath& path)
{
    if (!context)
        return;
    CurrentGraphicsContext current(NSGraphicsContext::graphicsContextWithGraphicsPort(context, false));
    path.fill();
}

void LogDebugLocation(SInt32 location) { NSLog(CFSTR("Debug Location = %d"), int(location)); }
