/*
 * Helpers for window tests that drive the key forms and the engine directly.
 * RegisterKeysThroughForms installs a key-form runner on the window and then clicks the two key
 * buttons, so each form the window opens gets its key typed in. EncryptWithEngine sets the
 * engine's keys and options, then calls GoCipher until it returns non-zero. ReadAll returns a
 * file's bytes, or an empty array when the file cannot be opened.
 */
#include "window_fixture.h"

#include "engine/engine_library.h"
#include "keyforms/key_form.h"
#include "mainwindow/frm_cipher.h"

#include <QFile>
#include <QFileInfo>

namespace keytwine::test {

namespace {

// Character i goes to box i as a key-down of its upper-case Latin-1 code, so "tw1ne" sends T, W,
// 1, N, E. A full form registers by itself, so Register is pressed only when the key is shorter
// than the box count.
void TypeKey(KeyForm& form, const QString& key)
{
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        // Letters are typed without a modifier (lower case); the virtual-key code is the capital.
        form.BoxKeyDown(i, c.toUpper().toLatin1(), KeyModifiers{});
    }
    if (key.size() < form.BoxCount())
        form.Register();
}

} // namespace

void RegisterKeysThroughForms(FrmCipher& window, const ApplicationState& state, const QString& theoryPassword,
                              const QString& keyword)
{
    // state is captured by reference and must outlive every form the window opens later; the two
    // keys are copied into the runner.
    window.SetKeyFormRunner([&state, theoryPassword, keyword](FrmCipher::KeyFormKind kind, QWidget* parent) {
        const bool theory = kind == FrmCipher::KeyFormKind::TheoryPassword;
        KeyForm form(theory ? KeyForm::Kind::Theory : KeyForm::Kind::Keyword, state, parent);
        form.show();
        TypeKey(form, theory ? theoryPassword : keyword);
    });
    window.CmdWayClick();
    window.CmdPwdinClick();
}

QString EncryptWithEngine(const QString& source, const QString& theoryPassword, const QString& keyword, int level)
{
    const EngineExports* engine = Engine().Exports();
    // Without loaded engine exports no job runs and the caller gets an empty path.
    if (engine == nullptr)
        return {};
    engine->SetKey(ToEngineText(theoryPassword).constData());
    engine->SetPass(ToEngineText(keyword).constData());
    engine->SetErace(0);
    engine->SetExtract(0);
    engine->SetExType(level);
    int result = engine->GoCipher(ToEngineText(source).constData());
    // A zero result means the job is not finished; later calls pass an empty name to continue it.
    while (result == 0)
        result = engine->GoCipher("");
    return QFileInfo(source).path() + QLatin1Char('/') + FromEngineText(engine->GetConvName());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace keytwine::test
