// The click sequence counter and the progress strip places: pure rules, checked as tables.
#include "commands/progress_bars.h"
#include "credits/click_sequence.h"

#include <QTest>

using namespace keytwine;

// Lets ProgressStrips be used as a QTest data column.
Q_DECLARE_METATYPE(keytwine::ProgressStrips)

namespace {

// Every character other than T, F and S counts as a click on lblName.
CreditLabel LabelOf(QChar c)
{
    switch (c.toLatin1()) {
    case 'T':
        return CreditLabel::Label13;
    case 'F':
        return CreditLabel::Label5;
    case 'S':
        return CreditLabel::Label6;
    default:
        return CreditLabel::lblName;
    }
}

} // namespace

// Pure functions are checked against tables: CountCreditClick with its counter and stage passed by
// reference, and EncryptStrips and DecodeStrips.
class RulesTest : public QObject {
    Q_OBJECT

private slots:
    // Clicks: T = Label13, F = Label5, S = Label6, N = lblName.
    void sequence_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("eggClicks");
        QTest::addColumn<bool>("hiddenView");
        // clang-format off
        QTest::newRow("whole sequence") << "TFFSSSNNNNNN" << 12 << true;
        QTest::newRow("one short") << "TFFSSSNNNNN" << 11 << false;
        // A thirteenth click after the whole sequence resets the counter to 0 and leaves the view
        // closed.
        QTest::newRow("one more name click resets") << "TFFSSSNNNNNNN" << 0 << false;
        QTest::newRow("third Label5 click resets") << "TFFF" << 0 << false;
        QTest::newRow("must begin again with Label13") << "TFFFSSSNNNNNN" << 0 << false;
        // After "TFFF" has reset it, a fresh T starts a new sequence, so the twelve clicks that
        // follow count again from it.
        QTest::newRow("restart after a reset") << "TFFFTFFSSSNNNNNN" << 12 << true;
        QTest::newRow("Label6 before Label5") << "TS" << 0 << false;
        QTest::newRow("name clicks too early") << "TFFSSN" << 0 << false;
        QTest::newRow("second Label13") << "TT" << 0 << false;
        // clang-format on
    }

    void sequence()
    {
        QFETCH(QString, clicks);
        QFETCH(int, eggClicks);
        QFETCH(bool, hiddenView);
        // The counter and the stage carry across calls; entered keeps only the result of the last
        // click.
        int counter = 0;
        int stage = 0;
        bool entered = false;
        for (QChar c : clicks)
            entered = CountCreditClick(LabelOf(c), counter, stage);
        QCOMPARE(counter, eggClicks);
        QCOMPARE(entered, hiddenView);
    }

    // Starting from stage 1, three name clicks give stage 4, so each name click raises the stage
    // by one; ten more stop at kMaxEggStage, and a Label13 click does not lower it.
    void nameClicksRaiseTheStageToSevenAtMost()
    {
        int counter = 0;
        int stage = 1;
        for (int i = 0; i < 3; ++i)
            CountCreditClick(CreditLabel::lblName, counter, stage);
        QCOMPARE(stage, 4);
        for (int i = 0; i < 10; ++i)
            CountCreditClick(CreditLabel::lblName, counter, stage);
        QCOMPARE(stage, kMaxEggStage);
        CountCreditClick(CreditLabel::Label13, counter, stage);
        QCOMPARE(stage, kMaxEggStage);
    }

    void strips_data()
    {
        QTest::addColumn<bool>("decode");
        QTest::addColumn<int>("rate");
        QTest::addColumn<ProgressStrips>("last");
        QTest::addColumn<ProgressStrips>("expected");
        // Each strip is a pair of left and width in twips; at the start of an encryption the
        // converted strip is 1 wide, and at the start of a decoding both strips are 1815 wide at
        // 1080.
        const ProgressStrips encryptStart{{1080, 1}, {1080, 1815}};
        const ProgressStrips decodeStart{{1080, 1815}, {1080, 1815}};
        // clang-format off
        QTest::newRow("encrypt 0: converted keeps its width") << false << 0 << encryptStart
            << ProgressStrips{{1080, 1}, {1081, 1815}};
        QTest::newRow("encrypt 1") << false << 1 << encryptStart << ProgressStrips{{1080, 1}, {1081, 1797}};
        // 1815 × 45% = 816.75, which rounds to 817 for the converted width; the source strip then
        // starts at 1080 + 817 = 1897 and is 1815 − 817 = 998 wide.
        QTest::newRow("encrypt 45") << false << 45 << encryptStart << ProgressStrips{{1080, 817}, {1897, 998}};
        // 1815 × 50% = 907.5 rounds to the even 908, which leaves 907 for the source strip,
        // starting at 1988.
        QTest::newRow("encrypt 50 (half to even)") << false << 50 << encryptStart
            << ProgressStrips{{1080, 908}, {1988, 907}};
        QTest::newRow("encrypt 99: source keeps its place") << false << 99
            << ProgressStrips{{1080, 1779}, {2859, 36}} << ProgressStrips{{1080, 1797}, {2859, 36}};
        QTest::newRow("decode 1: nothing moves") << true << 1 << decodeStart << decodeStart;
        // The same numbers as encrypt 45, with the two strips' roles swapped.
        QTest::newRow("decode 45") << true << 45 << decodeStart << ProgressStrips{{1897, 998}, {1080, 817}};
        QTest::newRow("decode 99: only restored grows") << true << 99
            << ProgressStrips{{2859, 36}, {1080, 1779}} << ProgressStrips{{2859, 36}, {1080, 1797}};
        QTest::newRow("decode 100") << true << 100 << ProgressStrips{{2859, 36}, {1080, 1797}}
            << ProgressStrips{{2859, 36}, {1080, 1815}};
        // clang-format on
    }

    void strips()
    {
        QFETCH(bool, decode);
        QFETCH(int, rate);
        QFETCH(ProgressStrips, last);
        QFETCH(ProgressStrips, expected);
        // Both functions take the previous strips, so each expected row depends on its "last"
        // column as well as on the rate.
        const ProgressStrips got = decode ? DecodeStrips(last, rate) : EncryptStrips(last, rate);
        // The fields are compared one by one, so a failure names the field that differs.
        QCOMPARE(got.converted.left, expected.converted.left);
        QCOMPARE(got.converted.width, expected.converted.width);
        QCOMPARE(got.source.left, expected.source.left);
        QCOMPARE(got.source.width, expected.source.width);
    }
};

QTEST_MAIN(RulesTest)
#include "rules_test.moc"
