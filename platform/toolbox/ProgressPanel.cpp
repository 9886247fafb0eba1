/*
 * Keeps a progress panel's state in plain members and mirrors it into Qt widgets when there is a
 * display. Setters change the member first, so the getters answer the same without widgets. A long
 * operation shows the panel, then alternates setting the value with displayIfNeeded, which is
 * where a click on Cancel arrives, and reads cancelRequested after it. One file-wide pointer
 * tracks the panel shown last.
 */
#include "platform/toolbox/ProgressPanel.h"

#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The bar's steps: fine enough that each hundredth shows.
constexpr int kBarSteps = 1000;

NSProgressPanel* g_shown = nullptr;

}

struct NSProgressPanel::Widgets {
    QWidget window;
    QLabel* activity = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* cancel = nullptr;
};

NSProgressPanel::NSProgressPanel()
{
    if (!lv::host_available())
        return;
    // The label, bar and button are children of the window, so deleting Widgets frees them too,
    // and the button's handler can't outlive the panel it captures.
    m_widgets = new Widgets;
    QWidget& w = m_widgets->window;
    w.setWindowFlag(Qt::Tool, true);
    w.setMinimumWidth(360);
    auto* column = new QVBoxLayout(&w);
    m_widgets->activity = new QLabel(&w);
    m_widgets->bar = new QProgressBar(&w);
    m_widgets->bar->setRange(0, kBarSteps);
    m_widgets->bar->setTextVisible(false);
    auto* row = new QHBoxLayout;
    m_widgets->cancel = new QPushButton(QStringLiteral("Cancel"), &w);
    row->addStretch(1);
    row->addWidget(m_widgets->cancel);
    column->addWidget(m_widgets->activity);
    column->addWidget(m_widgets->bar);
    column->addLayout(row);
    QObject::connect(m_widgets->cancel, &QPushButton::clicked, [this] { userPressedCancel(); });
    lv::host_keep_floating(&w);
}

NSProgressPanel::~NSProgressPanel()
{
    // Cleared only if it names this panel, since another one may have been shown since.
    if (g_shown == this)
        g_shown = nullptr;
    delete m_widgets;
}

void NSProgressPanel::setTitle(const std::string& title)
{
    m_title = title;
    if (m_widgets)
        m_widgets->window.setWindowTitle(QString::fromStdString(title));
}

void NSProgressPanel::setActivity(const std::string& text)
{
    m_activity = text;
    if (m_widgets)
        m_widgets->activity->setText(QString::fromStdString(text));
}

void NSProgressPanel::setDoubleValue(double value)
{
    // Infinities become 0 as well as NaN; they are not clamped to an end. A value of 0.256 sets
    // the bar to step 256 of 1000.
    m_value = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    if (m_widgets)
        m_widgets->bar->setValue(int(std::lround(m_value * kBarSteps)));
}

void NSProgressPanel::makeKeyAndOrderFront()
{
    // Only a hidden panel forgets an earlier cancel. Calling this on a visible one keeps the
    // request, so it isn't lost before the operation reads it.
    if (!m_visible)
        m_cancelled = false;
    m_visible = true;
    g_shown = this;
    if (m_widgets) {
        m_widgets->cancel->setEnabled(true);
        QWidget& w = m_widgets->window;
        if (!w.isVisible()) {
            // Shown in the middle of the screen, over the documents it works on.
            w.adjustSize();
            // The size must be settled first, as it gives the offset: a 360 × 100 panel on a 1920
            // × 1080 area moves to (959 - 179, 539 - 49) = (780, 490).
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                w.move(screen->availableGeometry().center() - w.rect().center());
        }
        w.show();
        m_widgets->window.raise();
    }
}

void NSProgressPanel::close()
{
    // The cancelled flag is left alone, so the operation can still read it after closing.
    m_visible = false;
    if (g_shown == this)
        g_shown = nullptr;
    if (m_widgets)
        m_widgets->window.hide();
}

void NSProgressPanel::displayIfNeeded()
{
    if (!m_widgets || !m_visible)
        return;
    // repaint draws at once instead of queueing, so the new value shows even if the event pass
    // below runs out of its 20 ms.
    m_widgets->window.repaint();
    // The toolkit's own events only: its windows draw and Cancel takes its click; the
    // program's input waits for its own event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers, 20);
}

void NSProgressPanel::userPressedCancel()
{
    if (!m_visible)
        return;
    m_cancelled = true;
    if (m_widgets)
        m_widgets->cancel->setEnabled(false);
}

NSProgressPanel* lv::shown_progress_panel() { return g_shown; }
