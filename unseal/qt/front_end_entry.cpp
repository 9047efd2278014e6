// The Qt front end's entry point. The stub program loads this front end as a shared object when there
// is a display and calls the entry; the front end shows the dialogs and runs the pass through the stub.
#include "plugin_paths.h"
#include "unseal_window.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int ktf_unseal_qt_main(int argc, char** argv, void (*started)(void*),
                                                                         void* context)
{
    const QStringList pluginPaths = ktf::unseal::RestrictPluginPaths();
    QApplication app(argc, argv); // ends the process when it cannot open the display
    // Plugins loaded from here on (styles, image formats) come from exactly these paths.
    QCoreApplication::setLibraryPaths(pluginPaths);
    started(context);
    ktf::unseal::UnsealWindow window;
    window.resize(0, 0);
    window.showMinimized();
    window.Start();
    return QApplication::exec();
}
