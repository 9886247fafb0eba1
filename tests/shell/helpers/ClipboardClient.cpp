// A plain Qt program that stands for "another program" in the clipboard tests; it runs
// on the same X display as the test.
//
//   ClipboardClient read OUT       waits (up to 20 s) for a clipboard with data, then
//                                   writes what it finds to OUT: a "type <mime>" line for
//                                   each type, "png <width>x<height>" when the PNG decodes,
//                                   and "text <the text>"; then ends.
//   ClipboardClient offer PNG TEXT READY
//                                   puts the PNG file's bytes and the text on the clipboard
//                                   ("-" leaves either out),
//                                   creates the file READY, and stays alive (the owner of an
//                                   X clipboard must be there to hand it over) until it is
//                                   ended with SIGTERM.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

namespace {

int read_clipboard(const QString& out)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = nullptr;
    for (int tries = 0; tries < 200; ++tries) {
        data = clipboard->mimeData();
        if (data && !data->formats().isEmpty())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    if (!data || data->formats().isEmpty())
        return 2;
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 3;
    QByteArray report;
    for (const QString& type : data->formats())
        report += "type " + type.toUtf8() + "\n";
    if (data->hasFormat("image/png")) {
        QImage image;
        if (image.loadFromData(data->data("image/png"), "PNG"))
            report += "png " + QByteArray::number(image.width()) + "x" + QByteArray::number(image.height()) + "\n";
    }
    if (data->hasText())
        report += "text " + data->text().toUtf8() + "\n";
    file.write(report);
    return 0;
}

int offer_clipboard(const QString& pngPath, const QString& text, const QString& ready)
{
    auto* data = new QMimeData;
    if (pngPath != "-") {
        QFile png(pngPath);
        if (!png.open(QIODevice::ReadOnly))
            return 3;
        data->setData("image/png", png.readAll());
    }
    if (text != "-")
        data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    // The server has the new owner once the events of the change went out.
    QCoreApplication::processEvents();
    QFile flag(ready);
    if (!flag.open(QIODevice::WriteOnly))
        return 3;
    flag.close();
    return QGuiApplication::exec();
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "read")
        return read_clipboard(args[2]);
    if (args.size() == 5 && args[1] == "offer")
        return offer_clipboard(args[2], args[3], args[4]);
    std::fprintf(stderr, "usage: ClipboardClient read OUT | offer PNG TEXT READY\n");
    return 1;
}
