// A platform theme plugin: Qt loads the theme a desktop session names (QT_QPA_PLATFORMTHEME) while the
// application object is made.
#include <QObject>

class PlantedTheme : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "planted.json")
};

#include "planted_theme.moc"
