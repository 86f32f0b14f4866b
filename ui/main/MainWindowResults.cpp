#include "data/Failure.h"
#include "data/TextRules.h"
#include "ui/main/ItemDelegates.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NumberFormat.h"
#include "ui/main/UnhandledFailure.h"
#include "ui/theme/FlatButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace lumora {

namespace {

constexpr qint32 kSearchLimit = 200;
constexpr qint32 kHistoryRows = 6;

} // namespace

void MainWindow::RunSearch(bool recordHistory) {
    const QString keyword = TrimText(m_searchEdit->text());
    m_searchHint->setVisible(keyword.isEmpty());

    WaitCursor wait;
    QString failure;
    try {
        FillResults(m_store.Search(m_currentScope, keyword, kSearchLimit));
        if (recordHistory && !keyword.isEmpty())
            m_store.AddHistory(keyword, m_currentScope, qint32(Results().size()));
        RefreshHistory();
        return;
    } catch (const std::exception& caught) {
        failure = FailureMessage(caught);
    }
    // The box is shown while the wait cursor is still up; it goes when the box is closed.
    m_store.WriteLog(QStringLiteral("查询失败：") + failure);
    Effects().ShowError(this, QStringLiteral("Error"), QStringLiteral("查询失败：") + failure);
}

void MainWindow::RefreshHistory() {
    // Everything is read before a button changes: a failed read leaves them as they were.
    const QStringList keywords = m_store.RecentKeywords(kHistoryRows);

    m_historyEmptyLabel->setVisible(keywords.isEmpty());
    const auto& buttons = m_historyButtons;
    for (qsizetype j = 0; j < qsizetype(buttons.size()); ++j) {
        FlatButton* button = buttons[std::size_t(j)];
        if (j < keywords.size()) {
            button->SetCaption(keywords[j]);
            button->setAccessibleName(QStringLiteral("最近搜索：") + keywords[j]);
        }
        button->setVisible(j < keywords.size());
    }
}

void MainWindow::FillResults(std::vector<SearchHit> found) {
    m_hits->setValues(std::move(found));

    const QString keyword = TrimText(m_searchEdit->text());
    const qint32 hits = qint32(Results().size());
    if (keyword.isEmpty()) {
        const qint32 total = StrToIntDef(m_store.Meta(QStringLiteral("recipe_count")), hits);
        m_resultLabel->setText(QStringLiteral("共 %1 条方剂（显示前 %2 条）").arg(total).arg(hits));
    } else {
        m_resultLabel->setText(QStringLiteral("找到 %1 条匹配结果：「%2」").arg(hits).arg(keyword));
    }

    if (!Results().empty()) {
        m_resultList->SetItemIndex(0);
        ShowRecipe(Results().front().Id);
    } else {
        ClearDetail();
    }
}

void MainWindow::ConnectLists() {
    m_resultList->setModel(m_hits);
    m_resultList->setItemDelegate(new ResultItemDelegate(m_resultList));
    m_herbList->setModel(m_herbs);
    m_herbList->setItemDelegate(new HerbItemDelegate(m_herbList));

    const auto guarded = [this](void (MainWindow::*handler)()) {
        return [this, handler] { RunGuarded([&] { (this->*handler)(); }); };
    };
    connect(m_resultList, &ListBox::rowClicked, this, guarded(&MainWindow::ResultClick));
    connect(m_resultList, &ListBox::rowDoubleClicked, this, guarded(&MainWindow::ResultDblClick));
}

void MainWindow::ResultClick() {
    const int index = m_resultList->ItemIndex();
    if (index < 0 || index >= int(Results().size()))
        return;
    ShowRecipe(Results()[std::size_t(index)].Id);
}

void MainWindow::ResultDblClick() {
    ResultClick();
}

} // namespace lumora
