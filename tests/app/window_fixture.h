// Driving the main window in tests: keys registered through the key forms, and an engine job run
// directly for comparison.
#pragma once

#include <QByteArray>
#include <QString>

namespace keytwine {
class FrmCipher;
struct ApplicationState;
} // namespace keytwine

namespace keytwine::test {

// Registers both keys by typing them into frmKey and frmPass (letters and digits, one per box) and
// pressing Register, the way the key buttons do it; state is the window's.
void RegisterKeysThroughForms(FrmCipher& window, const ApplicationState& state, const QString& theoryPassword,
                              const QString& keyword);

// Encrypts source with the engine alone at level code ('F', '2', '3'); returns the output's path.
QString EncryptWithEngine(const QString& source, const QString& theoryPassword, const QString& keyword, int level);

QByteArray ReadAll(const QString& path);

} // namespace keytwine::test
