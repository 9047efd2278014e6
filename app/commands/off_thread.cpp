#include "commands/off_thread.h"

#include "commands/progress_pacer.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <thread>

namespace keytwine {

int RunOffThread(const std::function<int()>& work, const std::function<void()>& tick)
{
    QEventLoop loop;
    QTimer ticker;
    if (tick) {
        QObject::connect(&ticker, &QTimer::timeout, &loop, tick);
        ticker.start(static_cast<int>(ProgressPacer::kFrameMs));
    }
    int result = 0;
    // The quit is queued to the loop's thread, so it ends the loop even when work returns before the loop
    // has begun.
    std::thread worker([&work, &result, &loop] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    ticker.stop();
    if (tick)
        tick();
    return result;
}

} // namespace keytwine
