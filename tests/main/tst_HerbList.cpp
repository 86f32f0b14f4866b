// The herb list shows each stored herb row as it is: no character of a herb, dose or remark
// moves a text into another field, and a screen reader hears the row as it reads.
#include "ControlLookup.h"
#include "MainFixture.h"
#include "ui/main/MainWindow.h"

#include <QAccessible>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// A paint device that keeps the texts drawn on it with the point where each begins.
class TextRecorder final : public QPaintDevice {
public:
    struct Text {
        QPointF At;
        QString Chars;
    };

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Text>& Texts() const { return m_engine.Texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 600;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& text) override {
            Texts.append({at, text.text()});
        }
        Type type() const override { return User; }

        QList<Text> Texts;
    };
    mutable Engine m_engine;
};

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) +
           QLatin1Char('\'');
}

const QRect kRow(0, 0, 523, 50);

} // namespace

class TestHerbList : public QObject {
    Q_OBJECT
private slots:
    void rowsAreDrawnAndHeardAsStored_data() {
        QTest::addColumn<QString>("herb");
        QTest::addColumn<QString>("dose");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("heard");
        QTest::newRow("plain") << "桂枝"
                               << "9g"
                               << "去皮"
                               << "桂枝 9g 备注：去皮";
        QTest::newRow("empty remark") << "桂枝"
                                      << "9g"
                                      << ""
                                      << "桂枝 9g";
        QTest::newRow("bar in the herb") << "甘|草"
                                         << "3g"
                                         << ""
                                         << "甘|草 3g";
        QTest::newRow("bar in the remark") << "甘草"
                                           << "3g"
                                           << "炙|蜜"
                                           << "甘草 3g 备注：炙|蜜";
        QTest::newRow("herb in quotes with text after") << "\"生\"姜"
                                                        << "9g"
                                                        << "切"
                                                        << "\"生\"姜 9g 备注：切";
        QTest::newRow("remark opens a quote it never closes") << "大黄"
                                                              << "12g"
                                                              << "\"后下|另包"
                                                              << "大黄 12g 备注：\"后下|另包";
        QTest::newRow("dose in quotes, empty herb") << ""
                                                    << "\"9\"g"
                                                    << ""
                                                    << "\"9\"g";
    }
    void rowsAreDrawnAndHeardAsStored() {
        QFETCH(QString, herb);
        QFETCH(QString, dose);
        QFETCH(QString, remark);
        QFETCH(QString, heard);
        MainFixture fixture(1, QStringLiteral("delete from recipe_detail;"
                                              "insert into recipe_detail(recipe_id, herb, dose, "
                                              "remark) values(1, %1, %2, %3);")
                                   .arg(Quoted(herb), Quoted(dose), Quoted(remark)));
        QCOMPARE(fixture.SetupError, QString());
        MainWindow window(*fixture.Data);
        QCOMPARE(Child<ListBox>(window, u"HerbList")->Count(), 1);

        TextRecorder recorder;
        {
            QPainter painter(&recorder);
            QStyleOptionViewItem option;
            option.rect = kRow;
            Child<ListBox>(window, u"HerbList")
                ->itemDelegate()
                ->paint(&painter, option,
                        Child<ListBox>(window, u"HerbList")->model()->index(0, 0));
        }
        // Each text goes to the field whose box it starts in: the herb's and the dose's on
        // the first line (the dose's box begins 130 pixels before the right edge), the
        // remark line below.
        QString drawnHerb, drawnDose, drawnRemark;
        for (const TextRecorder::Text& text : recorder.Texts()) {
            if (text.At.y() > kRow.top() + 28)
                drawnRemark += text.Chars;
            else if (text.At.x() < kRow.right() + 1 - 130)
                drawnHerb += text.Chars;
            else
                drawnDose += text.Chars;
        }
        QCOMPARE(drawnHerb, herb);
        QCOMPARE(drawnDose, dose);
        QCOMPARE(drawnRemark, QStringLiteral("备注：") + remark);

        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(Child<ListBox>(window, u"HerbList"));
        QVERIFY(list && list->childCount() == 1);
        QCOMPARE(list->child(0)->text(QAccessible::Name), heard);
    }
};

QTEST_MAIN(TestHerbList)
#include "tst_HerbList.moc"
