#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/FontChooser_p.h"

#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QObject>

#include <memory>

namespace {

struct PanelState {
    EventTargetRef target = nullptr;
    std::string family;
    SInt16 size = 0;
    Style face = 0;
    bool shownWithoutHost = false;  // tests and runs without a display keep the state only
    bool worksWhenModal = true;     // the system panel's own answer; a program may say no
};
PanelState g_panel;
QFontDialog* g_dialog = nullptr;
bool g_updating = false;  // the program setting the panel is no choice of the user's

std::string family_name(FMFontFamily family)
{
    Str255 name {};
    if (FMGetFontFamilyName(family, name) != noErr)
        return {};
    return lv::pstring_to_std(name);
}

EventTargetRef choice_target()
{
    if (g_panel.target)
        return g_panel.target;
    if (WindowRef w = GetUserFocusWindow())
        return GetWindowEventTarget(w);
    return GetApplicationEventTarget();
}

void show_selection_in_dialog()
{
    if (!g_dialog || g_panel.family.empty())
        return;
    QFont font(lv::listed_font_family(g_panel.family, g_panel.face));
    if (g_panel.size > 0)
        font.setPointSize(g_panel.size);
    font.setBold(g_panel.face & bold);
    font.setItalic(g_panel.face & italic);
    g_updating = true;
    g_dialog->setCurrentFont(font);
    g_updating = false;
}

void send_closed()
{
    EventRef e = nullptr;
    if (CreateEvent(nullptr, kEventClassFont, kEventFontPanelClosed, GetCurrentEventTime(), 0, &e) != noErr)
        return;
    (void)SendEventToEventTarget(e, choice_target());  // a closing nobody listens to changes nothing
    ReleaseEvent(e);
}

QFontDialog* dialog()
{
    if (g_dialog || !lv::host_available())
        return g_dialog;
    g_dialog = new QFontDialog();
    g_dialog->setOption(QFontDialog::NoButtons, true);
    g_dialog->setOption(QFontDialog::DontUseNativeDialog, true);
    g_dialog->setWindowTitle(QStringLiteral("Fonts"));
    g_dialog->setWindowFlag(Qt::Tool, true);
    lv::host_keep_floating(g_dialog);
    QObject::connect(g_dialog, &QFontDialog::currentFontChanged, [](const QFont& font) {
        if (g_updating)
            return;
        Style face = 0;
        if (font.bold())
            face |= bold;
        if (font.italic())
            face |= italic;
        const int points = font.pointSize() > 0 ? font.pointSize() : 12;
        // A family several foundries make is listed with the foundry: "Nimbus Sans [urw]".
        std::string family = font.family().toStdString();
        if (const std::size_t foundry = family.rfind(" ["); foundry != std::string::npos && family.back() == ']')
            family.erase(foundry);
        (void)lv::font_panel_choose(family, face, SInt16(points));  // a family the Font Manager does not list is no choice
    });
    QObject::connect(g_dialog, &QFontDialog::finished, [](int) { send_closed(); });
    show_selection_in_dialog();
    return g_dialog;
}

}

OSStatus FPShowHideFontPanel()
{
    if (lv::input::scripted() || !dialog()) {
        g_panel.shownWithoutHost = !g_panel.shownWithoutHost;
        if (!g_panel.shownWithoutHost)
            send_closed();
        return noErr;
    }
    if (g_dialog->isVisible()) {
        g_dialog->hide();
        send_closed();
    } else {
        show_selection_in_dialog();
        g_dialog->show();
        g_dialog->raise();
    }
    return noErr;
}

Boolean FPIsFontPanelVisible()
{
    if (g_dialog && !lv::input::scripted())
        return g_dialog->isVisible();
    return g_panel.shownWithoutHost;
}

OSStatus SetFontInfoForSelection(OSType styleType, UInt32 numStyles, void* styles, EventTargetRef target)
{
    g_panel.target = target;
    if (numStyles == 0 || !styles) {
        g_panel.family.clear();
        g_panel.size = 0;
        g_panel.face = 0;
        return noErr;
    }
    if (styleType == kFontSelectionQDType) {
        const auto* qd = static_cast<const FontSelectionQDStyle*>(styles);
        g_panel.family = family_name(qd->instance.fontFamily);
        g_panel.face = Style(qd->instance.fontStyle);
        g_panel.size = qd->size;
    } else if (styleType == kFontSelectionATSUIType) {
        ATSUStyle style = *static_cast<ATSUStyle*>(styles);
        ATSUFontID font = 0;
        Fixed size = 0;
        short family = 0;
        Style face = 0;
        if (ATSUGetAttribute(style, kATSUFontTag, sizeof font, &font, nullptr) == noErr
            && ATSUFontIDtoFOND(font, &family, &face) == noErr) {
            g_panel.family = family_name(family);
            g_panel.face = face;
        }
        if (ATSUGetAttribute(style, kATSUSizeTag, sizeof size, &size, nullptr) == noErr)
            g_panel.size = SInt16((size + 0x8000) >> 16);
    } else {
        return paramErr;
    }
    show_selection_in_dialog();
    return noErr;
}

QString lv::listed_font_family(const std::string& familyName, Style face)
{
    // A family several foundries make is listed with its foundry ("C059 [urw]"): a
    // family is shown under the name the font list gives it.
    QString family = QString::fromStdString(familyName);
    // A classic family name stands for an installed font of another name: the list has
    // the installed one.
    Str255 name {};
    lv::set_pstring(name, familyName);
    if (const FMFontFamily number = FMGetFontFamilyFromName(name); number != kInvalidFontFamily)
        if (auto font = lv::font_for_number(number, Style(face & (bold | italic))))
            family = QString::fromStdString(font->family());
    const QStringList listed = QFontDatabase::families();
    if (!listed.contains(family)) {
        for (const QString& n : listed)
            if (n.startsWith(family + QStringLiteral(" ["))) {
                family = n;
                break;
            }
    }
    return family;
}

std::string lv::font_panel_family() { return g_panel.family; }
Style lv::font_panel_face() { return g_panel.face; }
SInt16 lv::font_panel_size() { return g_panel.size; }

bool lv::modal_window_shown()
{
    // Modal dialogs, alerts and sheets share the window list's modal layer.
    constexpr int kModalWindowLayer = 40;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
        if (IsWindowVisible(w) && lv::window_layer(w) == kModalWindowLayer)
            return true;
    return false;
}

void lv::set_font_panel_works_when_modal(bool works) { g_panel.worksWhenModal = works; }
bool lv::font_panel_works_when_modal() { return g_panel.worksWhenModal; }

OSStatus lv::font_panel_choose(const std::string& familyName, Style face, SInt16 size)
{
    // A panel that does not work when modal takes no choice while a dialog waits for an
    // answer: the font would change under the dialog, in a document it does not show.
    if (!g_panel.worksWhenModal && lv::modal_window_shown())
        return eventNotHandledErr;
    Str255 name {};
    lv::set_pstring(name, familyName);
    const FMFontFamily family = FMGetFontFamilyFromName(name);
    if (familyName.empty() || family == kInvalidFontFamily || size <= 0)
        return paramErr;
    ATSUFontID font = 0;
    const bool haveFont = ATSUFONDtoFontID(family, face, &font) == noErr;
    g_panel.family = family_name(family);
    g_panel.face = face;
    g_panel.size = size;
    EventRef e = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassFont, kEventFontSelection, GetCurrentEventTime(), 0, &e);
    if (err != noErr)
        return err;
    if (haveFont) {
        const Fixed fixedSize = Fixed(size) << 16;
        SetEventParameter(e, kEventParamATSUFontID, typeATSUFontID, sizeof font, &font);
        SetEventParameter(e, kEventParamATSUFontSize, typeATSUSize, sizeof fixedSize, &fixedSize);
    }
    const FMFontStyle style = FMFontStyle(face);
    SetEventParameter(e, kEventParamFMFontFamily, typeFMFontFamily, sizeof family, &family);
    SetEventParameter(e, kEventParamFMFontStyle, typeFMFontStyle, sizeof style, &style);
    SetEventParameter(e, kEventParamFMFontSize, typeFMFontSize, sizeof size, &size);
    (void)SendEventToEventTarget(e, choice_target());  // the panel does not learn whether the choice was taken
    ReleaseEvent(e);
    return noErr;
}

void lv::reset_font_panel()
{
    if (g_dialog)
        g_dialog->hide();
    g_panel = PanelState {};
}
