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
    DetailNameLabel->setText(recipe->Name);
    CopyButton->setEnabled(true);
    FavoriteButton->setEnabled(true);

    SourceMemo->setPlainText(recipe->Source);
    EffectMemo->setPlainText(recipe->Effect);
    IngredientsMemo->setPlainText(recipe->Ingredients);
    PreparationMemo->setPlainText(recipe->Preparation);
    UsageMemo->setPlainText(recipe->Usage);
    CautionMemo->setPlainText(recipe->Caution);
    CautionCard->setVisible(!TrimText(recipe->Caution).isEmpty());

    UpdateFavoriteButton();

    std::vector<HerbRow> herbs = m_store.Herbs(m_currentId);
    HerbTitleLabel->setText(QStringLiteral("用药明细（%1 味）").arg(qsizetype(herbs.size())));
    m_herbs->setValues(std::move(herbs));
    // A new formula starts at its first herb, wherever the last one was scrolled to.
    HerbList->scrollToTop();

    DetailScroll->verticalScrollBar()->setValue(0);
}

void MainWindow::ClearDetail() {
    m_currentId = 0;
    DetailNameLabel->setText(kNoFormula);
    CopyButton->setEnabled(false);
    FavoriteButton->setEnabled(false);
    SetFavoriteCaption(false);
    for (QPlainTextEdit* memo :
         {SourceMemo, EffectMemo, IngredientsMemo, PreparationMemo, UsageMemo, CautionMemo})
        memo->clear();
    CautionCard->setVisible(false);
    HerbTitleLabel->setText(QStringLiteral("用药明细"));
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
    FavoriteButton->SetCaption(favorite ? kFavorite : kNotFavorite);
    // Heard without the star, which a screen reader would spell out as a symbol.
    FavoriteButton->setAccessibleName(favorite ? QStringLiteral("已收藏") : QStringLiteral("收藏"));
}

} // namespace lumora
