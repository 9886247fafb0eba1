// The visualizer window's panes and sources beside the view: the controls' panes and the
// render modes' list, each shown or collapsed from the controls button; the sources of
// the backdrop, reflection and orbiting surface chosen from their lists; and the mirror
// and freeze check boxes of every source.
#include "visualizer/ZQVisualizer.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/WindowTable.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Sound.h"
#include "visualizer/MediaAssignment.h"
#include "visualizer/MediaSource.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/VisualizerToolbar.h"

#include <cstdint>
#include <string>

namespace {

MediaSlot slot_of(VisualizerSurrounding which)
{
    switch (which) {
    case VisualizerSurrounding::backdropA: return MediaSlot::backdropA;
    case VisualizerSurrounding::backdropB: return MediaSlot::backdropB;
    case VisualizerSurrounding::reflection: return MediaSlot::reflection;
    case VisualizerSurrounding::orbSurface: return MediaSlot::orbSurface;
    }
    return MediaSlot::backdropA;
}

// The mirror check box of a surrounding, which follows what its new source allows.
bool* mirror_box(VisualizerControls& c, VisualizerSurrounding which)
{
    switch (which) {
    case VisualizerSurrounding::backdropA: return &c.backdropAMirror;
    case VisualizerSurrounding::backdropB: return &c.backdropBMirror;
    case VisualizerSurrounding::reflection: return &c.reflectionMirror;
    case VisualizerSurrounding::orbSurface: return &c.orbMirror;
    }
    return &c.backdropAMirror;
}

OSStatus mode_event(EventHandlerCallRef, EventRef, void* data)
{
    // The radio button's demonstration, + 1 (0 the package).
    const int index = int(reinterpret_cast<std::intptr_t>(data)) - 1;
    ZQVisualizer::sharedZQVisualizer()->showDemonstration(index);
    return noErr;
}

}

void ZQVisualizer::chooseSurrounding(VisualizerSurrounding which, int row)
{
    const VisualizerSourceChoice choice = VisualizerSurroundingChoice(which, row);
    std::unique_ptr<MediaSource> source = CreateVisualizerSurroundingSource(choice);
    if (!source) {
        // No such file here (the system's movie, a composition not installed) or no camera:
        // the slot keeps what it showed.
        SysBeep(1);
        return;
    }
    const MediaSlot slot = slot_of(which);
    VisualizerMedia& media = SharedVisualizerMedia();
    media.takeMediaSource(slot, std::move(source), &m_controls, false);
    // The slot's row is the list's, whatever kind of source the row turned out to be.
    ApplyVisualizerSurroundingChoice(&m_controls, which, row);
    MediaSource* s = media.source(slot);
    s->setUseZQDocSpecialCase(choice.documentArtwork);
    if (choice.canMirror >= 0)
        s->setCanMirror(choice.canMirror != 0);
    if (choice.mirror >= 0)
        s->setMirror(choice.mirror != 0);
    *mirror_box(m_controls, which) = s->mirror();
    (void)media.feed(VisualizerMedia::clock());
    // The document's own artwork as backdrop: the document counts as changed, so its
    // picture is made again for the backdrop.
    if (choice.documentArtwork && which == VisualizerSurrounding::backdropA && gCurDocControlBlock) {
        BumpDocumentChangeCount();
        if (m_view)
            m_view->setDocTextureNeedsRemaking();
    }
}

void ZQVisualizer::restore_surroundings()
{
    const VisualizerControls& c = m_controls;
    struct Shown {
        VisualizerSurrounding which;
        bool on;
        int row;
    };
    const Shown shown[] = { { VisualizerSurrounding::backdropA, !c.backdropUsesBaseColor, c.backdropARow },
        { VisualizerSurrounding::backdropB, !c.backdropUsesBaseColor, c.backdropBRow },
        { VisualizerSurrounding::reflection, c.reflectionVisible, c.reflectionImageRow },
        { VisualizerSurrounding::orbSurface, c.orbUsesMedia, c.orbitImageRow } };
    VisualizerMedia& media = SharedVisualizerMedia();
    for (const Shown& s : shown) {
        const VisualizerSourceChoice choice = VisualizerSurroundingChoice(s.which, s.row);
        // Only the pictures: the camera and movies start when chosen, and the artwork's
        // row is the document itself.
        if (!s.on || media.source(slot_of(s.which)) || choice.camera || choice.documentArtwork || !choice.name
            || std::string(choice.type) == "qtz")
            continue;
        if (std::unique_ptr<MediaSource> source = CreateVisualizerSurroundingSource(choice)) {
            media.takeMediaSource(slot_of(s.which), std::move(source), nullptr, false);
            if (choice.canMirror >= 0)
                media.source(slot_of(s.which))->setCanMirror(choice.canMirror != 0);
        }
    }
}

void ZQVisualizer::apply_source_flags()
{
    const VisualizerControls& c = m_controls;
    VisualizerMedia& media = SharedVisualizerMedia();
    auto apply = [&media](MediaSlot slot, bool mirror, bool freeze) {
        if (MediaSource* s = media.source(slot)) {
            s->setMirror(mirror);
            s->setFreezeFrame(freeze);
        }
    };
    apply(MediaSlot::backdropA, c.backdropAMirror, c.backdropAFreeze);
    apply(MediaSlot::backdropB, c.backdropBMirror, c.backdropBFreeze);
    apply(MediaSlot::reflection, c.reflectionMirror, c.reflectionFreeze);
    apply(MediaSlot::orbSurface, c.orbMirror, c.orbFreeze);
    for (std::size_t i = 0; i < 6; ++i)
        apply(MediaSlot(int(MediaSlot::label1) + int(i)), c.labelMirror[i], c.labelFreeze[i]);
}

void ZQVisualizer::show_stock_label(int label)
{
    if (label < 0 || label >= kVisualizerLabelCount)
        return;
    const std::size_t k = std::size_t(label);
    const int row = m_controls.labelImageRow[k];
    CGImageRef stock = CreateVisualizerStockLabelImage(label, row);
    if (!stock) {
        // The other rows' pictures come from media; no row, no picture.
        if (row == kLabelImageNone)
            SetVisualizerLabelImage(label, nullptr);
        return;
    }
    if (m_controls.labelMirror[k] && VisualizerLabelRowCanMirror(label, row))
        if (CGImageRef mirrored = CreateMirroredVisualizerLabelImage(stock)) {
            CGImageRelease(stock);
            stock = mirrored;
        }
    SetVisualizerLabelImage(label, stock);
    CGImageRelease(stock);
}

void ZQVisualizer::make_render_modes()
{
    m_modesLeft = kViewWidth + kVisualizerToolbarWidth + kSideWidth;
    const SInt16 left = m_modesLeft;
    ControlRef title = nullptr;
    const Rect titleRect = { 10, SInt16(left + 8), 28, SInt16(left + kModesWidth - 8) };
    if (CreateStaticTextControl(m_window, &titleRect, CFSTR("Render Modes"), nullptr, &title) == noErr && title)
        m_modesPane.push_back(title);
    int count = 0;
    const VisualizerCommandItem* items = VisualizerCommandItems(&count);
    SInt16 top = 34;
    static const EventTypeSpec kHit[] = { { kEventClassControl, kEventControlHit } };
    for (int i = 0; i < count; ++i) {
        const VisualizerCommand c = items[i].command;
        if (c != VisualizerCommand::package && c != VisualizerCommand::shaderDemonstration)
            continue;
        const Rect r = { top, SInt16(left + 8), SInt16(top + 20), SInt16(left + kModesWidth - 8) };
        top = SInt16(top + 22);
        CFStringRef text = CFStringCreateWithCString(nullptr, items[i].title, kCFStringEncodingUTF8);
        ControlRef radio = nullptr;
        (void)CreateRadioButtonControl(m_window, &r, text, 0, false, &radio);
        if (text)
            CFRelease(text);
        if (!radio)
            continue;
        SetControlReference(radio, items[i].demonstration);
        InstallControlEventHandler(radio, NewEventHandlerUPP(mode_event), 1, kHit,
            reinterpret_cast<void*>(std::intptr_t(items[i].demonstration + 1)), nullptr);
        m_modesPane.push_back(radio);
    }
}

void ZQVisualizer::show_render_modes()
{
    const int shown = m_view ? m_view->demonstration() : -1;
    for (std::size_t i = 1; i < m_modesPane.size(); ++i)
        SetControl32BitValue(m_modesPane[i], GetControlReference(m_modesPane[i]) == shown ? 1 : 0);
}

void ZQVisualizer::layout_panes()
{
    if (!m_window)
        return;
    for (ControlRef c : m_controlsPane)
        SetControlVisibility(c, m_controlsOpen, true);
    // The render modes stand right of whatever else shows.
    const SInt16 modesLeft = SInt16(kViewWidth + kVisualizerToolbarWidth + (m_controlsOpen ? kSideWidth : 0));
    for (ControlRef c : m_modesPane) {
        Rect r {};
        GetControlBounds(c, &r);
        MoveControl(c, SInt16(r.left - m_modesLeft + modesLeft), r.top);
        SetControlVisibility(c, m_exhibitsOpen, true);
    }
    m_modesLeft = modesLeft;
    const SInt16 width = SInt16(modesLeft + (m_exhibitsOpen ? kModesWidth : 0));
    const SInt16 height = SInt16(m_viewHeight + (m_controlsOpen ? kPanelHeight : 0));
    SizeWindow(m_window, width, height, true);
    show_command_marks();
}

void ZQVisualizer::toggleControlsViewOpen()
{
    m_controlsOpen = !m_controlsOpen;
    layout_panes();
}

void ZQVisualizer::toggleExhibitsViewOpen()
{
    m_exhibitsOpen = !m_exhibitsOpen;
    layout_panes();
}
