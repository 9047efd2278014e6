// Every window shows all of its text: in both languages, each visible caption fits the room its control
// gives it, and no control's text lies under another's. CTest runs this program once per scale factor
// (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2).
#include "app_test_support.h"
#include "text_fit.h"
#include "window_fixture.h"

#include "auth/authentication_dialog.h"
#include "commands/cipher_commands.h"
#include "keyforms/key_form.h"
#include "lifecycle/application.h"
#include "mainwindow/frm_cipher.h"
#include "texts/texts.h"
#include "ui/font_faces.h"

#include "completion_dialog.h"
#include "key_dialog.h"
#include "progress_dialog.h"
#include "unseal_state.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace keytwine;
using namespace keytwine::test;

namespace {

// The widest character each kind of key box accepts.
const QString kWidestKeyCharacter = QStringLiteral("W");

void AddLanguages()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("English") << Language::English;
    QTest::newRow("Japanese") << Language::Japanese;
}

// The faults of window as it is now, each prefixed with what the window was showing and listed in the
// test's output.
QStringList FaultsOf(QWidget& window, const QString& state)
{
    window.show();
    QCoreApplication::processEvents();
    QStringList faults;
    for (const QString& fault : TextFitFaults(window)) {
        faults << state + QStringLiteral(": ") + fault;
        qWarning().noquote() << faults.last();
    }
    return faults;
}

#define VERIFY_NO_FAULTS(faults) QVERIFY2((faults).isEmpty(), "the text faults are listed above")

} // namespace

Q_DECLARE_METATYPE(Language)

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallFaceSubstitutes();
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    }

    void checkFindsCutAndCoveredText()
    {
        // A caption too long for its label, two labels whose words run into each other, a caption under a
        // picture raised above it, and a word-wrapped text too tall for its label.
        QWidget window;
        window.resize(400, 200);
        auto label = [&window](const char* name, const QString& text, const QRect& place) {
            auto* l = new QLabel(text, &window);
            l->setObjectName(QString::fromLatin1(name));
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setGeometry(place);
            return l;
        };
        label("cut", QStringLiteral("A caption far too long"), QRect(0, 0, 30, 20));
        label("left", QStringLiteral("Two words"), QRect(0, 40, 200, 20));
        label("right", QStringLiteral("run on"), QRect(30, 40, 100, 20));
        label("under", QStringLiteral("Hidden"), QRect(0, 80, 100, 20));
        QPixmap picture(10, 10);
        picture.fill(Qt::red);
        label("picture", QString(), QRect(0, 80, 100, 20))->setPixmap(picture);
        label("tall", QStringLiteral("one two three four five six"), QRect(0, 120, 40, 20))->setWordWrap(true);
        label("fits", QStringLiteral("Fine"), QRect(200, 160, 100, 20));

        QStringList named;
        for (const QString& fault : FaultsOf(window, QStringLiteral("sample")))
            named << fault.section(QLatin1Char(' '), 1, 1);
        named.sort();
        QCOMPARE(named, QStringList({QStringLiteral("cut"), QStringLiteral("picture"), QStringLiteral("right"),
                                     QStringLiteral("tall")}));
    }

    void mainWindowInEveryState_data() { AddLanguages(); }
    void mainWindowInEveryState()
    {
        QFETCH(Language, language);
        AppFixture fixture;
        SetLanguage(language);
        QTemporaryDir folder;
        WriteFile(folder.path(), QStringLiteral("Minutes.txt"), QByteArray(40, 'm'));
        WriteFile(folder.path(), QStringLiteral("Quarterly report.txt"), QByteArray(400, 'q'));
        Application app;
        app.Start(folder.path());
        // The jobs below seal at the level of new settings; the key derivation's cost is beside the point.
        app.Commands().SetSealCost(1, 8);
        FrmCipher& w = app.Window();
        RegisterKeysThroughForms(w, app.State(), QStringLiteral("tw1ne"), QStringLiteral("orchard42"));
        QVERIFY(w.SelectFile(folder.filePath(QStringLiteral("Minutes.txt"))));
        QStringList faults = FaultsOf(w, QStringLiteral("normal"));

        w.CmdConfClick();
        faults << FaultsOf(w, QStringLiteral("configuration panel"));
        w.CmdConfClick();

        auto* chkUser = Control<QCheckBox>(w, "chkUser");
        chkUser->click();
        QCOMPARE(chkUser->isChecked(), true);
        faults << FaultsOf(w, QStringLiteral("authentication, text 341"));
        for (int i = 0; i < 4; ++i)
            Control<QLineEdit>(w, "txtAuth", i)->setText(QString::number(i + 1));
        QCOMPARE(app.State().AuthCode, QStringLiteral("1234"));
        faults << FaultsOf(w, QStringLiteral("authentication, text 342"));

        // Several jobs, so that the log has more lines than it shows at once.
        for (const char* name : {"Minutes.txt", "Quarterly report.txt", "Minutes.txt"}) {
            QVERIFY(w.SelectFile(folder.filePath(QString::fromLatin1(name))));
            app.Commands().CmdGoClick();
            QFile::remove(folder.filePath(w.SelectedFileName()));
        }
        QVERIFY2(fixture.messages.Messages().size() == 1, qPrintable(fixture.messages.LastText()));
        // A sealed output's bytes are random, and some characters of the upper half are wider than the
        // character grid's spacing; the grid is seen with a text file.
        QVERIFY(w.SelectFile(folder.filePath(QStringLiteral("Minutes.txt"))));
        faults << FaultsOf(w, QStringLiteral("after jobs"));
        VERIFY_NO_FAULTS(faults);
    }

    void keyFormsWithEveryBoxFilled_data() { AddLanguages(); }
    void keyFormsWithEveryBoxFilled()
    {
        QFETCH(Language, language);
        AppFixture fixture;
        SetLanguage(language);
        QStringList faults;
        for (KeyForm::Kind kind : {KeyForm::Kind::Theory, KeyForm::Kind::Keyword}) {
            KeyForm form(kind, fixture.state);
            for (QLineEdit* box : form.findChildren<QLineEdit*>())
                box->setText(kWidestKeyCharacter);
            faults << FaultsOf(form, form.objectName());
        }
        VERIFY_NO_FAULTS(faults);
    }

    void authenticationDialog_data() { AddLanguages(); }
    void authenticationDialog()
    {
        QFETCH(Language, language);
        AppFixture fixture;
        SetLanguage(language);
        AuthenticationDialog dialog(fixture.state);
        QTest::keyClicks(Control<QLineEdit>(dialog, "txtPASSWORD"), QStringLiteral("1234"));
        const QStringList faults = FaultsOf(dialog, dialog.objectName());
        VERIFY_NO_FAULTS(faults);
    }

    void stubDialogs()
    {
        // The decryptor's dialogs have one language of their own.
        using namespace ktf::unseal;
        QStringList faults;
        for (KeyDialogKind kind : {KeyDialogKind::Theory, KeyDialogKind::Keyword}) {
            UnsealState state;
            KeyDialog dialog(state, kind);
            for (int box = 1; dialog.Box(box) != nullptr; ++box)
                dialog.Box(box)->setText(kWidestKeyCharacter);
            faults << FaultsOf(dialog, dialog.objectName());
        }
        UnsealState state;
        ProgressDialog progress(state);
        faults << FaultsOf(progress, QStringLiteral("progress"));
        CompletionDialog completion(QStringLiteral("/home/user/Report.txt"));
        faults << FaultsOf(completion, QStringLiteral("completion"));
        VERIFY_NO_FAULTS(faults);
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
