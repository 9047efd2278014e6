// The windows' icon is found beside the program, whether it runs installed or from the build.
#include "ui/app_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace keytwine;

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    void fromTheBuild()
    {
        // The tests run from the build's program folder, beside the icons the build renders.
        const QIcon icon = ApplicationIcon(QCoreApplication::applicationDirPath());
        QCOMPARE(icon.availableSizes().size(), 6);
        QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    }

    void fromAnInstallation()
    {
        // <prefix>/lib/keytwine with the icon in <prefix>/share/icons; only one size installed here.
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("lib/keytwine")));
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/icons/hicolor/48x48/apps")));
        const QString built =
            QCoreApplication::applicationDirPath() +
            QStringLiteral("/../packaging/desktop/icons/hicolor/48x48/apps/org.keytwine.Keytwine.png");
        QVERIFY(QFile::copy(
            built, prefix.filePath(QStringLiteral("share/icons/hicolor/48x48/apps/org.keytwine.Keytwine.png"))));
        const QIcon icon = ApplicationIcon(prefix.filePath(QStringLiteral("lib/keytwine")));
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(48, 48)});
    }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
