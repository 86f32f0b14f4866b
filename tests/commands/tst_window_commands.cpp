#include "CommandsFixture.h"
#include "data/Failure.h"
#include "ui/theme/FlatButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace lumora;

namespace {

QList<qint32> HitIds(const MainWindow& form) {
    QList<qint32> ids;
    for (const SearchHit& item : form.Results())
        ids << item.Id;
    return ids;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FilesIn(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("tcm.sqlite"));
    names.removeAll(QStringLiteral("tcm.sqlite-journal"));
    return names;
}

const QString NotShown = QStringLiteral("请选择左侧方剂");

} // namespace

class TestWindowCommands : public QObject {
    Q_OBJECT
private slots:
    void favoriteToggleOutsideFavourites();
    void favoriteToggleInFavouritesScope();
    void favoriteFailureIsShownNotLogged();
    void randomShowsFormulaAndLeavesList();
    void randomOnEmptyDatabase();
    void resetFromHerbScope();
    void keysFromAMemo();
    void linkOpensAuthorPage();
    void copyGivesExactText();
    void copyWithoutFormulaDoesNothing();
    void exportWithoutHitsAsksNothing();
    void exportWritesExactBytes();
    void exportCancelledWritesNothing();
    void exportToUnwritableTargetLeavesNoFile();
};

void TestWindowCommands::favoriteToggleOutsideFavourites() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    QCOMPARE(form.CurrentId(), 1);
    const QString caption = form.ResultLabel->text();
    QCOMPARE(form.FavoriteButton->Caption(), QStringLiteral("☆ 收藏"));

    form.FavoriteButton->click();
    QCOMPARE(form.FavoriteButton->Caption(), QStringLiteral("★ 已收藏"));
    QCOMPARE(fx.Column("select recipe_id || '/' || note from favorite"), QStringList{"1/"});
    QCOMPARE(HitIds(form), (QList<qint32>{1, 2, 3, 4}));
    QCOMPARE(form.ResultLabel->text(), caption);

    form.FavoriteButton->click();
    QCOMPARE(form.FavoriteButton->Caption(), QStringLiteral("☆ 收藏"));
    QCOMPARE(fx.Scalar("select count(*) from favorite"), QStringLiteral("0"));
    QVERIFY(fx.Effects.Boxes.isEmpty());
}

void TestWindowCommands::favoriteToggleInFavouritesScope() {
    CommandsFixture fx(QStringLiteral("insert into favorite(recipe_id, note, created_at) values "
                                      "(2, '', ''), (3, '', ''), (4, '', '')"));
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    form.NavFavoriteButton->click();
    QCOMPARE(HitIds(form), (QList<qint32>{2, 3, 4}));
    QCOMPARE(form.CurrentId(), 2);

    form.FavoriteButton->click(); // un-marks 2: the list follows at once
    QCOMPARE(HitIds(form), (QList<qint32>{3, 4}));
    QCOMPARE(form.CurrentId(), 3);
    QCOMPARE(form.FavoriteButton->Caption(), QStringLiteral("★ 已收藏"));
    form.FavoriteButton->click();
    form.FavoriteButton->click();
    QCOMPARE(HitIds(form), QList<qint32>());
    QCOMPARE(form.CurrentId(), 0);
    QCOMPARE(form.DetailNameLabel->text(), NotShown);
    QVERIFY(!form.FavoriteButton->isEnabled());
    QCOMPARE(form.ResultLabel->text(), QStringLiteral("共 4 条方剂（显示前 0 条）"));
    QCOMPARE(fx.Scalar("select count(*) from search_history"), QStringLiteral("0"));

    // A disabled button's handler, called anyway, has nothing to toggle.
    form.FavoriteClick();
    QCOMPARE(fx.Scalar("select count(*) from favorite"), QStringLiteral("0"));
}

void TestWindowCommands::favoriteFailureIsShownNotLogged() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    fx.Exec(QStringLiteral("drop table favorite"));
    form.FavoriteButton->click();
    QCOMPARE(fx.Effects.Boxes.size(), qsizetype(1));
    QCOMPARE(fx.Effects.Boxes[0].Kind, RecordingSideEffects::Box::Error);
    QCOMPARE(fx.Effects.Boxes[0].Caption, QStringLiteral("Error"));
    QVERIFY2(fx.Effects.Boxes[0].Text.startsWith(QStringLiteral("收藏失败：")),
             qPrintable(fx.Effects.Boxes[0].Text));
    QVERIFY(fx.Effects.Boxes[0].Text.contains(QStringLiteral("favorite")));
    QCOMPARE(form.FavoriteButton->Caption(), QStringLiteral("☆ 收藏"));
    QCOMPARE(fx.TodaysLog(), QString());
}

void TestWindowCommands::randomShowsFormulaAndLeavesList() {
    CommandsFixture fx(QStringLiteral("delete from recipe_detail where recipe_id = 4"));
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    form.SearchEdit->setText(QStringLiteral("桂枝"));
    form.SearchButtonClick();
    QCOMPARE(HitIds(form), (QList<qint32>{1, 2}));
    form.SearchEdit->setText(QStringLiteral("麻"));
    QVERIFY(form.SearchTimer->isActive());

    form.RandomButton->click();
    QVERIFY(fx.Effects.Boxes.isEmpty());
    QVERIFY(form.SearchEdit->text().isEmpty());
    QVERIFY(!form.SearchHint->isHidden());
    QVERIFY(!form.SearchTimer->isActive());
    QVERIFY(form.CurrentId() >= 1 && form.CurrentId() <= 4);
    QVERIFY(form.DetailNameLabel->text() != NotShown);
    QCOMPARE(form.ResultLabel->text(),
             QStringLiteral("已随机选取一方：") + form.DetailNameLabel->text());
    QCOMPARE(HitIds(form), (QList<qint32>{1, 2}));
    QCOMPARE(fx.Scalar("select count(*) from search_history"), QStringLiteral("1"));
}

void TestWindowCommands::randomOnEmptyDatabase() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    fx.Exec(QStringLiteral("delete from recipe_detail; delete from recipe"));
    form.RandomClick();
    QVERIFY(fx.Effects.Boxes.isEmpty());
    QCOMPARE(form.CurrentId(), 0);
    QCOMPARE(form.DetailNameLabel->text(), NotShown);
    QCOMPARE(form.ResultLabel->text(), QStringLiteral("已随机选取一方：") + NotShown);
    QVERIFY(!form.CopyButton->isEnabled());
    QVERIFY(!form.SearchTimer->isActive());

    fx.Exec(QStringLiteral("drop table recipe"));
    form.RandomClick();
    QCOMPARE(fx.Effects.Boxes.size(), qsizetype(1));
    QVERIFY(fx.Effects.Boxes[0].Text.startsWith(QStringLiteral("随机查询失败：")));
    QCOMPARE(fx.TodaysLog(), QString());
    QCOMPARE(form.ResultLabel->text(), QStringLiteral("已随机选取一方：") + NotShown);
}

void TestWindowCommands::resetFromHerbScope() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    QVERIFY(fx.Focus(form.SearchEdit));
    form.NavHerbButton->click();
    form.SearchEdit->setText(QStringLiteral("大黄"));
    QTest::keyClick(form.SearchEdit, Qt::Key_Return);
    QCOMPARE(HitIds(form), (QList<qint32>{3}));
    form.SearchEdit->setText(QStringLiteral("芒硝")); // a pending search the reset cancels

    form.ClearButton->click();
    QVERIFY(form.SearchEdit->text().isEmpty());
    QVERIFY(!form.SearchHint->isHidden());
    QVERIFY(!form.SearchTimer->isActive());
    QCOMPARE(form.CurrentScope(), SearchScope::All);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(form.NavButtons()[i]->Selected(), i == 0);
    QCOMPARE(HitIds(form), (QList<qint32>{1, 2, 3, 4}));
    QCOMPARE(form.CurrentId(), 1);
    QCOMPARE(fx.Scalar("select count(*) from search_history"), QStringLiteral("1"));
}

void TestWindowCommands::keysFromAMemo() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    form.SearchEdit->setText(QStringLiteral("桂枝"));
    form.SearchTimer->stop();
    QVERIFY(fx.Focus(form.EffectMemo));
    const QString memoText = form.EffectMemo->toPlainText();

    QTest::keyClick(form.EffectMemo, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(form.EffectMemo->hasFocus());
    QTest::keyClick(form.EffectMemo, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(form.EffectMemo->hasFocus());

    QTest::keyClick(form.EffectMemo, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(form.SearchEdit->hasFocus());
    QCOMPARE(form.SearchEdit->selectedText(), QStringLiteral("桂枝"));
    QCOMPARE(form.SearchEdit->text(), QStringLiteral("桂枝")); // the key reached no control

    QVERIFY(fx.Focus(form.EffectMemo));
    QTest::keyClick(form.EffectMemo, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(form.SearchEdit->text().isEmpty());
    QVERIFY(!form.SearchHint->isHidden());
    QVERIFY(form.SearchTimer->isActive());
    QCOMPARE(form.CurrentScope(), SearchScope::All);
    QCOMPARE(form.EffectMemo->toPlainText(), memoText);

    // Esc in the empty box still searches: the user's selection gives way to the first hit.
    form.SearchTimer->stop();
    form.ResultList->SetItemIndex(2);
    form.ResultClick();
    QCOMPARE(form.CurrentId(), 3);
    QVERIFY(fx.Focus(form.SearchEdit));
    QTest::keyClick(form.SearchEdit, Qt::Key_Escape);
    QVERIFY(form.SearchTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(form.CurrentId(), 1, 2000);
    QCOMPARE(fx.Scalar("select count(*) from search_history"), QStringLiteral("0"));
}

void TestWindowCommands::linkOpensAuthorPage() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    fx.Form->LinkClick();
    QCOMPARE(fx.Effects.OpenedUrls, QVector<QUrl>{QUrl(AuthorPageUrl())});
    QVERIFY(QUrl(AuthorPageUrl()).isValid());
    QVERIFY(fx.Effects.Boxes.isEmpty());
}

void TestWindowCommands::copyGivesExactText() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    form.ResultList->SetItemIndex(2);
    form.ResultClick();
    QCOMPARE(form.CurrentId(), 3);
    // The copy reads the row afresh, so a change made since the formula was shown counts.
    fx.Exec(QStringLiteral("update recipe set caution = '' where id = 3"));
    form.CopyButton->click();
    QCOMPARE(fx.Effects.ClipboardWrites.size(), qsizetype(1));
    const QString expected = QStringLiteral("大承气汤\r\n"
                                            "出处：《伤寒论》\r\n"
                                            "组成：大黄 芒硝\r\n"
                                            "炮制：\r\n"
                                            "功效：峻下热结\r\n"
                                            "用法：先煎\r\n"
                                            "注意：\r\n"
                                            "\r\n"
                                            "用药明细：\r\n"
                                            "大黄  12g（后下）\r\n"
                                            "芒硝  9g\r\n");
    QCOMPARE(fx.Effects.ClipboardWrites[0].toUtf8(), expected.toUtf8());
    QCOMPARE(fx.Effects.WaitDepth, 0);

    // A formula deleted after it was shown copies nothing.
    fx.Exec(QStringLiteral("delete from recipe where id = 3"));
    form.CopyClick();
    QCOMPARE(fx.Effects.ClipboardWrites.size(), qsizetype(1));
}

void TestWindowCommands::copyWithoutFormulaDoesNothing() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    form.SearchEdit->setText(QStringLiteral("无此方"));
    form.SearchButtonClick();
    QCOMPARE(form.CurrentId(), 0);
    QVERIFY(!form.CopyButton->isEnabled());
    form.CopyClick();
    QVERIFY(fx.Effects.ClipboardWrites.isEmpty());
}

void TestWindowCommands::exportWithoutHitsAsksNothing() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    form.SearchEdit->setText(QStringLiteral("无此方"));
    form.SearchButtonClick();
    form.ExportButton->click();
    QVERIFY(fx.Effects.SaveRequests.isEmpty());
    QCOMPARE(fx.Effects.Boxes.size(), qsizetype(1));
    QCOMPARE(fx.Effects.Boxes[0].Kind, RecordingSideEffects::Box::Information);
    QCOMPARE(fx.Effects.Boxes[0].Caption, QStringLiteral("Information"));
    QCOMPARE(fx.Effects.Boxes[0].Text, QStringLiteral("当前没有可导出的结果。"));
}

void TestWindowCommands::exportWritesExactBytes() {
    CommandsFixture fx(
        QStringLiteral("update recipe set name = '\"大\"承气汤', caution = '\"', usage = '', "
                       "ingredients = '大黄' || char(13, 10) || '芒硝' where id = 3"));
    QVERIFY(fx.Ok());
    MainWindow& form = *fx.Form;
    QCOMPARE(HitIds(form), (QList<qint32>{1, 2, 3, 4}));
    const QString path = fx.Dir() + QStringLiteral("/导出.csv");
    fx.Effects.SaveAnswer = path;
    fx.Exec(QStringLiteral("delete from recipe where id = 2")); // vanishes before the export
    fx.Exec(QStringLiteral("update recipe set source = '《伤寒论》,卷上' where id = 1"));

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    form.ExportButton->click();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QCOMPARE(fx.Effects.SaveRequests.size(), qsizetype(1));
    const SaveDialogRequest& request = fx.Effects.SaveRequests[0];
    QCOMPARE(request.Title, QStringLiteral("导出查询结果"));
    QCOMPARE(request.FilterLabel, QStringLiteral("CSV 文件"));
    QCOMPARE(request.FilterPattern, QStringLiteral("*.csv"));
    QCOMPARE(request.DefaultSuffix, QStringLiteral("csv"));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^杏林拾珍_(\\d{8}_\\d{6})\\.csv$"))
            .match(request.FileName);
    QVERIFY2(match.hasMatch(), qPrintable(request.FileName));
    const QDateTime stamp =
        QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd_HHmmss"));
    QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);

    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral(
            "ID,方剂名称,出处,功效,药物组成,炮制,用法,注意,用药条数\r\n"
            "\"1\",\"桂枝汤\",\"《伤寒论》,卷上\",\"解肌发表，调和营卫\",\"桂枝 芍药 甘草\",\"\","
            "\"水煎服\",\"\",\"3\"\r\n"
            "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"2\"\r\n"
            "\"3\",\"\"\"大\"\"承气汤\",\"《伤寒论》\",\"峻下热结\",\"大黄\r\n芒硝\",\"\",\"\","
            "\"\"\"\",\"2\"\r\n"
            "\"4\",\"四君子汤\",\"《太平惠民和剂局方》\",\"益气健脾\",\"人参 "
            "白术\",\"\",\"水煎服\","
            "\"\",\"0\"\r\n")
            .toUtf8();
    QCOMPARE(ReadAll(path), expected);
    QCOMPARE(fx.Effects.Boxes.size(), qsizetype(1));
    QCOMPARE(fx.Effects.Boxes[0].Kind, RecordingSideEffects::Box::Information);
    QCOMPARE(fx.Effects.Boxes[0].Caption, QStringLiteral("Information"));
    QCOMPARE(fx.Effects.Boxes[0].Text, QStringLiteral("已导出 4 条记录。"));
    QCOMPARE(fx.Effects.WaitDepth, 0);
    QCOMPARE(FilesIn(fx.Dir()), QStringList{QStringLiteral("导出.csv")});
}

void TestWindowCommands::exportCancelledWritesNothing() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    fx.Effects.SaveAnswer.clear();
    fx.Form->ExportButton->click();
    QCOMPARE(fx.Effects.SaveRequests.size(), qsizetype(1));
    QVERIFY(fx.Effects.Boxes.isEmpty());
    QCOMPARE(FilesIn(fx.Dir()), QStringList());
}

void TestWindowCommands::exportToUnwritableTargetLeavesNoFile() {
    CommandsFixture fx;
    QVERIFY(fx.Ok());
    // A plain file where the folder should be: nothing can be created there, even by root.
    QFile blocker(fx.Dir() + QStringLiteral("/blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    fx.Effects.SaveAnswer = blocker.fileName() + QStringLiteral("/out.csv");
    try {
        fx.Form->ExportClick();
        QFAIL("the failure did not reach the caller");
    } catch (const Failure& failure) {
        QVERIFY2(failure.Message().contains(QStringLiteral("out.csv")),
                 qPrintable(failure.Message()));
    }
    QVERIFY(fx.Effects.Boxes.isEmpty()); // no "已导出" after a failure
    QCOMPARE(fx.Effects.WaitDepth, 0);

    // Through the button, the failure reaches the report of failures nobody caught.
    fx.Form->ExportButton->click();
    QCOMPARE(fx.Effects.Boxes.size(), qsizetype(1));
    QCOMPARE(fx.Effects.Boxes[0].Kind, RecordingSideEffects::Box::Error);
    QCOMPARE(fx.Effects.Boxes[0].Caption, QStringLiteral("杏林拾珍"));
    QVERIFY2(fx.Effects.Boxes[0].Text.contains(QStringLiteral("out.csv")),
             qPrintable(fx.Effects.Boxes[0].Text));
    QCOMPARE(fx.TodaysLog(), QString());
    QCOMPARE(FilesIn(fx.Dir()), QStringList{QStringLiteral("blocker")});
    QCOMPARE(ReadAll(blocker.fileName()), QByteArray());
}

QTEST_MAIN(TestWindowCommands)
#include "tst_window_commands.moc"
