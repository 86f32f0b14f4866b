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
        QCOMPARE(w.Header->geometry(), QRect(0, 0, 1264, 84));
        QCOMPARE(InWindow(w.Nav), QRect(0, 84, 224, 678));
        QCOMPARE(w.StatusBar->geometry(), QRect(0, 762, 1264, 30));
        QCOMPARE(w.MainArea->geometry(), QRect(224, 84, 1040, 678));
        QCOMPARE(w.Toolbar->geometry(), QRect(1, 1, 1038, 56));
        QCOMPARE(w.Content->geometry(), QRect(1, 57, 1038, 620));
        QCOMPARE(w.Splitter->geometry(), QRect(1, 1, 10, 618));
        QCOMPARE(w.ListCard->geometry(), QRect(11, 1, 430, 618));
        QCOMPARE(w.DetailCard->geometry(), QRect(441, 1, 596, 618));
        QCOMPARE(w.ResultList->geometry(), QRect(0, 44, 430, 574));
        QCOMPARE(w.DetailHeader->geometry(), QRect(0, 0, 596, 64));
        QCOMPARE(w.DetailActions->geometry(), QRect(395, 1, 200, 62));
        QCOMPARE(w.DetailScroll->geometry(), QRect(0, 64, 596, 554));
        QCOMPARE(w.StatsPanel->geometry(), QRect(0, 574, 224, 104));
        QCOMPARE(w.SearchPanel->geometry(), QRect(666, 18, 480, 48));
        QCOMPARE(w.VersionLabel->geometry(), QRect(1084, 30, 160, 20));
        QCOMPARE(w.LinkLabel->geometry(), QRect(1024, 5, 220, 20));
        QCOMPARE(w.NavAllButton->geometry(), QRect(14, 144, 196, 44));
        QCOMPARE(w.NavFavoriteButton->geometry(), QRect(14, 404, 196, 44));
        // The toolbar row: 8 pixels apart, inside the toolbar.
        QCOMPARE(w.ClearButton->geometry().right() + 1 + 8, w.ExportButton->x());
        QCOMPARE(w.ExportButton->geometry().right() + 1 + 8, w.RandomButton->x());
        QVERIFY(w.RandomButton->geometry().right() < w.Toolbar->width());
        // Detail cards: 547 wide beside the scroll bar, stacked with their margins; the
        // caution card is hidden, so the herb card follows the usage card.
        QCOMPARE(w.SourceCard->geometry(), QRect(14, 12, 547, 76));
        QCOMPARE(w.EffectCard->geometry(), QRect(14, 100, 547, 88));
        QCOMPARE(w.UsageCard->geometry(), QRect(14, 432, 547, 88));
        QCOMPARE(w.HerbCard->geometry(), QRect(14, 532, 547, 240));
        QCOMPARE(w.DetailScroll->widget()->height(), 784);
        QCOMPARE(w.SourceMemo->geometry(), QRect(12, 26, 523, 40));
        QCOMPARE(w.HerbList->geometry(), QRect(12, 30, 523, 198));
        QCOMPARE(w.HerbTitleLabel->geometry(), QRect(0, 0, 547, 30));
    }

    void cautionCardGoesBetweenUsageAndHerbs() {
        MainWindow& w = *window;
        w.CautionCard->setVisible(true);
        Settle(w, w.size());
        QCOMPARE(w.CautionCard->geometry(), QRect(14, 532, 547, 88));
        QCOMPARE(w.HerbCard->geometry(), QRect(14, 632, 547, 240));
        QCOMPARE(w.DetailScroll->widget()->height(), 884);
        w.CautionCard->setVisible(false);
        Settle(w, w.size());
        QCOMPARE(w.HerbCard->geometry(), QRect(14, 532, 547, 240));
    }

    void widerWindow() {
        MainWindow& w = *window;
        Settle(w, {1364, 792});
        QCOMPARE(w.Header->width(), 1364);
        QCOMPARE(w.StatusBar->width(), 1364);
        QCOMPARE(w.MainArea->width(), 1140);
        QCOMPARE(w.Toolbar->width(), 1138);
        QCOMPARE(w.Content->width(), 1138);
        QCOMPARE(w.DetailCard->width(), 696);
        QCOMPARE(w.SourceCard->width(), 647);
        QCOMPARE(w.ListCard->width(), 430);
        QCOMPARE(w.SearchPanel->x(), 766);
        QCOMPARE(w.VersionLabel->x(), 1184);
        QCOMPARE(w.LinkLabel->x(), 1124);
        QCOMPARE(InWindow(w.RandomButton).right(), InWindow(w.Toolbar).right() - 16);
    }

    void tallerWindow() {
        MainWindow& w = *window;
        Settle(w, {1264, 872});
        QCOMPARE(w.Nav->height(), 758);
        QCOMPARE(w.ResultList->height(), 654);
        QCOMPARE(w.DetailScroll->height(), 634);
        QCOMPARE(w.StatsPanel->geometry(), QRect(0, 654, 224, 104));
        QCOMPARE(w.HistoryPanel->y(), 506);
        // The history panel reaches down to just above the statistics.
        QCOMPARE(w.HistoryPanel->geometry().bottom() + 1, 654 - 4);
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
        auto* history = qobject_cast<QScrollArea*>(window->HistoryPanel);
        QVERIFY(history);
        QTRY_VERIFY(history->widget()->height() >= window->HistoryButton6->geometry().bottom() + 1);
        QVERIFY(history->verticalScrollBar()->maximum() > 0);
        for (FlatButton* button : window->HistoryButtons()) {
            history->ensureWidgetVisible(button, 0, 0);
            QApplication::processEvents();
            const QRect shown(button->mapTo(history->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(history->viewport()->rect().contains(shown), qPrintable(button->Caption()));
            QVERIFY(button->width() > 150);
        }
        QCOMPARE(window->HistoryButtons()[5]->Caption(), QStringLiteral("关键词1"));
    }

    void hintLetsClicksThroughToTheSearchBox() {
        MainWindow& w = *window;
        QVERIFY(w.SearchHint->isVisible());
        const QPoint overBoth(60, 25);
        QVERIFY(w.SearchHint->geometry().contains(overBoth));
        QCOMPARE(w.SearchPanel->childAt(overBoth), static_cast<QWidget*>(w.SearchEdit));
        QVERIFY(w.SearchHint->testAttribute(Qt::WA_TransparentForMouseEvents));
        w.ResultList->setFocus();
        QTest::mouseClick(w.SearchPanel->childAt(overBoth), Qt::LeftButton, {},
                          w.SearchEdit->mapFrom(w.SearchPanel, overBoth));
        QVERIFY(w.SearchEdit->hasFocus());
    }

    void splitterIsAFixedGap() {
        MainWindow& w = *window;
        QCOMPARE(w.Splitter->cursor().shape(), Qt::SplitHCursor);
        QTest::mousePress(w.Splitter, Qt::LeftButton, {}, QPoint(5, 100));
        QTest::mouseMove(w.Splitter, QPoint(60, 100));
        QTest::mouseRelease(w.Splitter, Qt::LeftButton, {}, QPoint(60, 100));
        QCOMPARE(w.ListCard->width(), 430);
        QCOMPARE(w.Splitter->width(), 10);
    }

    void focusOrder() {
        MainWindow& w = *window;
        w.activateWindow();
        w.SearchEdit->setFocus();
        QWidget* expected[] = {w.ResultList,      w.SourceMemo, w.EffectMemo, w.IngredientsMemo,
                               w.PreparationMemo, w.UsageMemo,  w.HerbList};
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
