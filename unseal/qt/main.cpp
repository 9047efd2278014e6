// ktfunseal: the self-extracting decryptor. Takes no arguments; restores the file it carries beside itself.
#include "unseal_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ktf::unseal::UnsealWindow window;
    window.resize(0, 0);
    window.showMinimized();
    window.Start();
    return QApplication::exec();
}
