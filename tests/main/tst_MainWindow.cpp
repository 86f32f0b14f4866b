/*
 * Checks the main window as a user would meet it: labels, lists, buttons, scrolling, failures and
 * layout. A test first builds a MainFixture, which seeds numbered formulas and then runs extra
 * SQL, and after that a MainWindow on the fixture's data; in that order the window is destroyed
 * before the data it refers to. Widgets are found by object name, so renaming one in the window
 * breaks the lookups here. Message boxes and wait cursors are recorded in the fixture's Effects
 * rather than judged on screen. Slots ending in _data supply the rows for the slot of the same
 * name.
 */
#include "ControlLookup.h"
#include "MainFixture.h"
#include "data/Failure.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Both placeholders are filled in one pass and the text goes in unescaped, so neither argument may
// hold an apostrophe. The closing semicolon lets several calls be joined with + into one script.
QString Meta(const QString& key, const QString& value) {
    return QStringLiteral("insert into meta(key, value) values('%1', '%2');").arg(key, value);
}

// Asks whether the widget would be visible once its window is. Plain isVisible() is false for
// every child of a window that was never shown, and several tests here never call show().
bool Shown(const QWidget* widget) {
    return widget->isVisibleTo(widget->window());
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // The statistics labels and the result caption read the same meta rows but treat a missing
    // count differently: the labels fall back to 0, while the caption falls back to the 3 seeded
    // formulas.
    void statisticsAndFirstCaption_data() {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("recipes");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no rows") << QString() << "方剂  0"
                                 << "明细  0 条用药记录"
                                 << "共 3 条方剂（显示前 3 条）";
        // With 1234567 in meta the label groups the digits as 1,234,567 but the caption prints
        // them plain. The caption's total comes from meta, while the number of hits shown stays at
        // 3.
        QTest::newRow("grouped") << Meta("recipe_count", "1234567") + Meta("detail_count", "12345")
                                 << "方剂  1,234,567"
                                 << "明细  12,345 条用药记录"
                                 << "共 1234567 条方剂（显示前 3 条）";
        // Text that is no number counts like a missing row: the label shows 0 and the caption goes
        // back to 3. The detail count has no row at all in this case.
        QTest::newRow("not a number") << Meta("recipe_count", "abc") << "方剂  0"
                                      << "明细  0 条用药记录"
                                      << "共 3 条方剂（显示前 3 条）";
    }
    void statisticsAndFirstCaption() {
        QFETCH(QString, meta);
        QFETCH(QString, recipes);
        QFETCH(QString, details);
        QFETCH(QString, caption);
        MainFixture fixture(3, meta);
        // Stops here when the extra SQL could not be run, so that a broken row in the table is not
        // mistaken for a wrong label.
        QVERIFY2(fixture.SetupError.isEmpty(), qPrintable(fixture.SetupError));
        MainWindow window(*fixture.Data);
        QCOMPARE(Child<QLabel>(window, u"RecipeCountLabel")->text(), recipes);
        QCOMPARE(Child<QLabel>(window, u"DetailCountLabel")->text(), details);
        QCOMPARE(Child<QLabel>(window, u"ResultLabel")->text(), caption);
    }

    void startsOnTheFirstHitOfTheWholeDatabase() {
        MainFixture fixture(3, Meta("recipe_count", "1200"));
        MainWindow window(*fixture.Data);
        QCOMPARE(window.windowTitle(), QStringLiteral("杏林拾珍"));
        QCOMPARE(window.CurrentScope(), SearchScope::All);
        // Scope buttons are taken in order with "all" at index 0, and just one of the six may be
        // selected.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(ScopeButtons(window)[std::size_t(i)]->Selected(), i == 0);
        QVERIFY(Child<QLineEdit>(window, u"SearchEdit")->text().isEmpty());
        QVERIFY(Shown(Child<QLabel>(window, u"SearchHint")));
        // Seeded names carry the formula's number, so row 0 holds id 1, row 1 holds id 2, and so
        // on. The other tests rely on this to turn a clicked row into an expected id.
        QCOMPARE(Child<ListBox>(window, u"ResultList")->Items(),
                 QStringList(
                     {QStringLiteral("方剂1"), QStringLiteral("方剂2"), QStringLiteral("方剂3")}));
        QCOMPARE(int(window.Results().size()), 3);
        QCOMPARE(window.Results()[1].Name, QStringLiteral("方剂2"));
        // Three is the number of herb rows the fixture gives a formula; herbListAndTitle lists
        // them by name.
        QCOMPARE(window.Results()[1].HerbCount, 3);
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 0);
        QCOMPARE(window.CurrentId(), 1);
        // -1 stands for no highlighted row. Selection and highlight are separate: row 0 is already
        // selected here.
        QCOMPARE(Child<ListBox>(window, u"ResultList")->HoverRow(), -1);
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(), QStringLiteral("方剂1"));
        QVERIFY(Child<FlatButton>(window, u"CopyButton")->isEnabled());
        QVERIFY(Child<FlatButton>(window, u"FavoriteButton")->isEnabled());
        QCOMPARE(Child<FlatButton>(window, u"FavoriteButton")->Caption(), QStringLiteral("☆ 收藏"));
        QCOMPARE(Child<QPlainTextEdit>(window, u"SourceMemo")->toPlainText(),
                 QStringLiteral("出处1"));
        QCOMPARE(Child<QPlainTextEdit>(window, u"UsageMemo")->toPlainText(),
                 QStringLiteral("用法1"));
        // No history yet.
        QVERIFY(Shown(Child<QLabel>(window, u"HistoryEmptyLabel")));
        for (FlatButton* button : HistoryButtons(window))
            QVERIFY(!Shown(button));
        // The results are in place while the timer is idle, so the first search does not leave a
        // delayed second one pending.
        QVERIFY(!Child<QTimer>(window, u"SearchTimer")->isActive());
        QCOMPARE(Child<QTimer>(window, u"SearchTimer")->interval(), 320);
        QVERIFY(Child<QTimer>(window, u"SearchTimer")->isSingleShot());
        // Depth 0 means that each wait cursor raised during construction has been taken down
        // again.
        QCOMPARE(fixture.Effects.WaitDepth, 0);
        QVERIFY(fixture.Effects.Boxes.isEmpty());
    }

    void historyRowsFillTheButtons() {
        // Rows go in as 一, 二, 三 and the buttons must list them newest first, so button 0 shows 三
        // and button 2 shows 一. With three rows, the fourth button stays hidden.
        MainFixture fixture(
            3, QStringLiteral("insert into search_history(keyword, scope, hit_count) values"
                              "('一', 0, 1), ('二', 2, 1), ('三', 0, 0);"));
        MainWindow window(*fixture.Data);
        QVERIFY(!Shown(Child<QLabel>(window, u"HistoryEmptyLabel")));
        const auto buttons = HistoryButtons(window);
        QCOMPARE(buttons[0]->Caption(), QStringLiteral("三"));
        QCOMPARE(buttons[2]->Caption(), QStringLiteral("一"));
        QVERIFY(Shown(buttons[2]));
        QVERIFY(!Shown(buttons[3]));
    }

    // Blank here means spaces, tabs and line breaks. The full-width space counts as text, so a
    // check built on QString::trimmed(), which strips that character too, would fail the last row.
    void cautionCardOnlyForNonBlankCaution_data() {
        QTest::addColumn<QString>("caution");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks and line breaks") << " \r\n\t " << false;
        QTest::newRow("text") << "孕妇慎用\r\n忌生冷" << true;
        QTest::newRow("full-width space is not blank") << "　" << true;
    }
    void cautionCardOnlyForNonBlankCaution() {
        QFETCH(QString, caution);
        QFETCH(bool, shown);
        // Apostrophes are doubled because the text is pasted into an SQL literal; a new row
        // containing one would otherwise end the literal early.
        MainFixture fixture(1, QStringLiteral("update recipe set caution = '%1';")
                                   .arg(QString(caution).replace(u'\'', QStringLiteral("''"))));
        MainWindow window(*fixture.Data);
        QCOMPARE(Shown(Child<CardPanel>(window, u"CautionCard")), shown);
        // The memo is filled even when its card is hidden. The editor hands lines back separated
        // by a bare line feed, so "孕妇慎用\r\n忌生冷" is expected without its carriage return.
        QCOMPARE(Child<QPlainTextEdit>(window, u"CautionMemo")->toPlainText(),
                 QString(caution).replace(u'\r', QString()));
    }

    void herbListAndTitle() {
        // Formula 2 loses its herb rows while formula 1 keeps three. The remark with a bar in it
        // must come through whole, so no step on the way to the list may split an entry at that
        // character.
        MainFixture fixture(2, QStringLiteral("delete from recipe_detail where recipe_id = 2;"
                                              "update recipe_detail set remark = '炙|蜜' "
                                              "where herb = '甘草';"));
        MainWindow window(*fixture.Data);
        QCOMPARE(Child<QLabel>(window, u"HerbTitleLabel")->text(),
                 QStringLiteral("用药明细（3 味）"));
        // A herb without a remark ends after its dose, as 桂枝 does; the 备注 part is added only when
        // there is something to put in it.
        QCOMPARE(Child<ListBox>(window, u"HerbList")->Items(),
                 QStringList({QStringLiteral("桂枝 9g"), QStringLiteral("芍药 6g 备注：酒炒"),
                              QStringLiteral("甘草 3g 备注：炙|蜜")}));

        // The second formula has no herb rows; its title counts what was read, not the hit.
        QTest::mouseClick(Child<ListBox>(window, u"ResultList")->viewport(), Qt::LeftButton, {},
                          Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QCOMPARE(window.CurrentId(), 2);
        QCOMPARE(Child<QLabel>(window, u"HerbTitleLabel")->text(),
                 QStringLiteral("用药明细（0 味）"));
        QCOMPARE(Child<ListBox>(window, u"HerbList")->Count(), 0);
    }

    void favouriteCaption() {
        // Only formula 1 is a favourite. Moving on to formula 2 must bring the hollow star back,
        // which shows that the caption is worked out again for each formula and not left over from
        // the last one.
        MainFixture fixture(2, QStringLiteral("insert into favorite(recipe_id, note, created_at) "
                                              "values(1, '', '2024-01-01 00:00:00');"));
        MainWindow window(*fixture.Data);
        QCOMPARE(Child<FlatButton>(window, u"FavoriteButton")->Caption(),
                 QStringLiteral("★ 已收藏"));
        QTest::mouseClick(Child<ListBox>(window, u"ResultList")->viewport(), Qt::LeftButton, {},
                          Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QCOMPARE(Child<FlatButton>(window, u"FavoriteButton")->Caption(), QStringLiteral("☆ 收藏"));
    }

    // With nothing to select, the current id is 0 and the name label holds its prompt. The herb
    // title then carries no count at all, unlike a formula without herbs, whose title says 0 味.
    void emptyDatabaseLeavesThePaneEmpty() {
        MainFixture fixture(0);
        MainWindow window(*fixture.Data);
        QCOMPARE(Child<QLabel>(window, u"ResultLabel")->text(),
                 QStringLiteral("共 0 条方剂（显示前 0 条）"));
        QCOMPARE(Child<ListBox>(window, u"ResultList")->Count(), 0);
        QCOMPARE(window.CurrentId(), 0);
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(),
                 QStringLiteral("请选择左侧方剂"));
        QVERIFY(!Child<FlatButton>(window, u"CopyButton")->isEnabled());
        QVERIFY(!Child<FlatButton>(window, u"FavoriteButton")->isEnabled());
        QCOMPARE(Child<QLabel>(window, u"HerbTitleLabel")->text(), QStringLiteral("用药明细"));
        QVERIFY(!Shown(Child<CardPanel>(window, u"CautionCard")));
    }

    void clicksAndKeysShowTheSelectedHit() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* viewport = Child<ListBox>(window, u"ResultList")->viewport();
        // ItemRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself. Row 2 is the third item, hence id 3.
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          Child<ListBox>(window, u"ResultList")->ItemRect(2).center());
        QCOMPARE(window.CurrentId(), 3);
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(), QStringLiteral("方剂3"));
        // A double click must select like a single one: it moves from row 2 back to row 1, which
        // leaves the Down key below a row to move to.
        QTest::mouseDClick(viewport, Qt::LeftButton, {},
                           Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QCOMPARE(window.CurrentId(), 2);
        Child<ListBox>(window, u"ResultList")->setFocus();
        QTest::keyClick(Child<ListBox>(window, u"ResultList"), Qt::Key_Down);
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 2);
        QCOMPARE(window.CurrentId(), 3);
        QCOMPARE(fixture.Effects.WaitDepth, 0);
    }

    // Chinese reaches a focused list through the input method: the list jumps to the
    // first name that starts with the committed text, and that hit must be shown.
    void inputMethodInTheListShowsTheHit() {
        // Only the third name now begins with 桂, so landing on row 2 can come from nothing but the
        // prefix match.
        MainFixture fixture(3, QStringLiteral("update recipe set name = '桂枝汤' where id = 3;"));
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Child<ListBox>(window, u"ResultList")->setFocus();
        // Sending the event by hand bypasses the platform's input method, which delivers text only
        // to widgets with this attribute. Without this check the test could pass while real typing
        // never reached the list.
        QVERIFY(Child<ListBox>(window, u"ResultList")->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("桂"));
        QApplication::sendEvent(Child<ListBox>(window, u"ResultList"), &commit);
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 2);
        QCOMPARE(window.CurrentId(), 3);
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(), QStringLiteral("桂枝汤"));
    }

    // A newly shown formula starts at its top, wherever the previous one was scrolled to.
    void newFormulaIsShownFromTheTop_data() {
        QTest::addColumn<QString>("scroller");
        QTest::newRow("detail pane") << QStringLiteral("DetailScroll");
        QTest::newRow("herb list") << QStringLiteral("HerbList");
    }
    // Scrolls the first formula to its end, selects the second and expects position 0. The same
    // steps serve the detail pane and the herb list, which are found through their common scroll
    // area base class.
    void newFormulaIsShownFromTheTop() {
        QFETCH(QString, scroller);
        // Both formulas get a caution and 30 extra herbs, making 33 each, so that the pane and the
        // list overflow for the second formula as well. If the second were short, its bar would
        // drop to 0 by itself.
        QString rows = QStringLiteral("update recipe set caution = '忌';");
        for (int i = 0; i < 30; ++i)
            rows += QStringLiteral("insert into recipe_detail(recipe_id, herb, dose, remark) "
                                   "values(1, '药%1', '3g', ''), (2, '药%1', '3g', '');")
                        .arg(i);
        MainFixture fixture(2, rows);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* area = window.findChild<QAbstractScrollArea*>(scroller);
        QVERIFY(area);
        QScrollBar* bar = area->verticalScrollBar();
        // A bar with nothing to scroll always stands at 0, and the final comparison would then
        // prove nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTest::mouseClick(Child<ListBox>(window, u"ResultList")->viewport(), Qt::LeftButton, {},
                          Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QCOMPARE(bar->value(), 0);
    }

    void hoverFollowsThePointerAndIsNotReset() {
        MainFixture fixture(2);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* viewport = Child<ListBox>(window, u"ResultList")->viewport();
        QTest::mouseMove(viewport, Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        // The highlight may change only after the move has passed through the event loop, so the
        // value is polled instead of read once.
        QTRY_COMPARE(Child<ListBox>(window, u"ResultList")->HoverRow(), 1);
        QTest::mouseMove(viewport, Child<ListBox>(window, u"ResultList")->ItemRect(0).center());
        QTRY_COMPARE(Child<ListBox>(window, u"ResultList")->HoverRow(), 0);
        // Below the last item there is none.
        QTest::mouseMove(
            viewport, QPoint(20, Child<ListBox>(window, u"ResultList")->ItemRect(1).bottom() + 30));
        QTRY_COMPARE(Child<ListBox>(window, u"ResultList")->HoverRow(), -1);
        // Puts the highlight back on row 1 first. Left at -1, the list could not show whether
        // leaving it resets the highlight.
        QTest::mouseMove(viewport, Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QTRY_COMPARE(Child<ListBox>(window, u"ResultList")->HoverRow(), 1);
        // Leaving the list keeps the highlight.
        QTest::mouseMove(Child<QLabel>(window, u"DetailNameLabel"), QPoint(5, 5));
        // A value that must not change cannot be polled, since the first look would already
        // succeed. The fixed wait gives a late leave event time to do its harm.
        QTest::qWait(20);
        QCOMPARE(Child<ListBox>(window, u"ResultList")->HoverRow(), 1);
    }

    // Without recipe_detail the first search fails, yet the constructor must catch that, report it
    // in one box, log it and return a usable window. The statistics behave differently; see
    // missingStatisticsEndConstruction.
    void failingFirstSearchIsReportedAndConstructionCompletes() {
        MainFixture fixture(2, QStringLiteral("drop table recipe_detail;"));
        MainWindow window(*fixture.Data);
        QCOMPARE(fixture.Effects.Boxes.size(), 1);
        QCOMPARE(fixture.Effects.Boxes[0].Kind, RecordingSideEffects::Box::Error);
        QVERIFY(fixture.Effects.Boxes[0].Text.startsWith(QStringLiteral("查询失败：")));
        QVERIFY(fixture.Effects.Boxes[0].Text.contains(QStringLiteral("recipe_detail")));
        QCOMPARE(fixture.Effects.WaitDepth, 0);
        // The caption keeps its loading text, because the search failed before there was a result
        // to announce.
        QCOMPARE(Child<QLabel>(window, u"ResultLabel")->text(),
                 QStringLiteral("正在载入方剂数据…"));
        // The same message must also reach the log directory, in a single file.
        const QStringList logs = QDir(fixture.Dir.LogsPath()).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(QDir(fixture.Dir.LogsPath()).filePath(logs[0]));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("查询失败：")));
    }

    // A failure while reading the statistics is not turned into a message box: the exception
    // leaves the constructor, so whoever creates the window has to handle DatabaseError.
    void missingStatisticsEndConstruction() {
        MainFixture fixture(1, QStringLiteral("drop table meta;"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, MainWindow(*fixture.Data));
    }

    void failureAfterAClickIsReportedAndTheWindowGoesOn() {
        MainFixture fixture(2);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The table goes only after construction, so the first search succeeds and the click is
        // what fails. Exec answers with an error text that is empty on success.
        QVERIFY(fixture.Dir.Exec(QStringLiteral("drop table recipe_detail;")).isEmpty());
        QTest::mouseClick(Child<ListBox>(window, u"ResultList")->viewport(), Qt::LeftButton, {},
                          Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QCOMPARE(fixture.Effects.Boxes.size(), 1);
        QCOMPARE(fixture.Effects.Boxes[0].Caption, QStringLiteral("杏林拾珍"));
        QVERIFY(fixture.Effects.Boxes[0].Text.endsWith(u'.'));
        QCOMPARE(fixture.Effects.WaitDepth, 0);
        // What was written before the failure stays.
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(), QStringLiteral("方剂2"));
        QVERIFY(window.isVisible());
    }

    // All six scopes and every recorded search can be seen and clicked at every size the
    // window allows, if need be after scrolling the column; at the designed size the column
    // stands as designed.
    void navigationColumnReachableAtEverySize_data() {
        // These are sizes of the area inside the frame. The first two are lower than the designed
        // 792, where the column may need scrolling; the last two are not.
        QTest::addColumn<QSize>("client");
        QTest::newRow("smallest") << QSize(1024, 680);
        QTest::newRow("maximised on 1366 x 768") << QSize(1366, 705);
        QTest::newRow("designed") << QSize(1264, 792);
        QTest::newRow("tall") << QSize(1264, 1100);
    }
    void navigationColumnReachableAtEverySize() {
        QFETCH(QSize, client);
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        // Six searches give every history button a keyword, so none is hidden. The last three name
        // formulas that were not seeded, and a search without a hit has to be recorded too.
        for (int i = 1; i <= 6; ++i) {
            Child<QLineEdit>(window, u"SearchEdit")->setText(QStringLiteral("方剂%1").arg(i));
            Child<FlatButton>(window, u"SearchButton")->click();
        }
        window.resize(client);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* column = window.findChild<QScrollArea*>(QStringLiteral("NavScroll"));
        QVERIFY(column);
        // The history panel is itself a scroll area inside the scrolling column, so a button can
        // be cut off by either of them.
        auto* history = qobject_cast<QScrollArea*>(Child<QFrame>(window, u"HistoryPanel"));
        QVERIFY(history);
        // Keeps the layout from squeezing the panel to almost nothing at small sizes, where
        // scrolling would still technically reach the buttons.
        QVERIFY(Child<QFrame>(window, u"HistoryPanel")->height() >= 64);

        const auto scopes = ScopeButtons(window);
        QList<FlatButton*> buttons(scopes.begin(), scopes.end());
        for (FlatButton* button : HistoryButtons(window))
            buttons << button;
        for (FlatButton* button : buttons) {
            QVERIFY(button->isVisible());
            // The inner area scrolls first because that moves the button within the column; the
            // outer one then works from its final place.
            history->ensureWidgetVisible(button, 0, 0);
            column->ensureWidgetVisible(button, 0, 0);
            const QPoint centre = button->mapTo(&window, button->rect().center());
            // isVisible() stays true for a button that is clipped or covered. childAt() returns
            // what a click at that point would hit, so this is the real proof that the button can
            // be reached.
            QCOMPARE(window.childAt(centre), static_cast<QWidget*>(button));
        }
        // At 792 the column starts at 84 and is 792 - 114 = 678 high, so it ends at 762 and leaves
        // 30 below. At 1100 it grows to 986 with the same margins.
        if (client.height() >= 792) {
            QVERIFY(!column->verticalScrollBar()->isVisible());
            QCOMPARE(Child<CardPanel>(window, u"Nav")->mapTo(&window, QPoint(0, 0)), QPoint(0, 84));
            QCOMPARE(Child<CardPanel>(window, u"Nav")->size(), QSize(224, client.height() - 114));
        }
    }

    // A history that cannot be read leaves the buttons as they were.
    void failedHistoryReadKeepsTheButtons() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        Child<QLineEdit>(window, u"SearchEdit")->setText(QStringLiteral("方剂2"));
        Child<FlatButton>(window, u"SearchButton")->click();
        QVERIFY(Shown(Child<FlatButton>(window, u"HistoryButton1")));
        // The table is created again without its keyword column: it exists, but a statement that
        // names that column fails. This comes after a good search, so there is a filled button to
        // lose.
        QVERIFY(fixture.Dir
                    .Exec(QStringLiteral("drop table search_history; "
                                         "create table search_history(id integer primary key);"))
                    .isEmpty());
        Child<FlatButton>(window, u"NavNameButton")->click();
        QCOMPARE(fixture.Effects.Boxes.size(), 1);
        QVERIFY(fixture.Effects.Boxes[0].Text.startsWith(QStringLiteral("查询失败：")));
        QVERIFY(Shown(Child<FlatButton>(window, u"HistoryButton1")));
        QCOMPARE(Child<FlatButton>(window, u"HistoryButton1")->Caption(), QStringLiteral("方剂2"));
        QVERIFY(!Shown(Child<QLabel>(window, u"HistoryEmptyLabel")));
    }

    // The favourite toggle and the random pick wait on the database like a search does.
    void slowCommandsShowTheWaitCursor() {
        MainFixture fixture(2);
        MainWindow window(*fixture.Data);
        // The counter only grows and construction may have raised it already, so each command is
        // compared with the count just before its click.
        const int before = fixture.Effects.WaitCursorShows;
        Child<FlatButton>(window, u"FavoriteButton")->click();
        QVERIFY(fixture.Effects.WaitCursorShows > before);
        QCOMPARE(fixture.Effects.WaitDepth, 0);

        // -1 tells "no box appeared" apart from "a box appeared at depth 0".
        int depthAtBox = -1;
        // Notes the depth at the moment the box opens. Reading it after the click would be too
        // late, since a cursor still up behind the box could have been taken down by then.
        fixture.Effects.OnBox = [&](const RecordingSideEffects::Box&) {
            depthAtBox = fixture.Effects.WaitDepth;
        };
        // With these tables gone the random pick cannot succeed, so it has to raise the wait
        // cursor, fail, lower the cursor and only then open its box.
        QVERIFY(fixture.Dir
                    .Exec(QStringLiteral("drop table recipe_detail; drop table favorite; "
                                         "drop table recipe;"))
                    .isEmpty());
        const int shows = fixture.Effects.WaitCursorShows;
        Child<FlatButton>(window, u"RandomButton")->click();
        QCOMPARE(fixture.Effects.Boxes.size(), 1);
        QVERIFY(fixture.Effects.WaitCursorShows > shows);
        QCOMPARE(depthAtBox, 0);
    }

    void searchTimerIsPrecise() {
        MainFixture fixture(1);
        MainWindow window(*fixture.Data);
        // Qt's default coarse timer may be off by about 5 percent, here some 16 ms of the 320; a
        // precise one keeps to the millisecond.
        QCOMPARE(Child<QTimer>(window, u"SearchTimer")->timerType(), Qt::PreciseTimer);
        QCOMPARE(Child<QTimer>(window, u"SearchTimer")->interval(), 320);
    }

    // move() places the frame's corner: the frame is part of what is centred.
    void centredWithItsFrame_data() {
        // Half of the space left over goes to each side: (1400 - 1264) / 2 = 68 and (900 - 792) /
        // 2 = 54. With a frame the outer size counts, giving 67 and 39.
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("no frame") << QRect(0, 0, 1400, 900) << QSize(1264, 792) << QPoint(68, 54);
        QTest::newRow("framed") << QRect(0, 0, 1400, 900) << QSize(1266, 822) << QPoint(67, 39);
        // The area need not start at 0. The result is 64 + (1856 - 1266) / 2 = 359; without the
        // area's own origin it would be 295, too far left.
        QTest::newRow("panel on the left")
            << QRect(64, 0, 1856, 1080) << QSize(1266, 822) << QPoint(359, 129);
    }
    void centredWithItsFrame() {
        QFETCH(QRect, area);
        QFETCH(QSize, outer);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredTopLeft(area, outer), topLeft);
    }

    void everyControlHasAnAccessibleName() {
        MainFixture fixture(1);
        MainWindow window(*fixture.Data);
        // Searches all descendants, so a control added later is covered without touching this
        // test. It needs an accessible name as soon as it has an object name.
        const auto controls = window.findChildren<QWidget*>();
        for (QWidget* control : controls) {
            if (control->objectName().isEmpty() || control->objectName().startsWith(u'q'))
                continue; // the toolkit's own parts (viewports, scroll bars)
            // A label is heard as its text; one that shows nothing has nothing to say.
            const auto* label = qobject_cast<QLabel*>(control);
            // Labels pass without a name of their own, as their text is read out instead;
            // tst_ScreenReader.cpp checks that the text heard is the one shown.
            const bool named = !control->accessibleName().isEmpty() || label;
            QVERIFY2(named, qPrintable(control->objectName()));
        }
    }
};

// Supplies main() with an application object and runs the slots. The generated moc code has to be
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
