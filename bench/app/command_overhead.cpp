// What the Encrypt command costs on top of the engine: the same file encrypted by the engine alone (the
// bare GoCipher loop) and by the command on the main window (progress after every call, pending events
// processed once per call, the display redrawn at most once a frame). Also the longest time the window
// went without processing its events during the command, which is how long it could not respond.
//   keytwine_command_bench [MiB] [rounds]      (default 1024 MiB, 2 rounds; prints the figures)
#include "commands/cipher_commands.h"
#include "engine/engine_library.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace keytwine;

namespace {

const char* const kTheory = "tw1nebench";
const char* const kKeyword = "orchard42bench";

bool WriteSample(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131 + 7) % 251);
    for (qint64 done = 0; done < bytes; done += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), bytes - done));
    return true;
}

double EngineAlone(const EngineExports& engine, const QString& source)
{
    engine.SetKey(kTheory);
    engine.SetPass(kKeyword);
    engine.SetErace(0);
    engine.SetExtract(0);
    engine.SetExType('3');
    QElapsedTimer clock;
    clock.start();
    int result = engine.GoCipher(ToEngineText(source).constData());
    while (result == 0)
        result = engine.GoCipher("");
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

struct CommandRun {
    double seconds = 0;
    double longestPauseMs = 0;
};

// tickMs: the interval of the timer that watches the window's pauses; negative for no timer (its own
// cost stays out of the timed runs).
CommandRun Command(FrmCipher& window, CipherCommands& commands, const QString& source, int tickMs)
{
    window.SelectFile(source);
    // A zero timer fires whenever the window processes its events; the longest gap between two firings
    // is the longest time the window could not react.
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    if (tickMs >= 0)
        ticker.start(tickMs);
    sinceTick.start();
    QElapsedTimer clock;
    clock.start();
    commands.CmdGoClick();
    CommandRun run;
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.longestPauseMs = static_cast<double>(longest) / 1e6;
    return run;
}

// Removes the outputs of earlier runs, so that every run writes a new file, and lets the system write
// back what is pending, so that no run pays for the one before.
void RemoveOutputs(const QString& folder, const QString& keep)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name != keep)
            dir.remove(name);
    }
    ::sync();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 2;
    SetMessageHandler([](const QString& text, const QString&) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    const EngineExports* engine = EngineOrReport();
    if (engine == nullptr)
        return 1;
    QTemporaryDir folder;
    const QString name = QStringLiteral("sample.bin");
    if (!WriteSample(folder.filePath(name), mib << 20)) {
        std::fprintf(stderr, "cannot write the sample into %s\n", qPrintable(folder.path()));
        return 1;
    }

    ApplicationState state;
    state.TheoryPassword = QString::fromLatin1(kTheory);
    state.EncryptionKeyword = QString::fromLatin1(kKeyword);
    // The level the engine alone runs (level 3); new settings would start at the sealed level, whose key
    // derivation alone takes about a second.
    state.LevelExt = LevelExtensionAt(2);
    FrmCipher window(state);
    CipherCommands commands(window, state);
    window.NormalMode();
    window.show();
    QApplication::processEvents();

    double bestEngine = 1e30;
    CommandRun bestCommand{1e30, 0};
    for (int round = 0; round < rounds; ++round) {
        // The order alternates, so that neither side always runs on a warmer system.
        double engineSeconds = 0;
        CommandRun run;
        for (int side = 0; side < 2; ++side) {
            RemoveOutputs(folder.path(), name);
            if ((side + round) % 2 == 0)
                engineSeconds = EngineAlone(*engine, folder.filePath(name));
            else
                run = Command(window, commands, folder.filePath(name), -1);
        }
        bestEngine = std::min(bestEngine, engineSeconds);
        bestCommand.seconds = std::min(bestCommand.seconds, run.seconds);
        std::printf("round %d: engine alone %.2f s, command %.2f s\n", round + 1, engineSeconds, run.seconds);
    }
    // One more run with a timer of 1 ms watching the window: its longest wait is the window's longest pause.
    RemoveOutputs(folder.path(), name);
    bestCommand.longestPauseMs = Command(window, commands, folder.filePath(name), 1).longestPauseMs;
    std::printf("file %lld MiB on %s: engine alone %.2f s, command %.2f s, overhead %.1f %%, longest pause %.1f ms\n",
                static_cast<long long>(mib), qPrintable(QApplication::platformName()), bestEngine, bestCommand.seconds,
                (bestCommand.seconds / bestEngine - 1.0) * 100.0, bestCommand.longestPauseMs);
    return 0;
}
