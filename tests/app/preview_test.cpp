// The preview of the first 160 bytes: BinAsc, FilView and the placeholders.
#include "preview/preview_grid.h"
#include "texts/texts.h"

#include <QBuffer>
#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace keytwine;

namespace {

// A device whose reads fail after a number of bytes.
class FailingDevice : public QIODevice {
public:
    // Serves data_ until the position reaches failAt_, then reports a read error, so the point at
    // which a read fails can be chosen.
    FailingDevice(QByteArray data, qint64 failAt) : data_(std::move(data)), failAt_(failAt) {}
    // Not sequential, so QIODevice keeps pos() and readData can index data_ with it.
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Once the position reaches failAt_, every read returns -1.
        if (pos() >= failAt_)
            return -1;
        // The count is capped by the request, by the data and by failAt_; with 20 bytes, failAt_ 5
        // and a read from 0, at most 5 bytes come back, and the next read fails.
        const qint64 n = qMin(max, qMin<qint64>(data_.size(), failAt_) - pos());
        memcpy(out, data_.constData() + pos(), static_cast<size_t>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 failAt_;
};

} // namespace

// Tests BinAsc alone and a PreviewGrid filled from an in-memory QBuffer or a FailingDevice.
class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    // All tests read their texts in English.
    void initTestCase() { SetLanguage(Language::English); }

    void binAsc_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("hex");
        // Each byte gives exactly two upper-case hex digits, with a leading zero when needed.
        QTest::newRow("zero") << 0x00 << "00";
        QTest::newRow("line feed") << 0x0A << "0A";
        QTest::newRow("digits only") << 0x39 << "39";
        QTest::newRow("upper-case letters") << 0xAB << "AB";
        QTest::newRow("highest") << 0xFF << "FF";
    }
    void binAsc()
    {
        QFETCH(int, byte);
        QFETCH(QString, hex);
        QCOMPARE(BinAsc(static_cast<unsigned char>(byte)), hex);
    }

    void filView_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("result");
        // The expected result is one more than the bytes shown, capped at 161 for the 160 cells,
        // so the empty file gives 1 and the 1000-byte file gives 161.
        QTest::newRow("empty file") << QByteArray() << qint64(1);
        QTest::newRow("ten bytes") << QByteArray("0123456789") << qint64(11);
        QTest::newRow("exactly 160 bytes") << QByteArray(160, 'q') << qint64(161);
        QTest::newRow("longer file") << QByteArray(1000, '\x0A') << qint64(161);
    }
    void filView()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, result);
        QWidget window;
        PreviewGrid grid(&window);
        QBuffer file(&content);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(grid.FilView(file, 1), result);
        // Cells up to the file's length show the byte in hex and as a character; cells past the
        // end show "xx" in both grids.
        for (int k = 0; k < kPreviewCells; ++k) {
            if (k < content.size()) {
                const auto byte = static_cast<unsigned char>(content[k]);
                QCOMPARE(grid.HexCell(k)->text(), BinAsc(byte));
                QCOMPARE(grid.CharCell(k)->text(), QString(QChar(byte)));
            } else {
                QCOMPARE(grid.HexCell(k)->text(), QStringLiteral("xx"));
                QCOMPARE(grid.CharCell(k)->text(), QStringLiteral("xx"));
            }
        }
    }

    // A freshly built grid shows a single "x" in its character cells, unlike the "xx" that follows
    // the end of a file.
    void placeholdersAfterResetDifferFromEndOfFile()
    {
        QWidget window;
        PreviewGrid grid(&window);
        QCOMPARE(grid.HexCell(0)->text(), QStringLiteral("xx"));
        QCOMPARE(grid.CharCell(0)->text(), QStringLiteral("x"));
        QCOMPARE(grid.CharCell(159)->text(), QStringLiteral("x"));
    }

    // A first fill with 20 'A' bytes, so that a cell the failing read leaves alone still shows 41.
    void readErrorStopsTheFillingAtThatCell()
    {
        QWidget window;
        PreviewGrid grid(&window);
        QByteArray first(20, 'A');
        QBuffer earlier(&first);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        grid.FilView(earlier, 1);

        FailingDevice failing(QByteArray(20, 'B'), 5);
        QVERIFY(failing.open(QIODevice::ReadOnly));
        // Five 'B' bytes are read before the error, giving 6; cell 4 shows 42, cell 5 keeps the
        // earlier 41, and cell 20 keeps its "xx".
        QCOMPARE(grid.FilView(failing, 1), qint64(6));
        QCOMPARE(grid.HexCell(4)->text(), QStringLiteral("42"));
        QCOMPARE(grid.HexCell(5)->text(), QStringLiteral("41"));
        QCOMPARE(grid.HexCell(20)->text(), QStringLiteral("xx"));
    }

    // At 96 dpi the hex cells stand 16 pixels apart, but cell 8 sits at 384 rather than 248 + 8 ×
    // 16 = 376, an 8-pixel gap; cell 159 is row 9, column 7; the character cells stand (600 − 528)
    // / 8 = 9 pixels apart.
    void cellsStandInTwoGridsWithAGapAfterTheEighthColumn()
    {
        QWidget window;
        PreviewGrid grid(&window);
        // At 96 dpi: 15 twips per pixel.
        if (window.logicalDpiX() != 96)
            QSKIP("places are checked at 96 dpi");
        QCOMPARE(grid.HexCell(0)->geometry(), QRect(248, 112, 17, 17));
        QCOMPARE(grid.HexCell(8)->pos(), QPoint(384, 112));
        QCOMPARE(grid.HexCell(159)->pos(), QPoint(384 + 7 * 16, 112 + 9 * 16));
        QCOMPARE(grid.CharCell(0)->geometry(), QRect(528, 112, 9, 17));
        QCOMPARE(grid.CharCell(8)->pos(), QPoint(600, 112));
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
