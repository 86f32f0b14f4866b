#pragma once

#include <QPoint>
#include <QString>
#include <memory>

class QMenu;
class QPlainTextEdit;

namespace lumora {

class TfrmMain;

// Printing and PDF of the shown formula: Ctrl+P, the detail pane's context menu and the
// memos' context menus, which keep the editor's own entries.
void InstallPrintCommands(TfrmMain& window);

// The detail pane's menu: "复制全文", "打印…", "导出 PDF…".
std::unique_ptr<QMenu> DetailContextMenu(TfrmMain& window);
// A memo's own menu (copy, select all) followed by the detail pane's entries.
std::unique_ptr<QMenu> MemoContextMenu(TfrmMain& window, QPlainTextEdit& memo, const QPoint& at);

// Asks for a printer and prints the shown formula; nothing without a formula.
void PrintShownFormula(TfrmMain& window);
// Asks for a file and writes the shown formula there as an A4 PDF.
void ExportShownFormulaPdf(TfrmMain& window);

// A file name for a formula: its name with characters no file system takes replaced.
QString PdfFileName(const QString& formulaName);

} // namespace lumora
