#include "data/TextRules.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace lumora {

namespace {

const QString kNoFormula = QStringLiteral("请选择左侧方剂");
const QString kNotFavorite = QStringLiteral("☆ 收藏");
const QString kFavorite = QStringLiteral("★ 已收藏");

} // namespace

void MainWindow::ShowRecipe(qint32 id) {
    WaitCursor wait;
    m_currentId = id;
    const std::optional<Formula> recipe = m_store.Recipe(id);
    if (!recipe) {
        ClearDetail();
        return;
    }
    m_detailNameLabel->setText(recipe->Name);
    m_copyButton->setEnabled(true);
    m_favoriteButton->setEnabled(true);

    m_sourceMemo->setPlainText(recipe->Source);
    m_effectMemo->setPlainText(recipe->Effect);
    m_ingredientsMemo->setPlainText(recipe->Ingredients);
    m_preparationMemo->setPlainText(recipe->Preparation);
    m_usageMemo->setPlainText(recipe->Usage);
    m_cautionMemo->setPlainText(recipe->Caution);
    m_cautionCard->setVisible(!TrimText(recipe->Caution).isEmpty());

    UpdateFavoriteButton();

    std::vector<HerbRow> herbs = m_store.Herbs(m_currentId);
    m_herbTitleLabel->setText(QStringLiteral("用药明细（%1 味）").arg(qsizetype(herbs.size())));
    m_herbs->setValues(std::move(herbs));
    // A new formula starts at its first herb, wherever the last one was scrolled to.
    m_herbList->scrollToTop();

    m_detailScroll->verticalScrollBar()->setValue(0);
}

void MainWindow::ClearDetail() {
    m_currentId = 0;
    m_detailNameLabel->setText(kNoFormula);
    m_copyButton->setEnabled(false);
    m_favoriteButton->setEnabled(false);
    SetFavoriteCaption(false);
    for (QPlainTextEdit* memo : {m_sourceMemo, m_effectMemo, m_ingredientsMemo, m_preparationMemo,
                                 m_usageMemo, m_cautionMemo})
        memo->clear();
    m_cautionCard->setVisible(false);
    m_herbTitleLabel->setText(QStringLiteral("用药明细"));
    m_herbs->setValues({});
}

void MainWindow::UpdateFavoriteButton() {
    if (m_currentId <= 0) {
        SetFavoriteCaption(false);
        return;
    }
    WaitCursor busy;
    SetFavoriteCaption(m_store.IsFavorite(m_currentId));
}

void MainWindow::SetFavoriteCaption(bool favorite) {
    m_favoriteButton->SetCaption(favorite ? kFavorite : kNotFavorite);
    // Heard without the star, which a screen reader would spell out as a symbol.
    m_favoriteButton->setAccessibleName(favorite ? QStringLiteral("已收藏")
                                                 : QStringLiteral("收藏"));
}

} // namespace lumora
