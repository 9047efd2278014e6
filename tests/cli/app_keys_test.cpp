// ktf's keys against the application's key forms: the same characters are allowed, the same lengths, and
// a key typed into the forms reaches the engine as the very bytes ktf passes for the same key as text.
#include "app_test_support.h"
#include "engine/engine_library.h"
#include "key_rules.h"
#include "key_sources.h"
#include "keyforms/key_form.h"
#include "keyforms/key_records.h"
#include "keyforms/key_rules.h"
#include "state/app_state.h"

#include <QTest>

#include <memory>

using namespace keytwine;

namespace {

// The key and modifiers that type c in the forms, found through the forms' own key rules.
bool KeyThatTypes(QChar c, int& virtualKey, KeyModifiers& modifiers)
{
    for (const bool shift : {false, true}) {
        for (int key = 1; key < 256; ++key) {
            const KeyModifiers mods{shift, false, false};
            if (KeyDownCharacter(key, mods) == c) {
                virtualKey = key;
                modifiers = mods;
                return true;
            }
        }
    }
    return false;
}

// Types key into a fresh form box by box and registers it; returns the key as the application reads it back.
QString TypeAndStore(KeyForm::Kind kind, const QString& key, const ApplicationState& state)
{
    KeyForm form(kind, state);
    if (key.size() > form.BoxCount())
        return QStringLiteral("<longer than the form>");
    for (int i = 0; i < key.size(); ++i) {
        int virtualKey = 0;
        KeyModifiers modifiers;
        if (!KeyThatTypes(key[i], virtualKey, modifiers))
            return QStringLiteral("<no key types %1>").arg(key[i]);
        form.BoxKeyDown(i, virtualKey, modifiers);
    }
    if (form.result() != QDialog::Accepted)
        form.Register(); // a full form registers by itself
    if (kind == KeyForm::Kind::Theory)
        return ReadTheoryRecord(nullptr).value_or(QStringLiteral("<none>"));
    return ReadKeywordFile(state.TheoryPassword).value_or(QStringLiteral("<none>"));
}

} // namespace

class AppKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AppFixture> fixture_;

private slots:
    void init() { fixture_ = std::make_unique<test::AppFixture>(); }
    void cleanup() { fixture_.reset(); }

    void everyCharacterIsAllowedExactlyWhenTheFormsAcceptIt()
    {
        for (int c = 0; c < 256; ++c)
            QCOMPARE(ktf::cli::IsKeyCharacter(static_cast<unsigned char>(c)), IsAcceptedKeyCharacter(QChar(c)));
    }

    void theLengthLimitsAreTheFormsBoxes()
    {
        const ApplicationState& state = fixture_->state;
        QCOMPARE(static_cast<size_t>(KeyForm(KeyForm::Kind::Theory, state).BoxCount()),
                 ktf::cli::kMaxTheoryPasswordCharacters);
        QCOMPARE(static_cast<size_t>(KeyForm(KeyForm::Kind::Keyword, state).BoxCount()),
                 ktf::cli::kMaxKeywordCharacters);
    }

    void typedKeysReachTheEngineAsKtfPassesThem_data()
    {
        QTest::addColumn<QString>("theory");
        QTest::addColumn<QString>("keyword");
        // Between them every allowed character, full forms and short ones.
        QTest::newRow("full forms") << QStringLiteral("Ab3x/Q.w _+-%&#>") << QStringLiteral("<?\\$@=*.zZ09 mixedCase");
        QTest::newRow("one character each") << QStringLiteral("q") << QStringLiteral(" ");
        QTest::newRow("letters and digits")
            << QStringLiteral("ABCDEFGHIJKLMNOP") << QStringLiteral("qrstuvwxyz0123456789");
    }
    void typedKeysReachTheEngineAsKtfPassesThem()
    {
        QFETCH(QString, theory);
        QFETCH(QString, keyword);
        const QString storedTheory = TypeAndStore(KeyForm::Kind::Theory, theory, fixture_->state);
        QCOMPARE(storedTheory, theory);
        fixture_->state.TheoryPassword = storedTheory;
        const QString storedKeyword = TypeAndStore(KeyForm::Kind::Keyword, keyword, fixture_->state);
        QCOMPARE(storedKeyword, keyword);

        // ktf reads the same keys from a keys file and checks them by its rules.
        ktf::cli::Keys keys;
        std::string error;
        const std::string lines = (theory + QLatin1Char('\n') + keyword + QLatin1Char('\n')).toStdString();
        QVERIFY(ktf::cli::KeysFromLines(lines, "keys", keys, error));
        QCOMPARE(ktf::cli::KeyProblem(ktf::cli::KeyKind::TheoryPassword, keys.theoryPassword), std::string());
        QCOMPARE(ktf::cli::KeyProblem(ktf::cli::KeyKind::Keyword, keys.keyword), std::string());
        QCOMPARE(QByteArray::fromStdString(keys.theoryPassword), ToEngineText(storedTheory));
        QCOMPARE(QByteArray::fromStdString(keys.keyword), ToEngineText(storedKeyword));
    }
};

QTEST_MAIN(AppKeysTest)
#include "app_keys_test.moc"
