// Herb lists and herb-count ranges as typed.
#include "data/herbs/HerbQueryText.h"

#include <QtTest>

using namespace lumora;

class TestHerbQueryText : public QObject {
    Q_OBJECT

private slots:
    void split_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("herbs");
        QTest::newRow("comma") << QStringLiteral("桂枝,芍药")
                               << QStringList{QStringLiteral("桂枝"), QStringLiteral("芍药")};
        QTest::newRow("full-width marks, blanks, repeats")
            << QStringLiteral(" 桂枝，芍药、\u3000大黄；；桂枝 ")
            << QStringList{QStringLiteral("桂枝"), QStringLiteral("芍药"), QStringLiteral("大黄")};
        QTest::newRow("nothing but separators") << QStringLiteral(" ,，、 ") << QStringList();
    }
    void split() {
        QFETCH(QString, text);
        QFETCH(QStringList, herbs);
        QCOMPARE(SplitHerbList(text), herbs);
    }

    void range_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("dots") << QStringLiteral("4..8") << true << 4 << 8;
        QTest::newRow("dash, blanks") << QStringLiteral(" 4 - 8 ") << true << 4 << 8;
        QTest::newRow("full-width") << QStringLiteral("４～８") << true << 4 << 8;
        QTest::newRow("at least") << QStringLiteral("4..") << true << 4 << 0;
        QTest::newRow("at most") << QStringLiteral("..8") << true << 0 << 8;
        QTest::newRow("exactly") << QStringLiteral("6") << true << 6 << 6;
        QTest::newRow("same bounds") << QStringLiteral("5..5") << true << 5 << 5;
        QTest::newRow("reversed") << QStringLiteral("8..4") << false << 0 << 0;
        QTest::newRow("zero") << QStringLiteral("0") << false << 0 << 0;
        QTest::newRow("open both ends") << QStringLiteral("..") << false << 0 << 0;
        QTest::newRow("too many") << QStringLiteral("1..1000") << false << 0 << 0;
        QTest::newRow("dash without a lower bound") << QStringLiteral("-3") << true << 0 << 3;
        QTest::newRow("not a number") << QStringLiteral("四..八") << false << 0 << 0;
        QTest::newRow("empty") << QString() << false << 0 << 0;
        QTest::newRow("two ranges") << QStringLiteral("1..2..3") << false << 0 << 0;
    }
    void range() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, min);
        QFETCH(int, max);
        const std::optional<HerbCountRange> range = ParseHerbCountRange(text);
        QCOMPARE(range.has_value(), valid);
        if (range) {
            QCOMPARE(range->min, min);
            QCOMPARE(range->max, max);
        }
    }
};

QTEST_GUILESS_MAIN(TestHerbQueryText)
#include "tst_HerbQueryText.moc"
