// What a screen reader hears of the main window must follow what the window shows, and
// every command must be reachable from the keyboard.
#include "ControlLookup.h"
#include "MainFixture.h"
#include "ui/main/ListBox.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/FlatButton.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Asks the accessibility layer, as a screen reader would, instead of reading the widget's
// property. The marker text keeps a missing interface apart from an empty name, which is a valid
// answer for DateLabel, and avoids a null dereference.
QString HeardName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Searches by name, as the search button does, and records the keyword.
void Search(MainWindow& window, const QString& keyword) {
    // The scope button is clicked only when another scope is active, so a second call changes
    // nothing but the keyword.
    if (window.CurrentScope() != SearchScope::Name)
        Child<FlatButton>(window, u"NavNameButton")->click();
    Child<QLineEdit>(window, u"SearchEdit")->setText(keyword);
    // The click searches within the call, so callers can check labels and history as soon as this
    // returns.
    Child<FlatButton>(window, u"SearchButton")->click();
}

} // namespace

// Each slot changes the window through its controls and then compares what is heard, focused or
// triggered with what is shown. Names are asked for again after each change, so one that was set
// once and never updated is caught.
class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    // Every label is heard as the text it shows now, not as its design-time caption.
    void labelsAreHeardAsTheyShowNow() {
        MainFixture fixture(3, QStringLiteral("insert into meta(key, value) values"
                                              "('recipe_count', '3'), ('detail_count', '9');"));
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Search(window, QStringLiteral("方剂2"));
        QCOMPARE(Child<QLabel>(window, u"ResultLabel")->text(),
                 QStringLiteral("找到 1 条匹配结果：「方剂2」"));
        // Covers every label in the window, including ones added later. The checks below then pin
        // a few to literal texts, since this loop only proves that the heard and the shown text
        // agree.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->accessibleName().isEmpty())
                continue; // named on purpose where the text alone would mislead
            QCOMPARE(HeardName(label), label->text());
        }
        QCOMPARE(HeardName(Child<QLabel>(window, u"RecipeCountLabel")), QStringLiteral("方剂  3"));
        QCOMPARE(HeardName(Child<QLabel>(window, u"DetailCountLabel")),
                 QStringLiteral("明细  9 条用药记录"));
        QCOMPARE(HeardName(Child<QLabel>(window, u"DetailNameLabel")), QStringLiteral("方剂2"));
        // DateLabel is expected to be heard as nothing at all.
        QCOMPARE(HeardName(Child<QLabel>(window, u"DateLabel")), QString());

        // No formula matches, so the name label falls back to its prompt. A heard name still
        // saying 方剂2 would announce a formula that is no longer on screen.
        Search(window, QStringLiteral("没有这个"));
        QCOMPARE(HeardName(Child<QLabel>(window, u"DetailNameLabel")),
                 QStringLiteral("请选择左侧方剂"));
        QCOMPARE(HeardName(Child<QLabel>(window, u"ResultLabel")),
                 Child<QLabel>(window, u"ResultLabel")->text());
    }

    void historyButtonsAreHeardAsWhatTheyHold() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        // The newest search takes button 1, so the second keyword is expected there and the first
        // has moved to button 2. The heard name adds a prefix telling what the bare keyword is.
        Search(window, QStringLiteral("桂枝"));
        Search(window, QStringLiteral("方剂1"));
        QCOMPARE(HeardName(Child<FlatButton>(window, u"HistoryButton1")),
                 QStringLiteral("最近搜索：方剂1"));
        QCOMPARE(HeardName(Child<FlatButton>(window, u"HistoryButton2")),
                 QStringLiteral("最近搜索：桂枝"));
    }

    void favouriteButtonIsHeardAsItsState() {
        MainFixture fixture(2);
        MainWindow window(*fixture.Data);
        // The caption shows a star before the word, but the heard name leaves it out and tells the
        // state in words alone: 收藏 before the click, 已收藏 after it.
        QCOMPARE(HeardName(Child<FlatButton>(window, u"FavoriteButton")), QStringLiteral("收藏"));
        Child<FlatButton>(window, u"FavoriteButton")->click();
        QCOMPARE(Child<FlatButton>(window, u"FavoriteButton")->Caption(),
                 QStringLiteral("★ 已收藏"));
        QCOMPARE(HeardName(Child<FlatButton>(window, u"FavoriteButton")), QStringLiteral("已收藏"));
    }

    // The rows keep the names they had; the focused row shows a dotted frame on screen.
    void focusedRowIsFramedAndRowsKeepTheirNames() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(Child<ListBox>(window, u"ResultList"));
        // Checks the count before child(1) is used, as a missing child would give a null pointer
        // there.
        QVERIFY(list && list->childCount() >= 3);
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("方剂2"));

        const QRect row = Child<ListBox>(window, u"ResultList")->ItemRect(1);
        // Grabs the list anew on each call and reads a pixel on the top edge of row 1, two pixels
        // in, where a dot of the frame is expected.
        const auto cornerOf = [&] {
            const QImage shot = Child<ListBox>(window, u"ResultList")->viewport()->grab().toImage();
            return shot.pixelColor(row.topLeft() + QPoint(2, 0));
        };
        const QColor unfocused = cornerOf();
        Child<ListBox>(window, u"ResultList")->setFocus();
        // Row 0 is selected at the start, so one Down moves both the selection and the focus to
        // row 1, the row whose pixel is read.
        QTest::keyClick(Child<ListBox>(window, u"ResultList"), Qt::Key_Down);
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 1);
        const QColor framed = cornerOf();
        // Selecting the row changes its background as well, so a mere difference does not prove a
        // frame. The exact colour below does: #D8E2F1 inverted is #271D0E.
        QVERIFY2(framed != unfocused, qPrintable(framed.name()));
        // Inverted: the selected background #D8E2F1 turns into its complement.
        QCOMPARE(framed, QColor(0xFF - 0xD8, 0xFF - 0xE2, 0xFF - 0xF1));
    }

    // Every command has a key of its own, named in its tooltip and description.
    void everyCommandHasAKey_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("control");
        QTest::newRow("scope 3") << QKeySequence(QStringLiteral("Alt+3")) << "NavHerbButton";
        QTest::newRow("scope 6") << QKeySequence(QStringLiteral("Alt+6")) << "NavFavoriteButton";
        QTest::newRow("copy") << QKeySequence(QStringLiteral("Ctrl+Shift+C")) << "CopyButton";
        QTest::newRow("favourite") << QKeySequence(QStringLiteral("Ctrl+B")) << "FavoriteButton";
        QTest::newRow("random") << QKeySequence(QStringLiteral("Ctrl+R")) << "RandomButton";
        QTest::newRow("export") << QKeySequence(QStringLiteral("Ctrl+S")) << "ExportButton";
        QTest::newRow("reset") << QKeySequence(QStringLiteral("Ctrl+L")) << "ClearButton";
        QTest::newRow("author page") << QKeySequence(QStringLiteral("Alt+L")) << "LinkLabel";
        // The menu of recent searches has no button of its own, so its key is announced on the
        // first history button.
        QTest::newRow("recent searches")
            << QKeySequence(QStringLiteral("Ctrl+H")) << "HistoryButton1";
    }
    void everyCommandHasAKey() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, control);
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        auto* widget = window.findChild<QWidget*>(control);
        QVERIFY(widget);
        // Uses the platform's spelling of the keys, which differs between systems, so the tooltip
        // and the description must be built in the same way and not from a fixed string.
        const QString named = keys.toString(QKeySequence::NativeText);
        QVERIFY2(widget->toolTip().contains(named), qPrintable(widget->toolTip()));
        QVERIFY2(widget->accessibleDescription().contains(named),
                 qPrintable(widget->accessibleDescription()));
    }

    // The keys work from the search box, where the focus starts, and do what a click does.
    void keysDoWhatTheirControlsDo() {
        MainFixture fixture(3);
        // The save prompt gets an empty answer, so Ctrl+S is judged only by the request it makes.
        fixture.Effects.SaveAnswer.clear();
        MainWindow window(*fixture.Data);
        window.show();
        // Shortcuts and focus work only in the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(Child<QLineEdit>(window, u"SearchEdit")->hasFocus());

        // Each key goes to the search box, so the test also fails if the line edit keeps a
        // combination for itself. The steps build on one another: this one leaves the scope on
        // Effect, which makes the later reset to All a real change.
        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_4, Qt::AltModifier);
        QCOMPARE(window.CurrentScope(), SearchScope::Effect);
        QVERIFY(Child<FlatButton>(window, u"NavEffectButton")->Selected());

        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fixture.Effects.ClipboardWrites.size(), 1);

        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(Child<FlatButton>(window, u"FavoriteButton")->Caption(),
                 QStringLiteral("★ 已收藏"));

        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fixture.Effects.SaveRequests.size(), 1);

        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(window.CurrentScope(), SearchScope::All);

        // Shares its letter with the reset above and differs only in the modifier; one must not
        // set off the other.
        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(fixture.Effects.OpenedUrls.size(), 1);

        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(Child<QLabel>(window, u"ResultLabel")
                    ->text()
                    .startsWith(QStringLiteral("已随机选取一方：")));

        // Ctrl+Shift+F still does nothing; Ctrl+F still goes to the search box.
        const QString caption = Child<QLabel>(window, u"ResultLabel")->text();
        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_F,
                        Qt::ControlModifier | Qt::ShiftModifier);
        // The caption still names the random pick, so the unused combination started no search.
        QCOMPARE(Child<QLabel>(window, u"ResultLabel")->text(), caption);
        // Checked last so that it covers the whole sequence: none of the commands ended in a
        // message box.
        QCOMPARE(fixture.Effects.Boxes.size(), 0);
    }

    void recentSearchesOpenAsAMenu() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_H, Qt::ControlModifier);
        auto* menu = window.findChild<QMenu*>(QStringLiteral("HistoryMenu"));
        QVERIFY(menu);
        // With no searches recorded the menu still opens, holding one disabled entry instead of
        // appearing empty.
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(!menu->actions()[0]->isEnabled());
        // An open menu takes keyboard input, so it has to go before the next key is sent.
        menu->close();

        Search(window, QStringLiteral("方剂3"));
        Search(window, QStringLiteral("A&B"));
        // Empties the box so that the text found there at the end can only have come from the
        // chosen entry.
        Child<QLineEdit>(window, u"SearchEdit")->clear();
        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_H, Qt::ControlModifier);
        // Looks the menu up again instead of trusting the earlier pointer, which may belong to a
        // menu that has been replaced.
        menu = window.findChild<QMenu*>(QStringLiteral("HistoryMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        // The single ampersand makes 1 the access key, and the doubled one shows a literal
        // ampersand. Without the doubling, A&B would appear as AB with B as an access key.
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("&1  A&&B"));
        // Entry 1 is the older search. Choosing it fills the box, runs the search and moves 方剂3
        // back to the first history button.
        menu->actions()[1]->trigger();
        QCOMPARE(Child<QLineEdit>(window, u"SearchEdit")->text(), QStringLiteral("方剂3"));
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(), QStringLiteral("方剂3"));
        QCOMPARE(Child<FlatButton>(window, u"HistoryButton1")->Caption(), QStringLiteral("方剂3"));
    }
};

// Defines a main() of its own, so this file has to be built as a separate program from
// tst_MainWindow.cpp.
QTEST_MAIN(TestScreenReader)
#include "tst_ScreenReader.moc"
