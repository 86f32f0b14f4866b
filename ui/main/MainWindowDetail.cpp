#include "data/TextRules.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecipeRecord.h"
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
    TQuery& recipe = dmData->QueryRecipe();
    dmData->GetRecipe(id, recipe);
    if (recipe.IsEmpty()) {
        ClearDetail();
        return;
    }
    recipe.First();
    DetailNameLabel->setText(recipe.FieldAsString(QStringLiteral("name")));
    CopyButton->setEnabled(true);
    FavoriteButton->setEnabled(true);

    SourceMemo->setPlainText(recipe.FieldAsString(QStringLiteral("source")));
    EffectMemo->setPlainText(recipe.FieldAsString(QStringLiteral("effect")));
    IngredientsMemo->setPlainText(recipe.FieldAsString(QStringLiteral("ingredients")));
    PreparationMemo->setPlainText(recipe.FieldAsString(QStringLiteral("preparation")));
    UsageMemo->setPlainText(recipe.FieldAsString(QStringLiteral("usage")));
    const QString caution = recipe.FieldAsString(QStringLiteral("caution"));
    CautionMemo->setPlainText(caution);
    CautionCard->setVisible(!TrimText(caution).isEmpty());

    UpdateFavoriteButton();

    TQuery& herbs = dmData->QueryDetail();
    dmData->GetDetails(m_currentId, herbs);
    HerbTitleLabel->setText(QStringLiteral("用药明细（%1 味）").arg(herbs.RecordCount()));
    const QVector<HerbRecord> rows = ReadHerbs(herbs);
    m_herbs->setValues({rows.begin(), rows.end()});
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
    SetFavoriteCaption(dmData->IsFavorite(m_currentId));
}

void MainWindow::SetFavoriteCaption(bool favorite) {
    FavoriteButton->SetCaption(favorite ? kFavorite : kNotFavorite);
    // Heard without the star, which a screen reader would spell out as a symbol.
    FavoriteButton->setAccessibleName(favorite ? QStringLiteral("已收藏") : QStringLiteral("收藏"));
}

} // namespace lumora
