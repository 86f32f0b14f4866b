#include "data/Failure.h"
#include "ui/export/CsvExport.h"
#include "ui/export/SafeFileWrite.h"
#include "ui/main/ClipboardText.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/FlatButton.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <exception>

namespace lumora {

namespace {

const QString ErrorCaption = QStringLiteral("Error");
const QString InformationCaption = QStringLiteral("Information");

} // namespace

// The debounce and the hint rely on hearing about every change the program makes too, but
// QLineEdit stays silent when the new text equals the old one (emptying an empty box).
void MainWindow::SetSearchText(const QString& text) {
    if (m_searchEdit->text() == text)
        SearchEditChange();
    else
        m_searchEdit->setText(text);
}

void MainWindow::SearchAsUser(std::optional<SearchScope> scope, const QString& keyword) {
    if (scope)
        m_navButtons.at(std::size_t(*scope))->click();
    if (!keyword.isEmpty()) {
        m_searchEdit->setText(keyword);
        emit m_searchEdit->returnPressed();
    }
}

void MainWindow::SearchEditChange() {
    // The untrimmed text decides: a box of spaces has visible content and hides the hint.
    m_searchHint->setVisible(m_searchEdit->text().isEmpty());
    m_searchTimer->stop();
    m_searchTimer->start();
}

void MainWindow::SearchEditEnter() {
    m_searchTimer->stop();
    RunSearch(true);
}

void MainWindow::SearchTimerTimer() {
    m_searchTimer->stop();
    RunSearch(false);
}

void MainWindow::SearchButtonClick() {
    m_searchTimer->stop();
    RunSearch(true);
}

void MainWindow::NavClick(SearchScope scope) {
    for (std::size_t i = 0; i < m_navButtons.size(); ++i)
        m_navButtons[i]->SetSelected(i == std::size_t(scope));
    m_currentScope = scope;
    // A debounced search armed by recent typing stays pending and then uses the new scope.
    RunSearch(false);
}

void MainWindow::HistoryClick(int index) {
    const std::array<FlatButton*, 6>& buttons = m_historyButtons;
    if (index < 0 || index >= int(buttons.size()))
        return;
    SetSearchText(buttons[std::size_t(index)]->Caption());
    // Setting the text armed the debounce; the click itself runs the one search.
    m_searchTimer->stop();
    m_searchHint->hide();
    RunSearch(true);
}

void MainWindow::FavoriteClick() {
    if (m_currentId <= 0)
        return;
    try {
        // Another process's lock can hold the toggle for seconds; the cursor says so. It is
        // back to normal before a failure's box appears.
        WaitCursor busy;
        m_store.ToggleFavorite(m_currentId);
        UpdateFavoriteButton();
        if (m_currentScope == SearchScope::Favorite)
            RunSearch(false);
    } catch (const std::exception& failure) {
        Effects().ShowError(this, ErrorCaption,
                            QStringLiteral("收藏失败：") + FailureMessage(failure));
    }
}

void MainWindow::RandomClick() {
    try {
        WaitCursor busy;
        m_searchTimer->stop();
        const qint32 id = m_store.RandomRecipeId();
        SetSearchText(QString());
        // The random formula stays on screen: no debounced search may replace it.
        m_searchTimer->stop();
        m_searchHint->show();
        ShowRecipe(id);
        m_resultLabel->setText(QStringLiteral("已随机选取一方：") + m_detailNameLabel->text());
    } catch (const std::exception& failure) {
        Effects().ShowError(this, ErrorCaption,
                            QStringLiteral("随机查询失败：") + FailureMessage(failure));
    }
}

void MainWindow::ClearClick() {
    m_searchTimer->stop();
    SetSearchText(QString());
    m_searchTimer->stop();
    m_searchHint->show();
    m_navButtons[std::size_t(m_currentScope)]->SetSelected(false);
    m_currentScope = SearchScope::All;
    m_navButtons[std::size_t(SearchScope::All)]->SetSelected(true);
    RunSearch(false);
}

void MainWindow::FocusSearchBox() {
    m_searchEdit->setFocus(Qt::ShortcutFocusReason);
    m_searchEdit->selectAll();
}

void MainWindow::EmptySearchBox() {
    // Emptying the box arms the debounce, so the list follows 320 ms later.
    SetSearchText(QString());
}

void MainWindow::LinkClick() {
    Effects().OpenUrl(QUrl(AuthorPageUrl()));
}

bool MainWindow::CanCopy() const {
    return m_currentId > 0 && m_copyButton->isEnabled();
}

void MainWindow::CopyShownFormula() {
    if (m_currentId <= 0)
        return;
    QString text;
    {
        WaitCursor busy;
        const std::optional<Formula> recipe = m_store.Recipe(m_currentId);
        if (!recipe)
            return;
        text = FormulaClipboardText(*recipe, m_store.Herbs(m_currentId));
    }
    Effects().SetClipboardText(text);
}

void MainWindow::ExportClick() {
    if (Results().empty()) {
        Effects().ShowInformation(this, InformationCaption,
                                  QStringLiteral("当前没有可导出的结果。"));
        return;
    }
    m_saveDialog.FileName = ExportFileName(QDateTime::currentDateTime());
    const QString path = Effects().AskSaveFileName(this, m_saveDialog);
    if (path.isEmpty())
        return;

    // Every line is built before the file is touched, so a failing read leaves no file.
    QStringList lines{CsvHeaderLine()};
    {
        WaitCursor busy;
        for (const SearchHit& hit : Results()) {
            lines << CsvHitLine(m_store.Recipe(hit.Id), hit.HerbCount);
        }
        WriteFileReplacing(path, CsvFileBytes(lines));
    }
    Effects().ShowInformation(
        this, InformationCaption,
        QStringLiteral("已导出 %1 条记录。").arg(QString::number(qsizetype(Results().size()))));
}

} // namespace lumora
