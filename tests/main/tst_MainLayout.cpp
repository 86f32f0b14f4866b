#include "ControlLookup.h"
#include "MainFixture.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Client coordinates of a control in the window.
QRect InWindow(const QWidget* control) {
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

void Settle(MainWindow& window, QSize client) {
    window.resize(client);
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<MainFixture>(2);
        window = std::make_unique<MainWindow>(*fixture->Data);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Settle(*window, {1264, 792});
    }
    void cleanup() {
        window.reset();
        fixture.reset();
    }

    void designedSize() {
        MainWindow& w = *window;
        QCOMPARE(w.size(), QSize(1264, 792));
        QCOMPARE(Child<CardPanel>(w, u"Header")->geometry(), QRect(0, 0, 1264, 84));
        QCOMPARE(InWindow(Child<CardPanel>(w, u"Nav")), QRect(0, 84, 224, 678));
        QCOMPARE(Child<CardPanel>(w, u"StatusBar")->geometry(), QRect(0, 762, 1264, 30));
        QCOMPARE(Child<QFrame>(w, u"MainArea")->geometry(), QRect(224, 84, 1040, 678));
        QCOMPARE(Child<CardPanel>(w, u"Toolbar")->geometry(), QRect(1, 1, 1038, 56));
        QCOMPARE(Child<QFrame>(w, u"Content")->geometry(), QRect(1, 57, 1038, 620));
        QCOMPARE(Child<QFrame>(w, u"Splitter")->geometry(), QRect(1, 1, 10, 618));
        QCOMPARE(Child<CardPanel>(w, u"ListCard")->geometry(), QRect(11, 1, 430, 618));
        QCOMPARE(Child<CardPanel>(w, u"DetailCard")->geometry(), QRect(441, 1, 596, 618));
        QCOMPARE(Child<ListBox>(w, u"ResultList")->geometry(), QRect(0, 44, 430, 574));
        QCOMPARE(Child<QFrame>(w, u"DetailHeader")->geometry(), QRect(0, 0, 596, 64));
        QCOMPARE(Child<QFrame>(w, u"DetailActions")->geometry(), QRect(395, 1, 200, 62));
        QCOMPARE(Child<QScrollArea>(w, u"DetailScroll")->geometry(), QRect(0, 64, 596, 554));
        QCOMPARE(Child<CardPanel>(w, u"StatsPanel")->geometry(), QRect(0, 574, 224, 104));
        QCOMPARE(Child<CardPanel>(w, u"SearchPanel")->geometry(), QRect(666, 18, 480, 48));
        QCOMPARE(Child<QLabel>(w, u"VersionLabel")->geometry(), QRect(1084, 30, 160, 20));
        QCOMPARE(Child<QLabel>(w, u"LinkLabel")->geometry(), QRect(1024, 5, 220, 20));
        QCOMPARE(Child<FlatButton>(w, u"NavAllButton")->geometry(), QRect(14, 144, 196, 44));
        QCOMPARE(Child<FlatButton>(w, u"NavFavoriteButton")->geometry(), QRect(14, 404, 196, 44));
        // The toolbar row: 8 pixels apart, inside the toolbar.
        QCOMPARE(Child<FlatButton>(w, u"ClearButton")->geometry().right() + 1 + 8,
                 Child<FlatButton>(w, u"ExportButton")->x());
        QCOMPARE(Child<FlatButton>(w, u"ExportButton")->geometry().right() + 1 + 8,
                 Child<FlatButton>(w, u"RandomButton")->x());
        QVERIFY(Child<FlatButton>(w, u"RandomButton")->geometry().right() <
                Child<CardPanel>(w, u"Toolbar")->width());
        // Detail cards: 547 wide beside the scroll bar, stacked with their margins; the
        // caution card is hidden, so the herb card follows the usage card.
        QCOMPARE(Child<CardPanel>(w, u"SourceCard")->geometry(), QRect(14, 12, 547, 76));
        QCOMPARE(Child<CardPanel>(w, u"EffectCard")->geometry(), QRect(14, 100, 547, 88));
        QCOMPARE(Child<CardPanel>(w, u"UsageCard")->geometry(), QRect(14, 432, 547, 88));
        QCOMPARE(Child<CardPanel>(w, u"HerbCard")->geometry(), QRect(14, 532, 547, 240));
        QCOMPARE(Child<QScrollArea>(w, u"DetailScroll")->widget()->height(), 784);
        QCOMPARE(Child<QPlainTextEdit>(w, u"SourceMemo")->geometry(), QRect(12, 26, 523, 40));
        QCOMPARE(Child<ListBox>(w, u"HerbList")->geometry(), QRect(12, 30, 523, 198));
        QCOMPARE(Child<QLabel>(w, u"HerbTitleLabel")->geometry(), QRect(0, 0, 547, 30));
    }

    void cautionCardGoesBetweenUsageAndHerbs() {
        MainWindow& w = *window;
        Child<CardPanel>(w, u"CautionCard")->setVisible(true);
        Settle(w, w.size());
        QCOMPARE(Child<CardPanel>(w, u"CautionCard")->geometry(), QRect(14, 532, 547, 88));
        QCOMPARE(Child<CardPanel>(w, u"HerbCard")->geometry(), QRect(14, 632, 547, 240));
        QCOMPARE(Child<QScrollArea>(w, u"DetailScroll")->widget()->height(), 884);
        Child<CardPanel>(w, u"CautionCard")->setVisible(false);
        Settle(w, w.size());
        QCOMPARE(Child<CardPanel>(w, u"HerbCard")->geometry(), QRect(14, 532, 547, 240));
    }

    void widerWindow() {
        MainWindow& w = *window;
        Settle(w, {1364, 792});
        QCOMPARE(Child<CardPanel>(w, u"Header")->width(), 1364);
        QCOMPARE(Child<CardPanel>(w, u"StatusBar")->width(), 1364);
        QCOMPARE(Child<QFrame>(w, u"MainArea")->width(), 1140);
        QCOMPARE(Child<CardPanel>(w, u"Toolbar")->width(), 1138);
        QCOMPARE(Child<QFrame>(w, u"Content")->width(), 1138);
        QCOMPARE(Child<CardPanel>(w, u"DetailCard")->width(), 696);
        QCOMPARE(Child<CardPanel>(w, u"SourceCard")->width(), 647);
        QCOMPARE(Child<CardPanel>(w, u"ListCard")->width(), 430);
        QCOMPARE(Child<CardPanel>(w, u"SearchPanel")->x(), 766);
        QCOMPARE(Child<QLabel>(w, u"VersionLabel")->x(), 1184);
        QCOMPARE(Child<QLabel>(w, u"LinkLabel")->x(), 1124);
        QCOMPARE(InWindow(Child<FlatButton>(w, u"RandomButton")).right(),
                 InWindow(Child<CardPanel>(w, u"Toolbar")).right() - 16);
    }

    void tallerWindow() {
        MainWindow& w = *window;
        Settle(w, {1264, 872});
        QCOMPARE(Child<CardPanel>(w, u"Nav")->height(), 758);
        QCOMPARE(Child<ListBox>(w, u"ResultList")->height(), 654);
        QCOMPARE(Child<QScrollArea>(w, u"DetailScroll")->height(), 634);
        QCOMPARE(Child<CardPanel>(w, u"StatsPanel")->geometry(), QRect(0, 654, 224, 104));
        QCOMPARE(Child<QFrame>(w, u"HistoryPanel")->y(), 506);
        // The history panel reaches down to just above the statistics.
        QCOMPARE(Child<QFrame>(w, u"HistoryPanel")->geometry().bottom() + 1, 654 - 4);
    }

    void historyRowsAreAllReachable() {
        window.reset();
        QString rows;
        for (int i = 1; i <= 6; ++i)
            rows += QStringLiteral("insert into search_history(keyword, scope, hit_count) "
                                   "values('关键词%1', 0, 1);")
                        .arg(i);
        QVERIFY(fixture->Dir.Exec(rows).isEmpty());
        window = std::make_unique<MainWindow>(*fixture->Data);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Settle(*window, {1264, 792});
        auto* history = qobject_cast<QScrollArea*>(Child<QFrame>(*window, u"HistoryPanel"));
        QVERIFY(history);
        QTRY_VERIFY(history->widget()->height() >=
                    Child<FlatButton>(*window, u"HistoryButton6")->geometry().bottom() + 1);
        QVERIFY(history->verticalScrollBar()->maximum() > 0);
        for (FlatButton* button : HistoryButtons(*window)) {
            history->ensureWidgetVisible(button, 0, 0);
            QApplication::processEvents();
            const QRect shown(button->mapTo(history->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(history->viewport()->rect().contains(shown), qPrintable(button->Caption()));
            QVERIFY(button->width() > 150);
        }
        QCOMPARE(HistoryButtons(*window)[5]->Caption(), QStringLiteral("关键词1"));
    }

    void hintLetsClicksThroughToTheSearchBox() {
        MainWindow& w = *window;
        QVERIFY(Child<QLabel>(w, u"SearchHint")->isVisible());
        const QPoint overBoth(60, 25);
        QVERIFY(Child<QLabel>(w, u"SearchHint")->geometry().contains(overBoth));
        QCOMPARE(Child<CardPanel>(w, u"SearchPanel")->childAt(overBoth),
                 static_cast<QWidget*>(Child<QLineEdit>(w, u"SearchEdit")));
        QVERIFY(Child<QLabel>(w, u"SearchHint")->testAttribute(Qt::WA_TransparentForMouseEvents));
        Child<ListBox>(w, u"ResultList")->setFocus();
        QTest::mouseClick(Child<CardPanel>(w, u"SearchPanel")->childAt(overBoth), Qt::LeftButton,
                          {},
                          Child<QLineEdit>(w, u"SearchEdit")
                              ->mapFrom(Child<CardPanel>(w, u"SearchPanel"), overBoth));
        QVERIFY(Child<QLineEdit>(w, u"SearchEdit")->hasFocus());
    }

    void splitterIsAFixedGap() {
        MainWindow& w = *window;
        QCOMPARE(Child<QFrame>(w, u"Splitter")->cursor().shape(), Qt::SplitHCursor);
        QTest::mousePress(Child<QFrame>(w, u"Splitter"), Qt::LeftButton, {}, QPoint(5, 100));
        QTest::mouseMove(Child<QFrame>(w, u"Splitter"), QPoint(60, 100));
        QTest::mouseRelease(Child<QFrame>(w, u"Splitter"), Qt::LeftButton, {}, QPoint(60, 100));
        QCOMPARE(Child<CardPanel>(w, u"ListCard")->width(), 430);
        QCOMPARE(Child<QFrame>(w, u"Splitter")->width(), 10);
    }

    void focusOrder() {
        MainWindow& w = *window;
        w.activateWindow();
        Child<QLineEdit>(w, u"SearchEdit")->setFocus();
        QWidget* expected[] = {Child<ListBox>(w, u"ResultList"),
                               Child<QPlainTextEdit>(w, u"SourceMemo"),
                               Child<QPlainTextEdit>(w, u"EffectMemo"),
                               Child<QPlainTextEdit>(w, u"IngredientsMemo"),
                               Child<QPlainTextEdit>(w, u"PreparationMemo"),
                               Child<QPlainTextEdit>(w, u"UsageMemo"),
                               Child<ListBox>(w, u"HerbList")};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void windowLimits() {
        MainWindow& w = *window;
        // The minimum holds for the outer window, frame included.
        QCOMPARE(w.minimumSize() + (w.frameGeometry().size() - w.size()), QSize(1024, 680));
        QCOMPARE(w.windowTitle(), QStringLiteral("杏林拾珍"));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0xFA, 0xF7, 0xF4));
    }

private:
    std::unique_ptr<MainFixture> fixture;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestMainLayout)
#include "tst_MainLayout.moc"
