// A drag leaving the program, carried on by the window system's drag and drop.
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/WindowHost.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <utility>

namespace {

lv::DesktopDragHandler g_handler;
bool g_running = false;
WindowRef g_ownWindow = nullptr;
Point g_ownPoint {};

// The offer as the toolkit's drag data, read when a receiver asks.
class DragMimeData : public QMimeData {
public:
    explicit DragMimeData(lv::DesktopDragOffer offer) : m_offer(std::move(offer)) {}
    QStringList formats() const override
    {
        QStringList out;
        for (const std::string& t : m_offer.types)
            out << QString::fromStdString(t);
        return out;
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        const std::string bytes = m_offer.data ? m_offer.data(type.toStdString()) : std::string();
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }

private:
    lv::DesktopDragOffer m_offer;
};

}

void lv::set_desktop_drag_handler(DesktopDragHandler handler) { g_handler = std::move(handler); }

bool lv::desktop_takes_drags()
{
    if (g_handler)
        return true;
    return lv::host_available() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

bool lv::hand_drag_to_desktop(const DesktopDragOffer& offer, WindowRef* ownWindow, Point* ownPoint)
{
    *ownWindow = nullptr;
    if (g_handler)
        return g_handler(offer);
    if (!lv::host_available())
        return false;
    g_running = true;
    g_ownWindow = nullptr;
    // The drag's data is read while it runs: it is handed back once the drop is over.
    QDrag drag(QGuiApplication::instance());
    drag.setMimeData(new DragMimeData(offer));
    const Qt::DropAction done = drag.exec(Qt::CopyAction);
    g_running = false;
    *ownWindow = g_ownWindow;
    *ownPoint = g_ownPoint;
    g_ownWindow = nullptr;
    return *ownWindow || done != Qt::IgnoreAction;
}

bool lv::desktop_drag_running() { return g_running; }

void lv::note_own_window_drop(WindowRef window, Point global)
{
    g_ownWindow = window;
    g_ownPoint = global;
}
