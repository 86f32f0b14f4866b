#include "PdfText.h"
#include "ui/main/PrintCommands.h"
#include "ui/print/FormulaPage.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

Formula Recipe(const QString& caution) {
    Formula recipe;
    recipe.Id = 7;
    recipe.Name = QStringLiteral("桂枝汤");
    recipe.Source = QStringLiteral("《伤寒论》");
    recipe.Ingredients = QStringLiteral("桂枝三两，芍药三两");
    recipe.Preparation = QStringLiteral("切碎三味");
    recipe.Effect = QStringLiteral("解肌发表，调和营卫");
    recipe.Usage = QStringLiteral("温服一升");
    recipe.Caution = caution;
    return recipe;
}

std::vector<HerbRow> Herbs(int count) {
    std::vector<HerbRow> herbs;
    for (int i = 1; i <= count; ++i)
        herbs.push_back({QStringLiteral("药材%1").arg(i), QStringLiteral("%1g").arg(i),
                         i % 2 ? QStringLiteral("备注%1").arg(i) : QString()});
    return herbs;
}

QString PageText(const Formula& recipe, const std::vector<HerbRow>& herbs) {
    const std::unique_ptr<QTextDocument> page = FormulaPageDocument(recipe, herbs);
    return PdfText(FormulaPdfBytes(*page));
}

// Text of one page without the spaces pdftotext lays out between columns.
QString Squeezed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

} // namespace

class TestFormulaPage : public QObject {
    Q_OBJECT
private slots:
    void holdsNameSourceFieldsAndEveryHerb() {
        const std::vector<HerbRow> herbs = Herbs(5);
        const QString text = PageText(Recipe(QStringLiteral("表实无汗者忌用")), herbs);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        for (const QString& expected :
             {QStringLiteral("桂枝汤"), QStringLiteral("《伤寒论》"), QStringLiteral("出处"),
              QStringLiteral("桂枝三两，芍药三两"), QStringLiteral("切碎三味"),
              QStringLiteral("解肌发表，调和营卫"), QStringLiteral("温服一升"),
              QStringLiteral("注意事项"), QStringLiteral("表实无汗者忌用"),
              QStringLiteral("用药明细（5 味）"), QStringLiteral("药材"), QStringLiteral("剂量"),
              QStringLiteral("备注")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Each herb row keeps herb, dose and remark together on its line.
        for (const HerbRow& herb : herbs) {
            const QString row = Squeezed(herb.Herb + herb.Dose + herb.Remark);
            const auto lines = text.split(u'\n');
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString& line) { return Squeezed(line) == row; }),
                     qPrintable(row));
        }
        QCOMPARE(PdfPages(text), 1);
    }

    void leavesOutAnEmptyCaution() {
        const QString text = PageText(Recipe(QStringLiteral("  ")), Herbs(1));
        QVERIFY(text.contains(QStringLiteral("桂枝汤")));
        QVERIFY(!text.contains(QStringLiteral("注意事项")));
    }

    void isA4() {
        const std::unique_ptr<QTextDocument> page = FormulaPageDocument(Recipe({}), Herbs(1));
        const QByteArray pdf = FormulaPdfBytes(*page);
        QVERIFY(pdf.startsWith("%PDF-"));
        // 210 x 297 mm in points.
        const QRegularExpression a4(QStringLiteral("/MediaBox \\[0 0 595(\\.0+)? 842(\\.0+)?\\]"));
        QVERIFY2(a4.match(QString::fromLatin1(pdf)).hasMatch(), "not an A4 page");
    }

    void longTablesGoOnOverNumberedPages() {
        const std::vector<HerbRow> herbs = Herbs(120);
        const QString text = PageText(Recipe({}), herbs);
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList lines = pages[i].trimmed().split(u'\n');
            QCOMPARE(lines.last().trimmed(), QString::number(i + 1));
        }
        for (const HerbRow& herb : herbs)
            QVERIFY2(text.contains(herb.Herb + u' '), qPrintable(herb.Herb));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "桂枝汤"
                               << "桂枝汤.pdf";
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a_b_c_d.pdf";
        QTest::newRow("empty") << "  "
                               << "方剂.pdf";
        QTest::newRow("hidden") << ".x"
                                << "方剂.x.pdf";
        QTest::newRow("control") << QStringLiteral("甲\t乙") << "甲_乙.pdf";
    }
    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(PdfFileName(name), file);
    }
};

QTEST_MAIN(TestFormulaPage)
#include "tst_FormulaPage.moc"
