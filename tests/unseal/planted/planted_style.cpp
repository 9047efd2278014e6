// A style plugin: Qt loads the style a session names (QT_STYLE_OVERRIDE) when the first window needs it.
#include <QStylePlugin>

class PlantedStyle : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "planted.json")

public:
    QStyle* create(const QString&) override { return nullptr; }
};

#include "planted_style.moc"
