// The main window's progress display while a job runs: byte count, percentage, captions of the main and
// the taskbar window, the two progress strips and the blinking "Working  Now " labels. The engine is
// asked for its progress after every call, but the window is redrawn no more often than a screen can
// show it, so a fast job is not slowed down by painting.
#pragma once

#include "commands/progress_bars.h"

#include <QElapsedTimer>
#include <QString>

class QWidget;

namespace keytwine {

class FrmCipher;

enum class JobKind { Encrypt, Decode };

class JobDisplay {
public:
    // commandWord: text 125 or 126, shown after the percentage in the captions.
    JobDisplay(FrmCipher& window, QWidget* taskbarWindow, JobKind kind, const QString& commandWord);

    // Shows the start of the job: the strips at their start places and the working labels.
    void Begin();
    // Reports one pass of the loop; draws it when the last drawing is at least one frame old.
    void Report(int rate, long long bytes);
    // Draws the last report now, whatever its age.
    void Flush();

    // Minimum time between two drawings, in milliseconds: two frames of a 60 Hz screen. Counts and strips
    // that move 30 times a second look continuous, and each drawing costs the job a repaint.
    static constexpr qint64 kFrameMs = 33;

private:
    void Draw();

    FrmCipher& window_;
    QWidget* taskbar_;
    JobKind kind_;
    QString word_;
    ProgressStrips strips_;
    QElapsedTimer sinceDraw_;
    bool drawn_ = false;
    bool blinkLit_ = false;
    int rate_ = 0;
    long long bytes_ = 0;
};

} // namespace keytwine
