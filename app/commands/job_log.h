// The log box rtxStruct: an append-only record of finished jobs.
#pragma once

#include <QString>

class QTextEdit;

namespace keytwine {

// The log's text becomes its old text, a line break and line.
void AppendLogLine(QTextEdit* log, const QString& line);

} // namespace keytwine
