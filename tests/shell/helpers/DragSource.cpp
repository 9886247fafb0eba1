// A plain Qt program that stands for a file manager in the drop scenarios: a small window
// titled "lv-drag-source" at the top left of the screen; a press in it starts dragging the
// files named on the command line (as file URLs), which the pointer then carries to
// wherever it is released. It ends after the drag, or after 60 s.
//
//   DragSource FILE...
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <QUrl>

namespace {

class SourceWindow : public QRasterWindow {
public:
    explicit SourceWindow(QList<QUrl> urls)
        : m_urls(std::move(urls))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(QPoint(0, 0), size()), QColor(60, 120, 200));
    }
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        QDrag drag(this);
        drag.setMimeData(data);
        drag.exec(Qt::CopyAction);
        QTimer::singleShot(500, qApp, &QGuiApplication::quit);
    }

private:
    QList<QUrl> m_urls;
};

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.push_back(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    if (urls.isEmpty())
        return 2;
    SourceWindow window(urls);
    window.setTitle("lv-drag-source");
    window.setGeometry(10, 40, 120, 80);
    window.show();
    QTimer::singleShot(60000, &app, &QGuiApplication::quit);
    return app.exec();
}
