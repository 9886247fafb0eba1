#include "platform/toolbox/ColorPanel.h"

#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QColorDialog>

namespace {

bool g_exists = false;
// The panel's window, while a Qt application runs; the model above works without one. It
// lives as long as the application object, which is never destroyed either: destroying
// it among the program's statics would outlive Qt's own.
QColorDialog* g_dialog = nullptr;
// Set while the program itself puts a colour into the window.
bool g_programSets = false;

QColor qt_color(const RGBColor& c, float alpha)
{
    QColor q;
    q.setRgbF(c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f, alpha);
    return q;
}

// A component from 0.0-1.0 becomes the integer part of c × 65535.
RGBColor mac_color(const QColor& q)
{
    auto channel = [](float c) { return UInt16(c <= 0 ? 0 : c >= 1 ? 65535 : UInt32(c * 65535.0f)); };
    return { channel(q.redF()), channel(q.greenF()), channel(q.blueF()) };
}

QColorDialog* dialog()
{
    if (!g_dialog && lv::host_available()) {
        g_dialog = new QColorDialog();
        g_dialog->setOption(QColorDialog::NoButtons, true);
        g_dialog->setOption(QColorDialog::DontUseNativeDialog, true);
        g_dialog->setWindowTitle(QStringLiteral("Colours"));
        lv::host_keep_floating(g_dialog);
        QObject::connect(g_dialog, &QColorDialog::currentColorChanged, [](const QColor& q) {
            if (!g_programSets)
                NSColorPanel::sharedColorPanel().userChoseColor(mac_color(q));
        });
    }
    return g_dialog;
}

}

void reset_shared_color_panel_state()
{
    NSColorPanel& p = NSColorPanel::sharedColorPanel();
    p.m_showsAlpha = false;
    p.m_continuous = true;
    p.m_visible = false;
    p.m_color = { 0, 0, 0 };
    p.m_alpha = 1;
    p.m_handler = nullptr;
}

NSColorPanel& NSColorPanel::sharedColorPanel()
{
    static NSColorPanel panel;
    g_exists = true;
    return panel;
}

bool NSColorPanel::sharedColorPanelExists() { return g_exists; }

void NSColorPanel::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    if (QColorDialog* d = dialog())
        d->setOption(QColorDialog::ShowAlphaChannel, shows);
}

void NSColorPanel::setContinuous(bool continuous) { m_continuous = continuous; }

void NSColorPanel::makeKeyAndOrderFront()
{
    m_visible = true;
    if (QColorDialog* d = dialog()) {
        d->show();
        d->raise();
    }
}

void NSColorPanel::orderOut()
{
    m_visible = false;
    if (g_dialog)
        g_dialog->hide();
}

void NSColorPanel::setColor(const RGBColor& color, float alpha)
{
    m_color = color;
    m_alpha = alpha;
    if (QColorDialog* d = dialog()) {
        g_programSets = true;
        d->setCurrentColor(qt_color(color, alpha));
        g_programSets = false;
    }
}

void NSColorPanel::userChoseColor(const RGBColor& color)
{
    m_color = color;
    if (m_handler)
        m_handler(color);
}

void lv::reset_shared_color_panel()
{
    if (g_dialog)
        g_dialog->hide();
    reset_shared_color_panel_state();
}
