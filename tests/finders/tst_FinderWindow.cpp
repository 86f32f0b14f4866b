#include "ControlLookup.h"
#include "FakeHerbFinder.h"
#include "MainFixture.h"
#include "ui/combination/CombinationDialog.h"
#include "ui/combination/HerbListEdit.h"
#include "ui/main/Label.h"
#include "ui/main/MainWindow.h"
#include "ui/similar/SimilarDialog.h"
#include "ui/theme/FlatButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>

using namespace lumora;
using namespace lumora::test;

namespace {

// Runs `act` on the next modal dialog of type T once it is open (the dialog must close in it);
// looks for one for about a second.
template <class T> void OnNextDialog(std::function<void(T*)> act, bool* seen = nullptr) {
    if (seen)
        *seen = false;
    // Owned by the application and ended with the test function that asked: `seen` lives on
    // that function's stack.
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(5);
    auto tries = std::make_shared<int>(200);
    const QByteArray test = QTest::currentTestFunction();
    QObject::connect(poll, &QTimer::timeout, [poll, act, seen, tries, test] {
        if (test != QTest::currentTestFunction()) {
            poll->stop();
            poll->deleteLater();
        } else if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            if (seen)
                *seen = true;
            act(dialog);
        } else if (--*tries == 0) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

SearchHit Hit(qint32 id) {
    return {id, QStringLiteral("方剂%1").arg(id), QStringLiteral("出处%1").arg(id), {}, {}, 3};
}

struct Window {
    MainFixture Fixture;
    MainWindow Form{*Fixture.Data};
    FakeHerbFinder* Finder = nullptr;

    Window() {
        auto finder = std::make_unique<FakeHerbFinder>();
        Finder = finder.get();
        Finder->Combination = {{Hit(3), Hit(2)}, 250, true};
        Form.SetHerbFinder(std::move(finder));
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        Activate();
    }

    // Window shortcuts reach the window only while it is active, also after a dialog closed.
    void Activate() {
        Form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form));
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        Activate();
        QTest::keyClick(&Form, key, modifiers);
    }

    // Ctrl+G, then the dialog filled and confirmed.
    void RunCombination(const QString& with, const QString& without) {
        bool seen = false;
        OnNextDialog<CombinationDialog>(
            [with, without](CombinationDialog* dialog) {
                dialog->WithEdit()->setText(with);
                dialog->WithoutEdit()->setText(without);
                dialog->Confirm();
            },
            &seen);
        Press(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(seen);
    }
};

QList<qint32> Ids(const MainWindow& form) {
    QList<qint32> ids;
    for (const SearchHit& hit : form.Results())
        ids << hit.Id;
    return ids;
}

} // namespace

class TestFinderWindow : public QObject {
    Q_OBJECT
private slots:
    void combinationFillsTheResultList() {
        Window window;
        MainWindow& form = window.Form;
        ScopeButtons(form)[std::size_t(SearchScope::Herb)]->click();
        Child<QLineEdit>(form, u"SearchEdit")->setText(QStringLiteral("桂"));
        window.RunCombination(QStringLiteral("桂枝、芍药"), QStringLiteral("大黄"));

        QCOMPARE(window.Finder->Queries.size(), std::size_t(1));
        QCOMPARE(window.Finder->Queries[0].with, (QStringList{"桂枝", "芍药"}));
        QCOMPARE(window.Finder->Queries[0].without, QStringList{"大黄"});
        QCOMPARE(Ids(form), (QList<qint32>{3, 2}));
        QCOMPARE(form.CurrentId(), 3);
        QCOMPARE(Child<QLabel>(form, u"DetailNameLabel")->text(), "方剂3");
        QCOMPARE(Child<QLabel>(form, u"ResultLabel")->text(),
                 "组方检索：含 桂枝、芍药；不含 大黄 · 找到 250 条（显示前 2 条）");
        QCOMPARE(Child<QLineEdit>(form, u"SearchEdit")->text(), QString());
        QVERIFY(Child<QLabel>(form, u"SearchHint")->isVisible());
        QVERIFY(!Child<QTimer>(form, u"SearchTimer")->isActive());
        QCOMPARE(form.CurrentScope(), SearchScope::Herb);
        // Nothing recorded in the history.
        QVERIFY(Child<QLabel>(form, u"HistoryEmptyLabel")->isVisible());

        // The dialog reopens with the last query.
        QString reopened;
        OnNextDialog<CombinationDialog>([&reopened](CombinationDialog* dialog) {
            reopened =
                dialog->WithEdit()->text() + QLatin1Char('|') + dialog->WithoutEdit()->text();
            dialog->reject();
        });
        window.Press(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(reopened, "桂枝、芍药|大黄");
        QCOMPARE(window.Finder->Queries.size(), std::size_t(1));
        QCOMPARE(Ids(form), (QList<qint32>{3, 2}));
    }

    void noHitsEmptiesTheDetailPane() {
        Window window;
        window.Finder->Combination = {{}, 0, true};
        window.RunCombination(QStringLiteral("麻黄"), QString());
        QVERIFY(window.Form.Results().empty());
        QCOMPARE(window.Form.CurrentId(), 0);
        QCOMPARE(Child<QLabel>(window.Form, u"ResultLabel")->text(),
                 "组方检索：含 麻黄 · 找到 0 条");
        QVERIFY(!Child<FlatButton>(window.Form, u"SimilarButton")->isEnabled());
    }

    void ordinarySearchReplacesCombinationHits_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("enter") << "enter";
        QTest::newRow("scope button") << "scope";
        QTest::newRow("reset") << "reset";
        QTest::newRow("esc") << "esc";
        QTest::newRow("typing") << "typing";
    }
    void ordinarySearchReplacesCombinationHits() {
        QFETCH(QString, action);
        Window window;
        MainWindow& form = window.Form;
        window.RunCombination(QStringLiteral("桂枝"), QString());
        QCOMPARE(Ids(form), (QList<qint32>{3, 2}));
        if (action == "enter") {
            Child<QLineEdit>(form, u"SearchEdit")->setFocus();
            QTest::keyClick(Child<QLineEdit>(form, u"SearchEdit"), Qt::Key_Return);
        } else if (action == "scope") {
            ScopeButtons(form)[std::size_t(SearchScope::All)]->click();
        } else if (action == "reset") {
            Child<FlatButton>(form, u"ClearButton")->click();
        } else if (action == "esc") {
            window.Press(Qt::Key_Escape, Qt::NoModifier);
            QVERIFY(Child<QTimer>(form, u"SearchTimer")->isActive());
            FireTimer(*Child<QTimer>(form, u"SearchTimer"));
        } else {
            // Spaces only: the search runs for the empty keyword.
            Child<QLineEdit>(form, u"SearchEdit")->setText(QStringLiteral("  "));
            FireTimer(*Child<QTimer>(form, u"SearchTimer"));
        }
        QCOMPARE(Ids(form), (QList<qint32>{1, 2, 3}));
        QVERIFY(
            !Child<QLabel>(form, u"ResultLabel")->text().startsWith(QStringLiteral("组方检索")));
    }

    void ctrlShiftFOpensNothing() {
        Window window;
        bool seen = true;
        OnNextDialog<CombinationDialog>([](CombinationDialog* dialog) { dialog->reject(); }, &seen);
        window.Press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::qWait(20);
        QVERIFY(!seen);
        QVERIFY(window.Finder->Queries.empty());
    }

    void similarOpensForTheShownFormula() {
        Window window;
        window.Finder->Sheets[1] = MakeSheet(1, "方剂1", "出处1", {{"桂枝", "9g", ""}});
        window.Finder->Similar = {{2, "方剂2", "出处2", 0.9, {}, {}}};
        QVERIFY(Child<FlatButton>(window.Form, u"SimilarButton")->isEnabled());
        QString title;
        int rows = -1;
        OnNextDialog<SimilarDialog>([&](SimilarDialog* dialog) {
            title = dialog->windowTitle();
            rows = dialog->NearestTable()->rowCount();
            dialog->accept();
        });
        window.Press(Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(title, "类方对比");
        QCOMPARE(rows, 1);
    }

    // The added buttons stand beside their neighbours in the row's style, and the labels whose
    // boxes would reach them end before them.
    void placesAtAllowedSizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << QSize(1264, 792);
        QTest::newRow("minimum") << QSize(1024, 680);
        QTest::newRow("wide") << QSize(1600, 900);
    }
    void placesAtAllowedSizes() {
        QFETCH(QSize, size);
        Window window;
        MainWindow& form = window.Form;
        form.resize(size);
        QTRY_COMPARE(form.size(), form.size().expandedTo(form.minimumSize()));
        QCoreApplication::processEvents();

        const QRect clear = Child<FlatButton>(form, u"ClearButton")->geometry();
        const QRect combination = Child<FlatButton>(form, u"CombinationButton")->geometry();
        QCOMPARE(combination, QRect(clear.x() - 8 - 88, clear.y(), 88, clear.height()));
        const QRect copy = Child<FlatButton>(form, u"CopyButton")
                               ->geometry()
                               .translated(Child<QFrame>(form, u"DetailActions")->pos());
        const QRect similar = Child<FlatButton>(form, u"SimilarButton")->geometry();
        QCOMPARE(similar, QRect(copy.x() - 6 - 56, copy.y(), 56, copy.height()));

        QVERIFY(Child<QLabel>(form, u"ResultLabel")->geometry().right() < combination.x());
        QVERIFY(Child<QLabel>(form, u"DetailNameLabel")->geometry().right() < similar.x());
        if (size == QSize(1264, 792))
            QCOMPARE(Child<QLabel>(form, u"ResultLabel")->width(), 480);

        // No visible label of the window lies under an added button.
        for (QLabel* label : form.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect box(label->mapTo(&form, QPoint()), label->size());
            for (QWidget* added :
                 {static_cast<QWidget*>(Child<FlatButton>(form, u"CombinationButton")),
                  static_cast<QWidget*>(Child<FlatButton>(form, u"SimilarButton"))}) {
                const QRect addedBox(added->mapTo(&form, QPoint()), added->size());
                QVERIFY2(!box.intersects(addedBox), qPrintable(label->objectName()));
            }
        }

        // A caption that no longer fits its box ends in an ellipsis and shows whole as a tooltip.
        auto* caption = qobject_cast<Label*>(Child<QLabel>(form, u"ResultLabel"));
        const QString longText = QStringLiteral("组方检索：含 ") + QString(40, QChar(0x6842)) +
                                 QStringLiteral(" · 找到 1 条");
        caption->setText(longText);
        if (caption->ElideRight()) {
            QVERIFY(caption->ShownText().endsWith(QChar(0x2026)));
            QCOMPARE(caption->CurrentToolTip(), longText);
        } else {
            QCOMPARE(caption->ShownText(), longText);
        }
        auto* name = qobject_cast<Label*>(Child<QLabel>(form, u"DetailNameLabel"));
        name->setText(QString(40, QChar(0x6842)));
        QVERIFY(name->ShownText().endsWith(QChar(0x2026)));
        QCOMPARE(name->CurrentToolTip(), name->text());
        name->setText(QStringLiteral("桂枝汤"));
        QCOMPARE(name->ShownText(), "桂枝汤");
        QCOMPARE(name->CurrentToolTip(), QString());
    }

    void accessibleNamesAndState() {
        Window window;
        MainWindow& form = window.Form;
        QCOMPARE(Child<FlatButton>(form, u"CombinationButton")->accessibleName(), "组方检索");
        QCOMPARE(Child<FlatButton>(form, u"CombinationButton")->Caption(), "组方检索");
        QCOMPARE(Child<FlatButton>(form, u"SimilarButton")->accessibleName(), "类方对比");
        QCOMPARE(Child<FlatButton>(form, u"SimilarButton")->Caption(), "类方");
        QVERIFY(Child<FlatButton>(form, u"CombinationButton")
                    ->toolTip()
                    .contains(QStringLiteral("Ctrl+G")));
        // "类方" is usable exactly while a formula is shown, like "复制全文".
        QVERIFY(Child<FlatButton>(form, u"SimilarButton")->isEnabled());
        Child<QLineEdit>(form, u"SearchEdit")->setText(QStringLiteral("没有这个方"));
        FireTimer(*Child<QTimer>(form, u"SearchTimer"));
        QVERIFY(!Child<FlatButton>(form, u"CopyButton")->isEnabled());
        QVERIFY(!Child<FlatButton>(form, u"SimilarButton")->isEnabled());
        bool seen = true;
        OnNextDialog<SimilarDialog>([](SimilarDialog* dialog) { dialog->reject(); }, &seen);
        window.Press(Qt::Key_J, Qt::ControlModifier);
        QTest::qWait(20);
        QVERIFY(!seen);
    }
};

QTEST_MAIN(TestFinderWindow)
#include "tst_FinderWindow.moc"
