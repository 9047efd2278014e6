// What the desktop test needs besides the installed application:
//   app_desktop_helper keys THEORY KEYWORD              stores both keys as the application does
//   app_desktop_helper encrypt FILE THEORY KEYWORD LEVEL encrypts FILE with the engine; prints the output
//   app_desktop_helper drag FILE...                     a window "Drag source"; pressing the mouse button
//                                                       on it drags the files as a file manager does; it
//                                                       prints "copied" once the drop is taken
#include "stores_fixture.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) { setWindowTitle(QStringLiteral("Drag source")); }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* dragged = new QMimeData;
        dragged->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(dragged);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "copied" : "not taken");
        std::fflush(stdout);
        // The target reads the dragged data after the drop, from this program: it stays a while.
        QTimer::singleShot(10000, [action] { QCoreApplication::exit(action == Qt::CopyAction ? 0 : 1); });
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString command = args.value(1);
    if (command == QStringLiteral("keys") && args.size() == 4) {
        keytwine::test::StoreKeys(args[2], args[3]);
        return 0;
    }
    if (command == QStringLiteral("encrypt") && args.size() == 6) {
        const QString output = keytwine::test::EncryptWithEngine(args[2], args[3], args[4], args[5].at(0).toLatin1());
        std::printf("%s\n", output.toLocal8Bit().constData());
        return output.isEmpty() ? 1 : 0;
    }
    if (command == QStringLiteral("drag") && args.size() >= 3) {
        QList<QUrl> urls;
        for (const QString& path : args.mid(2))
            urls.append(QUrl::fromLocalFile(path));
        DragSource source(urls);
        source.resize(160, 120);
        source.move(20, 20);
        source.show();
        return QApplication::exec();
    }
    std::fprintf(stderr, "usage: app_desktop_helper keys|encrypt|drag ...\n");
    return 2;
}
