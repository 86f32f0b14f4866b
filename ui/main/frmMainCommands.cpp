#include "ui/main/frmMain.h"

namespace lumora {

void TfrmMain::SearchEditChange(QObject* /*Sender*/) {
}

void TfrmMain::SearchEditKeyDown(QObject* /*Sender*/, int& /*Key*/,
                                 Qt::KeyboardModifiers /*Shift*/) {
}

void TfrmMain::SearchTimerTimer(QObject* /*Sender*/) {
}

void TfrmMain::SearchButtonClick(QObject* /*Sender*/) {
}

void TfrmMain::NavClick(QObject* /*Sender*/) {
}

void TfrmMain::HistoryClick(QObject* /*Sender*/) {
}

void TfrmMain::FavoriteClick(QObject* /*Sender*/) {
}

void TfrmMain::RandomClick(QObject* /*Sender*/) {
}

void TfrmMain::ClearClick(QObject* /*Sender*/) {
}

void TfrmMain::FormKeyDown(QObject* /*Sender*/, int& /*Key*/, Qt::KeyboardModifiers /*Shift*/) {
}

void TfrmMain::LinkClick(QObject* /*Sender*/) {
}

void TfrmMain::CopyClick(QObject* /*Sender*/) {
}

void TfrmMain::ExportClick(QObject* /*Sender*/) {
}

} // namespace lumora
