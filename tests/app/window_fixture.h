// Driving the main window in tests: keys registered through the key forms, a folder opened, a file
// selected, and an engine job run directly for comparison.
#pragma once

#include <QByteArray>
#include <QString>

namespace keytwine {
class FrmCipher;
}

namespace keytwine::test {

// Registers both keys by typing them into frmKey and frmPass (letters and digits, one per box) and
// pressing Register, the way the key buttons do it.
void RegisterKeysThroughForms(FrmCipher& window, const QString& theoryPassword, const QString& keyword);

// Shows folder in the folder and file lists.
void OpenFolder(FrmCipher& window, const QString& folder);

// Selects the entry named name in the file list; false if it is not listed.
bool SelectFile(FrmCipher& window, const QString& name);

// Encrypts source with the engine alone at level code ('F', '2', '3'); returns the output's path.
QString EncryptWithEngine(const QString& source, const QString& theoryPassword, const QString& keyword, int level);

QByteArray ReadAll(const QString& path);

} // namespace keytwine::test
