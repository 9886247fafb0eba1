// Layout operation overrides: callbacks that move the glyphs of each laid-out line
// through direct access to the line's arrays (spacing that grows or shrinks along the
// line, a wave along the baseline, white space drawn with a glyph of its own), the
// operations that install them on a layout, and the release of a demonstration's layout
// state.
#pragma once

#include "platform/fonts/ATSUnicode.h"
#include "text/LayoutOverrideReset.h"

// The spacing unit of the justification overrides and the wave's fallback advance, in
// points; initially 12.
extern SInt16 gDirectAccessSpacing;

// What WhitespaceGlyphOverride draws in place of each white-space glyph: the glyph, its
// advance and the style setting it is drawn in. It reaches the override as the layout's
// reference constant (kATSULayoutRefConTag) and must outlive the layout's drawing.
struct WhitespaceGlyphReplacement {
    GlyphID glyph;
    Fixed advance;
    ATSUStyleSettingRef styleSetting;
};

// The callbacks, answering through `status`: handled (0) or continue with the default (1).
OSStatus SpacingGrowOverride(ATSULayoutOperationSelector operation, ATSULineRef line, URefCon refCon, void* param,
    ATSULayoutOperationCallbackStatus* status);
OSStatus SpacingShrinkOverride(ATSULayoutOperationSelector operation, ATSULineRef line, URefCon refCon, void* param,
    ATSULayoutOperationCallbackStatus* status);
OSStatus WaveLayoutOverride(ATSULayoutOperationSelector operation, ATSULineRef line, URefCon refCon, void* param,
    ATSULayoutOperationCallbackStatus* status);
OSStatus WhitespaceGlyphOverride(ATSULayoutOperationSelector operation, ATSULineRef line, URefCon refCon, void* param,
    ATSULayoutOperationCallbackStatus* status);

// Installing sets the layout's override (kATSULayoutOperationOverrideTag); the spacing
// overrides run when a line is justified, the other two after each line is laid out.
OSStatus InstallSpacingGrowOverride(ATSUTextLayout layout);
OSStatus InstallSpacingShrinkOverride(ATSUTextLayout layout);
// `replacement` (may be none: white space is then left alone) becomes the layout's
// reference constant.
OSStatus InstallWhitespaceOverride(ATSUTextLayout layout, const WhitespaceGlyphReplacement* replacement = nullptr);
OSStatus InstallWaveOverride(ATSUTextLayout layout);

// A demonstration's layout: its style, its layout and the layout's style settings.
struct DirectAccessState {
    Boolean inUse = false;
    ATSUStyle style = nullptr;
    ATSUTextLayout layout = nullptr;
    ATSUStyleSettingRef* styleSettings = nullptr;
};
extern DirectAccessState gDirectAccessState;

// When the state is in use: disposes of its style and layout and releases its style
// settings, then marks it free. The first failing status, else noErr.
OSStatus DisposeDirectAccessState();
