// How often a job's progress is drawn. The engine is asked for its progress after every call, but the
// window is redrawn no more often than a screen can show it, so a fast job is not slowed down by painting.
#pragma once

#include <QElapsedTimer>

namespace keytwine {

class ProgressPacer {
public:
    // Minimum time between two drawings, in milliseconds: two frames of a 60 Hz screen. Counts and strips
    // that move 30 times a second look continuous, and each drawing costs the job a repaint.
    static constexpr qint64 kFrameMs = 33;

    // True for the first report and then for the first one after each frame; the caller draws it.
    bool Due()
    {
        if (drawn_ && sinceDraw_.elapsed() < kFrameMs)
            return false;
        drawn_ = true;
        sinceDraw_.start();
        return true;
    }

private:
    QElapsedTimer sinceDraw_;
    bool drawn_ = false;
};

} // namespace keytwine
