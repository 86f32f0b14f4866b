#include "ui/main/HerbText.h"

#include <QtTest>

using namespace lumora;

class TestHerbText : public QObject {
    Q_OBJECT
private slots:
    void joinKeepsFieldsAsStored_data() {
        QTest::addColumn<QString>("herb");
        QTest::addColumn<QString>("dose");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty remark ends in a bar") << "桂枝"
                                                    << "9g"
                                                    << ""
                                                    << "桂枝|9g|";
        QTest::newRow("all three") << "大黄"
                                   << "12g"
                                   << "后下"
                                   << "大黄|12g|后下";
        QTest::newRow("bar in remark") << "甘草"
                                       << "3g"
                                       << "炙|蜜"
                                       << "甘草|3g|炙|蜜";
        QTest::newRow("spaces kept") << " 麻黄 "
                                     << ""
                                     << " "
                                     << " 麻黄 || ";
    }
    void joinKeepsFieldsAsStored() {
        QFETCH(QString, herb);
        QFETCH(QString, dose);
        QFETCH(QString, remark);
        QFETCH(QString, text);
        QCOMPARE(JoinHerbItem(herb, dose, remark), text);
    }

    void splitReadsFieldsBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("herb");
        QTest::addColumn<QString>("dose");
        QTest::addColumn<QString>("remark");
        QTest::newRow("three fields") << "大黄|12g|后下"
                                      << "大黄"
                                      << "12g"
                                      << "后下";
        QTest::newRow("empty remark") << "桂枝|9g|"
                                      << "桂枝"
                                      << "9g"
                                      << "";
        QTest::newRow("no bar") << "桂枝9g"
                                << "桂枝9g"
                                << ""
                                << "";
        QTest::newRow("empty text") << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("empty dose") << "附子||先煎"
                                    << "附子"
                                    << ""
                                    << "先煎";
        QTest::newRow("bar inside the name shifts the fields") << "人参|须|6g|另炖"
                                                               << "人参"
                                                               << "须"
                                                               << "6g";
        QTest::newRow("blanks are ordinary") << " a | b | c "
                                             << " a "
                                             << " b "
                                             << " c ";
        QTest::newRow("leading bar") << "|9g|x"
                                     << ""
                                     << "9g"
                                     << "x";
        QTest::newRow("quoted field with a bar") << "\"a|b\"|9g|x"
                                                 << "a|b"
                                                 << "9g"
                                                 << "x";
        QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\"|9g|"
                                                     << "a\"b"
                                                     << "9g"
                                                     << "";
        QTest::newRow("text after the closing quote is a field of its own") << "\"a\"b|9g|x"
                                                                            << "a"
                                                                            << "b"
                                                                            << "9g";
        QTest::newRow("no closing quote takes the rest") << "\"a|9g|x"
                                                         << "a|9g|x"
                                                         << ""
                                                         << "";
        QTest::newRow("quoted dose") << "桂枝|\"9|g\"|"
                                     << "桂枝"
                                     << "9|g"
                                     << "";
        QTest::newRow("quote in the middle is ordinary") << "a\"b|9g|"
                                                         << "a\"b"
                                                         << "9g"
                                                         << "";
    }
    void splitReadsFieldsBack() {
        QFETCH(QString, text);
        QFETCH(QString, herb);
        QFETCH(QString, dose);
        QFETCH(QString, remark);
        const auto fields = SplitHerbItem(text);
        QCOMPARE(fields[0], herb);
        QCOMPARE(fields[1], dose);
        QCOMPARE(fields[2], remark);
    }
};

QTEST_MAIN(TestHerbText)
#include "tst_HerbText.moc"
