// The surface colours of the model and of the orbiting model: a well of each in the
// surroundings' pane. A click makes the shared colour panel edit that well; a colour the
// user picks there reaches the model only while the panel still edits the visualizer (the
// workshop or the text editor may have taken it over since).
#include "visualizer/ZQVisualizer.h"

#include "cocoa/ColorPanelBridge.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPanel.h"
#include "platform/toolbox/HIView.h"

#include <cstdint>

namespace {

OSStatus well_event(EventHandlerCallRef, EventRef event, void* data)
{
    const int well = int(reinterpret_cast<std::intptr_t>(data));
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    if (GetEventKind(event) != kEventControlDraw) {
        v->chooseColourWell(well);
        return noErr;
    }
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect frame {};
    (void)HIViewGetBounds(v->colourWellControl(well), &frame); // a view always has bounds
    const CGRect bounds = CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    const RGBColor c = v->colourOfWell(well);
    CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0);
    CGContextFillRect(context, bounds);
    // The well the panel edits has the heavier frame.
    const bool active = v->activeColourWell() == well;
    const CGFloat edge = active ? 0.0 : 0.45;
    CGContextSetRGBStrokeColor(context, edge, edge, edge, 1.0);
    CGContextStrokeRectWithWidth(context, CGRectInset(bounds, active ? 1.0 : 0.5, active ? 1.0 : 0.5), active ? 2.0 : 1.0);
    return noErr;
}

}

void ZQVisualizer::make_colour_wells(SInt16 top, SInt16 left)
{
    static const char* const kTitles[kColourWellCount] = { "Model", "Orbiter" };
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick } };
    for (int i = 0; i < kColourWellCount; ++i) {
        const SInt16 x = SInt16(left + 112 * i);
        const Rect labelRect = { top, x, SInt16(top + 18), SInt16(x + 60) };
        ControlRef label = nullptr;
        CFStringRef text = CFStringCreateWithCString(nullptr, kTitles[i], kCFStringEncodingUTF8);
        (void)CreateStaticTextControl(m_window, &labelRect, text, nullptr, &label); // the well works without it
        if (text)
            CFRelease(text);
        const Rect wellRect = { top, SInt16(x + 62), SInt16(top + 20), SInt16(x + 102) };
        ControlRef well = nullptr;
        if (CreateUserPaneControl(m_window, &wellRect, 0, &well) != noErr || !well)
            continue;
        m_colourWells[std::size_t(i)] = well;
        // Without the handler the well is only a blank.
        (void)InstallControlEventHandler(well, NewEventHandlerUPP(well_event), 2, kEvents,
            reinterpret_cast<void*>(std::intptr_t(i)), nullptr);
    }
}

RGBColor ZQVisualizer::colourOfWell(int well) const
{
    return well == kOrbColourWell ? m_controls.orbColor : m_controls.modelColor;
}

ControlRef ZQVisualizer::colourWellControl(int well) const
{
    return well >= 0 && well < kColourWellCount ? m_colourWells[std::size_t(well)] : nullptr;
}

void ZQVisualizer::show_colour_wells()
{
    for (ControlRef well : m_colourWells)
        if (well)
            HIViewSetNeedsDisplay(well, true);
}

void ZQVisualizer::chooseColourWell(int well)
{
    if (well < 0 || well >= kColourWellCount)
        return;
    m_colourWell = well;
    show_colour_wells();
    SetColorPanelTarget(kColorPanelTargetVisualizer);
    NSColorPanel& panel = NSColorPanel::sharedColorPanel();
    panel.setChangeHandler([](const RGBColor& colour) { ZQVisualizer::sharedZQVisualizer()->colourWellChanged(colour); });
    panel.setShowsAlpha(false);
    panel.setColor(colourOfWell(well), 1.0f);
    panel.makeKeyAndOrderFront();
}

void ZQVisualizer::colourWellChanged(const RGBColor& colour)
{
    // The panel edits something else now (a style, the editor's text): not the model.
    if (GetColorPanelTarget() != kColorPanelTargetVisualizer || m_colourWell < 0)
        return;
    (m_colourWell == kOrbColourWell ? m_controls.orbColor : m_controls.modelColor) = colour;
    show_colour_wells();
    syncCurrentExhibitWithUI();
    redraw();
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}
