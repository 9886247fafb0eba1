// The visualizer window's Commands menu and label pictures: what the controller does
// when a command or a label's picture row is chosen.
#include "visualizer/ZQVisualizer.h"

#include "visualizer/CompositionParameters.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/WindowControlBlock.h"
#include "platform/media/ImageIO.h"
#include "platform/quartz/CGColor.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Sound.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/VisualizerLabels.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pictures larger than a texture can hold are drawn down to fit (4096 on the longer
// side) before the label takes them.
constexpr std::size_t kMaxLabelPicture = 4096;

CGImageRef fit_label_picture(CGImageRef image)
{
    const std::size_t w = CGImageGetWidth(image), h = CGImageGetHeight(image);
    if (w <= kMaxLabelPicture && h <= kMaxLabelPicture) {
        CGImageRetain(image);
        return image;
    }
    const double s = double(kMaxLabelPicture) / double(std::max(w, h));
    const std::size_t fw = std::max<std::size_t>(1, std::size_t(double(w) * s)), fh = std::max<std::size_t>(1, std::size_t(double(h) * s));
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, fw, fh, 8, fw * 4, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    if (!c)
        return nullptr;
    CGContextDrawImage(c, CGRectMake(0, 0, CGFloat(fw), CGFloat(fh)), image);
    CGImageRef fitted = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return fitted;
}

// The picture in a file the user chose (PNG, JPEG, TIFF or Photoshop); null when it
// cannot be read.
CGImageRef read_label_picture(const std::string& path)
{
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
        CFIndex(path.size()), false);
    if (!url)
        return nullptr;
    CGImageSourceRef source = CGImageSourceCreateWithURL(url, nullptr);
    CFRelease(url);
    if (!source)
        return nullptr;
    CGImageRef image = CGImageSourceGetCount(source) > 0 ? CGImageSourceCreateImageAtIndex(source, 0, nullptr) : nullptr;
    CGImageSourceRelease(source);
    if (!image)
        return nullptr;
    CGImageRef fitted = fit_label_picture(image);
    CGImageRelease(image);
    return fitted;
}

// Runs the open dialog; the chosen file's path, or "" when cancelled.
std::string choose_picture_file()
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return {};
    options.windowTitle = CFSTR("Choose a Label Picture");
    NavDialogRef dialog = nullptr;
    if (NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog) != noErr)
        return {};
    std::string path;
    NavReplyRecord reply;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        if (reply.validRecord) {
            const std::vector<std::string> files = lv::file_list_paths(reply.selection);
            if (!files.empty())
                path = files.front();
        }
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    return path;
}

}

void ZQVisualizer::commandChosen(int item)
{
    int count = 0;
    const VisualizerCommandItem* items = VisualizerCommandItems(&count);
    // The popup stays titled "Commands" whichever item was chosen.
    if (m_commands)
        SetControlTitleWithCFString(m_commands, CFSTR("Commands"));
    if (item < 1 || item > count)
        return;
    if (items[item - 1].command == VisualizerCommand::shaderDemonstration
        || items[item - 1].command == VisualizerCommand::package) {
        showDemonstration(items[item - 1].demonstration);
        return;
    }
    performCommand(items[item - 1].command);
}

// A shader demonstration (or, for −1, the package) in the view; the menu marks it.
void ZQVisualizer::showDemonstration(int index)
{
    if (!m_view)
        return;
    m_view->setDemonstration(index);
    show_command_marks();
    redraw();
}

void ZQVisualizer::performCommand(VisualizerCommand command)
{
    VisualizerControls& c = m_controls;
    switch (command) {
    case VisualizerCommand::spinRight: ToggleVisualizerSpin(&c, 1); break;
    case VisualizerCommand::spinLeft: ToggleVisualizerSpin(&c, -1); break;
    case VisualizerCommand::stationary: SetVisualizerStationary(&c); break;
    case VisualizerCommand::wireframe: ToggleVisualizerWireframe(&c); break;
    case VisualizerCommand::factoryDefaults:
    case VisualizerCommand::clearGlass:
    case VisualizerCommand::glossyMetal:
    case VisualizerCommand::plastic: (void)ApplyVisualizerSurfacePreset(&c, command); break;
    case VisualizerCommand::orbit: SetupVisualizerForOrbit(&c, !VisualizerOrbitState().inOrbit); break;
    case VisualizerCommand::snapshotWithoutBackground:
    case VisualizerCommand::snapshotWithBackground:
        // The choice stays for later snapshots.
        c.backdropInSnapshots = command == VisualizerCommand::snapshotWithBackground;
        syncCurrentExhibitWithUI();
        snapshotCommand();
        break;
    case VisualizerCommand::snapshot: snapshotCommand(); break;
    case VisualizerCommand::exportLabelImages: exportLabelImagesCommand(); break;
    case VisualizerCommand::compositionParameters:
        ShowCompositionParametersPanel();
        return;
    case VisualizerCommand::package:
    case VisualizerCommand::shaderDemonstration:
    case VisualizerCommand::separator: return;
    }
    syncCurrentExhibitWithUI();
    showControls();
    redraw();
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

void ZQVisualizer::chooseLabelImage(int label, int row)
{
    if (label < 0 || label >= kVisualizerLabelCount)
        return;
    const std::size_t k = std::size_t(label);
    setSomeMediaSourceHasBeenChanged();
    if (row == kLabelImageNone) {
        SetVisualizerLabelImage(label, nullptr);
        m_controls.labelVisible[k] = false;
    } else if (CGImageRef stock = CreateVisualizerStockLabelImage(label, row)) {
        CGImageRelease(stock);
        show_stock_label(label);
    } else if (row == kLabelImageOwnPicture) {
        // No frames are drawn behind the dialog.
        stop_timer();
        const std::string path = choose_picture_file();
        if (!path.empty()) {
            if (CGImageRef picture = read_label_picture(path)) {
                SetVisualizerLabelImage(label, picture);
                CGImageRelease(picture);
            } else {
                SysBeep(1); // not a picture we read: the label keeps what it showed
            }
        }
        if (isShown())
            start_timer();
    }
    // The camera, movie and composition rows are fed by the label's media; the label is
    // switched on for them as for the pictures.
    if (row != kLabelImageNone)
        m_controls.labelVisible[k] = true;
    // A label new to the package starts at full strength.
    if (row != kLabelImageNone && m_controls.labelOpacity[k] == 0)
        m_controls.labelOpacity[k] = 100;
    if (gCurDocControlBlock)
        setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

void ZQVisualizer::exportLabelImagesCommand()
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return;
    options.windowTitle = CFSTR("Export Label Artwork");
    options.saveFileName = CFSTR("Label Artwork.pdf");
    NavDialogRef dialog = nullptr;
    if (NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("PDF "), FOUR_CHAR_CODE("ZQLR"), nullptr, nullptr, &dialog) != noErr)
        return;
    stop_timer();
    NavReplyRecord reply;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        if (reply.validRecord && reply.saveFileName) {
            const std::vector<std::string> folders = lv::file_list_paths(reply.selection);
            char name[1024] = {};
            (void)CFStringGetCString(reply.saveFileName, name, sizeof name, kCFStringEncodingUTF8);
            // Nothing to export (not a box or bag, or no label with a picture) or a failed
            // write: a beep, and any old file stays as it was.
            if (folders.empty() || !name[0]
                || ExportVisualizerLabelImages((folders.front() + "/" + name).c_str(), m_controls) != noErr)
                SysBeep(1);
        }
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    if (isShown())
        start_timer();
}
