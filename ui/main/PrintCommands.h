#pragma once

#include <QPoint>
#include <QString>
#include <memory>
#include <span>

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace lumora {

class MainWindow;

// Printing and PDF of the shown formula: Ctrl+P, the detail pane's context menu and the
// memos' context menus, which keep the editor's own entries.
void InstallPrintCommands(MainWindow& window, QWidget& detailPane,
                          std::span<QPlainTextEdit* const> memos);

// The detail pane's menu: "复制全文", "打印…", "导出 PDF…".
std::unique_ptr<QMenu> DetailContextMenu(MainWindow& window);
// A memo's own menu (copy, select all) followed by the detail pane's entries.
std::unique_ptr<QMenu> MemoContextMenu(MainWindow& window, QPlainTextEdit& memo, const QPoint& at);

// Asks for a printer and prints the shown formula; nothing without a formula.
void PrintShownFormula(MainWindow& window);
// Asks for a file and writes the shown formula there as an A4 PDF.
void ExportShownFormulaPdf(MainWindow& window);

// A file name for a formula: its name with characters no file system takes replaced.
QString PdfFileName(const QString& formulaName);

} // namespace lumora
