// The plain functions through which the rest of the program reaches the Cocoa layer.
// Before the layer has started each does nothing and answers 0, false or nil.
#pragma once

#include "foundation/UpwardCall.h"
#include "foundation/geometry/FixedTypes.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/BezierPath.h"
#include "platform/cf/NSValues.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

#include <optional>
#include <string>
#include <string_view>

// Whether the 3D visualizer is shown; false while there is no visualizer (the panels'
// layer answers through lv::visualizer_visibility).
Boolean GetVisualizerVisibility();
// Shows the visualizer after the current event (an opened document asks for it); nothing
// while there is no visualizer.
void ShowVisualizerIfNeeded();

// The floaters' toggles from the menus and the toolbar: a visible floater is hidden
// unless `keepShown`; a hidden one is shown and brought to the front.
void ToggleCocoaMediaBrowser(Boolean keepShown);
// Hides the popup windows and picks the glyph variant of the shape tool first.
void ToggleCocoaGlyphBrowser(const Rect* buttonBounds, Boolean keepShown);
// Hides the popup windows first.
void ToggleCocoaStyleBrowser(const Rect* buttonBounds, Boolean keepShown);
void ToggleCocoaVisualizer(Boolean keepShown);
void ToggleCocoaTextAttributesPanel(Boolean keepShown);
void ToggleCocoaPanelAttributesPanel(Boolean keepShown);

// Drawing and measuring text objects.
SInt32 DrawObjectCocoaText(ObjectRecHandle text, CGrafPtr port, CGContextRef context, Boolean rebuild, Boolean offscreen);
void ForceCocoaTextUpdate();
SInt32 InitializeTextDrawingSystem();
Boolean ChangeTextDrawingContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region);
// Makes the object the drawing system's target with its panel's shape (or a rectangle of
// its editing width) as the container, and loads its text when `load` is set. True when the
// container took the shape; false without a text, for a panel that is no panel object, or
// for a shape that holds no text. `map` is kept for the callers: regions are always
// brought to document points, the drawing scales to the zoom.
SInt32 SyncDrawingContainerToObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean map, Boolean load);

// Conversions of float rectangles.
// Halves round away from zero: top = y, left = x, bottom = y + height, right = x + width.
Rect* NSRectToRoundedQDRect(Rect* out, float x, float y, float width, float height);
MyFixedRect* NSRectToFixedRect(MyFixedRect* out, float x, float y, float width, float height);
// Fixed(y), Fixed(x), Fixed(height), Fixed(width) in the rect's four fields.
MyFixedRect* NSRectToFixedValues(MyFixedRect* out, float x, float y, float width, float height);
MyFixedPoint* NSPointToFixedPoint(MyFixedPoint* out, float x, float y);
Boolean HostIsLittleEndian();

// Screen updates suspended by nested calls: every suspension is counted, and an
// enable with none outstanding leaves the count at 0.
extern SInt32 gCocoaScreenUpdateNesting;
void DisableAllScreenUpdates();
void EnableAllScreenUpdates();
// True when no visible document window has an update pending.
Boolean AllDocumentWindowsUpdated();
// At the caret blink, when nothing waits to be drawn: lays out the front document window's
// views when another document is current, and ends one suspension left open (logged).
void FlushPendingWindowUpdates();

// The glyph-tool presets: the current preset's font (at 100 points) with its glyph stored
// in `glyph`; selecting a preset by index.
std::optional<NSFont> GetGlyphPresetFont(UInt16* glyph);
void SelectGlyphToolPresetByIndex(SInt32 index);
// While set, the visualizer's composition sources report no new frame.
extern UInt8 gCompositionRenderingSuspended;
void SuspendCompositionRendering();
void ResumeCompositionRendering();
// Which element the colour panel edits.
extern UInt32 gColorPanelTarget;

// Messages passed on to the controller.
SInt32 ChangeCocoaText(std::u16string_view text);
void ApplyPendingFontSizeChange(SInt32 size);
void RemoveTextColorAttributes();

// Conversions and small services.
// The ATS font of the font's PostScript name; 0 when none has it.
UInt32 GetATSFontForNSFont(const NSFont& font);
// A device RGB Quartz colour of the four components; the caller releases it.
CGColorRef CreateCGColorFromNSColor(const NSColor& color);
// The characters of RTF data; empty for data that does not read as RTF.
std::u16string PlainStringFromRTF(std::string_view rtf);
// Fills the path into the Quartz context (y up), the current context restored afterwards.
void FillPathInQuartzContext(CGContextRef context, const NSBezierPath& path);
void LogDebugLocation(SInt32 location);

namespace lv {
extern UpwardCall<Boolean()> visualizer_visibility;
extern UpwardCall<void()> show_visualizer_if_needed;
}
