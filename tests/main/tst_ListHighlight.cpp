// The highlighted hit is always the formula the detail pane shows: only a plain left click
// on a hit or the keyboard moves the highlight, and then the hit is shown.
#include "ControlLookup.h"
#include "MainFixture.h"
#include "ui/main/ListBox.h"
#include "ui/main/MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

enum class Gesture {
    RightClick,
    MiddleClick,
    DragToOther,
    ClickBelowLast,
    CtrlClickSelected,
    CtrlClickOther,
    RightDoubleClick
};

void Perform(ListBox* list, Gesture gesture) {
    QWidget* viewport = list->viewport();
    const QPoint first = list->ItemRect(0).center();
    const QPoint other = list->ItemRect(2).center();
    switch (gesture) {
    case Gesture::RightClick:
        QTest::mouseClick(viewport, Qt::RightButton, {}, other);
        break;
    case Gesture::MiddleClick:
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, other);
        break;
    case Gesture::DragToOther: {
        // Pressed on the selected hit, released over another one.
        QTest::mousePress(viewport, Qt::LeftButton, {}, first);
        QMouseEvent move(QEvent::MouseMove, QPointF(other), viewport->mapToGlobal(QPointF(other)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, other);
        break;
    }
    case Gesture::ClickBelowLast:
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          QPoint(20, list->ItemRect(list->Count() - 1).bottom() + 20));
        break;
    case Gesture::CtrlClickSelected:
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, first);
        break;
    case Gesture::CtrlClickOther:
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, other);
        break;
    case Gesture::RightDoubleClick:
        QTest::mouseDClick(viewport, Qt::RightButton, {}, other);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestListHighlight : public QObject {
    Q_OBJECT
private slots:
    void gesturesThatShowNothingMoveNothing_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("right click") << Gesture::RightClick;
        QTest::newRow("middle click") << Gesture::MiddleClick;
        QTest::newRow("left drag") << Gesture::DragToOther;
        QTest::newRow("click below the last hit") << Gesture::ClickBelowLast;
        QTest::newRow("ctrl+click on the selected hit") << Gesture::CtrlClickSelected;
        QTest::newRow("ctrl+click on another hit") << Gesture::CtrlClickOther;
        QTest::newRow("right double click") << Gesture::RightDoubleClick;
    }
    void gesturesThatShowNothingMoveNothing() {
        QFETCH(Gesture, gesture);
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 0);
        QCOMPARE(window.CurrentId(), 1);

        Perform(Child<ListBox>(window, u"ResultList"), gesture);
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 0);
        QCOMPARE(window.CurrentId(), 1);
        QCOMPARE(Child<QLabel>(window, u"DetailNameLabel")->text(), QStringLiteral("方剂1"));

        // The herb list keeps its own highlight by the same rule.
        Child<ListBox>(window, u"HerbList")->SetItemIndex(0);
        Perform(Child<ListBox>(window, u"HerbList"), gesture);
        QCOMPARE(Child<ListBox>(window, u"HerbList")->ItemIndex(), 0);
    }

    // Keys that would only move the current item or clear the selection move the highlight
    // together with the pane, or not at all.
    void keysKeepHighlightAndPaneTogether_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("index");
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 1;
        QTest::newRow("ctrl+down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 1;
        QTest::newRow("ctrl+space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << int(Qt::NoModifier) << 2;
    }
    void keysKeepHighlightAndPaneTogether() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, index);
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Child<ListBox>(window, u"ResultList")->setFocus();
        QTest::keyClick(Child<ListBox>(window, u"ResultList"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), index);
        QCOMPARE(window.CurrentId(), index + 1);
    }

    // The hovered hit keeps its colour when the pointer leaves the list and after a new
    // search, until the pointer moves over the list again.
    void hoveredHitStaysMarked() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ListBox* list = Child<ListBox>(window, u"ResultList");
        // Below the composition line of a card there is only its background.
        const auto backgroundOf = [list](int row) {
            const QRect rect = list->ItemRect(row);
            return list->viewport()->grab().toImage().pixelColor(rect.left() + 200,
                                                                 rect.top() + 100);
        };
        const QColor hovered(0xF0, 0xEF, 0xF6);
        const QColor plain(Qt::white);

        // A double click of the tests above leaves its button held for the test tool; with a
        // button held the pointer would only drag.
        for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (QApplication::mouseButtons() & held)
                QTest::mouseRelease(Child<QLabel>(window, u"DetailNameLabel"), held, {},
                                    QPoint(5, 5));
        }

        QTest::mouseMove(list->viewport(), list->ItemRect(1).center());
        QTRY_COMPARE(backgroundOf(1), hovered);
        QCOMPARE(backgroundOf(2), plain);
        QTest::mouseMove(Child<QLabel>(window, u"DetailNameLabel"), QPoint(5, 5));
        QCOMPARE(backgroundOf(1), hovered);

        QTest::keyClick(Child<QLineEdit>(window, u"SearchEdit"), Qt::Key_Return);
        QCOMPARE(list->ItemIndex(), 0);
        QCOMPARE(backgroundOf(1), hovered);

        QTest::mouseMove(list->viewport(), list->ItemRect(2).center());
        QTRY_COMPARE(backgroundOf(2), hovered);
        QCOMPARE(backgroundOf(1), plain);
    }

    void leftClickAndDoubleClickStillShowTheHit() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* viewport = Child<ListBox>(window, u"ResultList")->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier,
                          Child<ListBox>(window, u"ResultList")->ItemRect(2).center());
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 2);
        QCOMPARE(window.CurrentId(), 3);
        QTest::mouseDClick(viewport, Qt::LeftButton, {},
                           Child<ListBox>(window, u"ResultList")->ItemRect(1).center());
        QCOMPARE(Child<ListBox>(window, u"ResultList")->ItemIndex(), 1);
        QCOMPARE(window.CurrentId(), 2);
    }
};

QTEST_MAIN(TestListHighlight)
#include "tst_ListHighlight.moc"
