/*
 * Appends a line to the job log and scrolls the log so the new line is visible.
 */
#include "commands/job_log.h"

#include <QTextEdit>

namespace keytwine {

void AppendLogLine(QTextEdit* log, const QString& line)
{
    log->setPlainText(log->toPlainText() + QLatin1Char('\n') + line);
    log->moveCursor(QTextCursor::End);
    log->ensureCursorVisible();
}

} // namespace keytwine
