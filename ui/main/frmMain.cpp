#include "ui/main/frmMain.h"

#include <QTimer>

namespace lumora {

QString AuthorPageUrl() {
    return QStringLiteral("https://lumora-tcm.github.io/");
}

TfrmMain::TfrmMain(QWidget* AOwner) : QWidget(AOwner) {
}

TfrmMain::~TfrmMain() = default;

std::array<TTcmDrawButton*, 6> TfrmMain::HistoryButtons() const {
    return {HistoryButton1, HistoryButton2, HistoryButton3,
            HistoryButton4, HistoryButton5, HistoryButton6};
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::BindEvents() {
}
void TfrmMain::LoadStats() {
}
void TfrmMain::RunSearch(bool /*ARecordHistory*/) {
}
void TfrmMain::RefreshHistory() {
}
void TfrmMain::FillResults() {
}
void TfrmMain::ShowRecipe(qint32 /*AId*/) {
}
void TfrmMain::ClearDetail() {
}
void TfrmMain::UpdateFavoriteButton() {
}
void TfrmMain::ResultDrawItem(QPainter& /*Canvas*/, int /*Index*/, const QRect& /*Rect*/,
                              TOwnerDrawState /*State*/) {
}
void TfrmMain::ResultClick(QObject* /*Sender*/) {
}
void TfrmMain::ResultDblClick(QObject* /*Sender*/) {
}
void TfrmMain::ResultMouseMove(QObject* /*Sender*/, Qt::KeyboardModifiers /*Shift*/, int /*X*/,
                               int /*Y*/) {
}
void TfrmMain::HerbDrawItem(QPainter& /*Canvas*/, int /*Index*/, const QRect& /*Rect*/,
                            TOwnerDrawState /*State*/) {
}

} // namespace lumora
