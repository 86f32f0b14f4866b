#include "ControlLookup.h"
#include "MainFixture.h"
#include "app/SingleInstance.h"
#include "ui/main/MainWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

// What the open window does with a search another start handed over.
class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    // As if the scope were clicked and the keyword typed and confirmed with Enter.
    void searchesAndRecords() {
        MainFixture fixture;
        QCOMPARE(fixture.SetupError, QString());
        MainWindow window(*fixture.Data);
        window.show();
        StartRequest request;
        request.Scope = SearchScope::Herb;
        request.Keyword = QStringLiteral("桂枝");
        ReceiveInWindow(window, request);
        QCOMPARE(window.CurrentScope(), SearchScope::Herb);
        QCOMPARE(Child<QLineEdit>(window, u"SearchEdit")->text(), QStringLiteral("桂枝"));
        QCOMPARE(int(window.Results().size()), 3);
        QCOMPARE(fixture.Dir.Column(QStringLiteral(
                     "select keyword || '|' || scope || '|' || hit_count from search_history")),
                 QStringList{QStringLiteral("桂枝|2|3")});
        // The debounced search that typing arms must not run once more afterwards.
        QVERIFY(!Child<QTimer>(window, u"SearchTimer")->isActive());
    }

    // A dialog the user is answering keeps the window as it is until it closes.
    void waitsForAnOpenModalDialog() {
        MainFixture fixture;
        QCOMPARE(fixture.SetupError, QString());
        MainWindow window(*fixture.Data);
        window.show();
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        QCOMPARE(QApplication::activeModalWidget(), &dialog);

        StartRequest request;
        request.Keyword = QStringLiteral("方剂2");
        ReceiveInWindow(window, request);
        QTest::qWait(500);
        QCOMPARE(Child<QLineEdit>(window, u"SearchEdit")->text(), QString());
        QVERIFY(fixture.Dir.Column(QStringLiteral("select keyword from search_history")).isEmpty());

        dialog.accept();
        QTRY_COMPARE(Child<QLineEdit>(window, u"SearchEdit")->text(), QStringLiteral("方剂2"));
        QCOMPARE(fixture.Dir.Column(QStringLiteral("select keyword from search_history")),
                 QStringList{QStringLiteral("方剂2")});
    }
};

QTEST_MAIN(TestHandOver)
#include "tst_HandOver.moc"
