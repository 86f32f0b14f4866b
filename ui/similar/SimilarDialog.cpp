#include "ui/similar/SimilarDialog.h"

#include "ui/combination/FinderStyle.h"
#include "ui/main/CsvExport.h"
#include "ui/main/SafeFileWrite.h"
#include "ui/platform/SideEffects.h"
#include "ui/theme/TcmDrawButton.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>

namespace lumora {

namespace {

constexpr int kWidth = 880;
constexpr int kHeight = 640;

const QColor kChanged(0xFF, 0xF4, 0xDC); // a row not every formula holds
const QColor kDoseDiffers(0xE0, 0xF3, 0xEF);
const QColor kFlagged(0xC0, 0x39, 0x2B);

QString AddsAndLacks(const SimilarFormula& similar) {
    QStringList parts;
    if (!similar.adds.isEmpty())
        parts << QStringLiteral("+ ") + similar.adds.join(QStringLiteral("、"));
    if (!similar.lacks.isEmpty())
        parts << QStringLiteral("− ") + similar.lacks.join(QStringLiteral("、"));
    return parts.isEmpty() ? QStringLiteral("药味相同") : parts.join(QStringLiteral("  "));
}

QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

QTableWidget* CreateTable(QWidget* parent, const QString& name, const QString& accessible) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setAccessibleName(accessible);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->setWordWrap(false);
    return table;
}

} // namespace

QString ComparisonFileName(const QString& name, const QDateTime& time) {
    QString safe = name;
    // Characters no file system takes in a name become underscores.
    safe.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]")),
                 QStringLiteral("_"));
    return QStringLiteral("类方对比_") + safe + QLatin1Char('_') +
           time.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
}

SimilarDialog::SimilarDialog(HerbFinder& finder, qint32 id, QWidget* parent)
    : QDialog(parent), FFinder(finder) {
    setObjectName(QStringLiteral("SimilarDialog"));
    SetupFinderDialog(this, QStringLiteral("类方对比"), kWidth, kHeight);
    setModal(true);

    FBase = finder.Sheet(id).value_or(ComparedFormula{id, {}, {}, {}});
    FSimilar = finder.FindSimilar(id, kNearest);

    QLabel* title = CreateFinderLabel(this, QStringLiteral("TitleLabel"),
                                      QStringLiteral("与「%1」药味相近的方剂").arg(FBase.Name), 17,
                                      true, false);
    title->setGeometry(24, 14, kWidth - 48, 28);

    FNearest = CreateTable(this, QStringLiteral("NearestTable"), QStringLiteral("相近方剂"));
    FNearest->setGeometry(24, 48, kWidth - 48, 230);
    FNearest->setColumnCount(4);
    FNearest->setHorizontalHeaderLabels({QStringLiteral("方名"), QStringLiteral("出处"),
                                         QStringLiteral("相似度"),
                                         QStringLiteral("加减（+ 多出 / − 缺少）")});
    FNearest->horizontalHeader()->setStretchLastSection(true);
    FNearest->setColumnWidth(0, 170);
    FNearest->setColumnWidth(1, 170);
    FNearest->setColumnWidth(2, 64);
    FNearest->setRowCount(int(FSimilar.size()));
    FFilling = true;
    for (int row = 0; row < int(FSimilar.size()); ++row) {
        const SimilarFormula& similar = FSimilar[std::size_t(row)];
        auto* name = ReadOnlyItem(similar.name);
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Unchecked);
        FNearest->setItem(row, 0, name);
        FNearest->setItem(row, 1, ReadOnlyItem(similar.source));
        auto* score = ReadOnlyItem(QString::number(similar.score, 'f', 2));
        score->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FNearest->setItem(row, 2, score);
        FNearest->setItem(row, 3, ReadOnlyItem(AddsAndLacks(similar)));
    }
    FFilling = false;
    connect(FNearest, &QTableWidget::cellChanged, this, &SimilarDialog::NearestChanged);

    FNote = CreateFinderLabel(this, QStringLiteral("ChoiceNote"), QString(), 12, false, true);
    FNote->setGeometry(24, 284, kWidth - 48, 20);

    FTable = CreateTable(this, QStringLiteral("ComparisonTable"), QStringLiteral("对比"));
    FTable->setGeometry(24, 308, kWidth - 48, kHeight - 308 - 64);
    FTable->horizontalHeader()->setDefaultSectionSize(150);

    FCopy = CreateFinderButton(this, QStringLiteral("CopyComparisonButton"),
                               QStringLiteral("复制对比"), false);
    FCopy->setGeometry(kWidth - 24 - 72 - 8 - 88 - 8 - 88, kHeight - 48, 88, 32);
    FExport = CreateFinderButton(this, QStringLiteral("ExportComparisonButton"),
                                 QStringLiteral("导出 CSV"), false);
    FExport->setGeometry(kWidth - 24 - 72 - 8 - 88, kHeight - 48, 88, 32);
    TTcmDrawButton* close =
        CreateFinderButton(this, QStringLiteral("CloseButton"), QStringLiteral("关闭"), true);
    close->setGeometry(kWidth - 24 - 72, kHeight - 48, 72, 32);
    connect(FCopy, &QAbstractButton::clicked, this, &SimilarDialog::CopyComparison);
    connect(FExport, &QAbstractButton::clicked, this, &SimilarDialog::ExportComparison);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);

    Rebuild();
    FNearest->setFocus();
}

void SimilarDialog::SetChosen(int row, bool chosen) {
    if (QTableWidgetItem* item = FNearest->item(row, 0))
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
}

void SimilarDialog::NearestChanged(int row, int column) {
    if (FFilling || column != 0 || row < 0 || row >= int(FSimilar.size()))
        return;
    QTableWidgetItem* item = FNearest->item(row, 0);
    const qint32 id = FSimilar[std::size_t(row)].id;
    const bool chosen = item->checkState() == Qt::Checked;
    const auto at = std::find(FChosen.begin(), FChosen.end(), id);
    if (chosen && at == FChosen.end()) {
        if (int(FChosen.size()) >= kMostCompared) {
            // A fourth tick is taken back; the note says why.
            FFilling = true;
            item->setCheckState(Qt::Unchecked);
            FFilling = false;
            FNote->setText(QStringLiteral("最多选择 %1 个方剂与本方对比。").arg(kMostCompared));
            return;
        }
        FChosen.push_back(id);
    } else if (!chosen && at != FChosen.end()) {
        FChosen.erase(at);
    }
    Rebuild();
}

void SimilarDialog::Rebuild() {
    std::vector<ComparedFormula> sheets{FBase};
    for (const qint32 id : FChosen) {
        if (std::optional<ComparedFormula> sheet = FFinder.Sheet(id))
            sheets.push_back(*sheet);
    }
    FComparison = BuildComparison(sheets, FFinder);
    if (FSimilar.empty())
        FNote->setText(QStringLiteral("没有药味相近的方剂。"));
    else
        FNote->setText(QStringLiteral("勾选至多 %1 个方剂与本方逐味对比（已选 %2 个）。")
                           .arg(kMostCompared)
                           .arg(FChosen.size()));
    FillTable();
}

void SimilarDialog::FillTable() {
    const int columns = int(FComparison.Columns.size());
    FTable->clear();
    FTable->setColumnCount(columns + 1);
    // The names head the columns, the sources beneath them.
    QStringList headers{QStringLiteral("药物")};
    for (const ComparedFormula& sheet : FComparison.Columns)
        headers << (sheet.Source.isEmpty() ? sheet.Name
                                           : sheet.Name + QLatin1Char('\n') + sheet.Source);
    FTable->setHorizontalHeaderLabels(headers);
    FTable->setRowCount(int(FComparison.Rows.size()) + 1);
    for (int r = 0; r < int(FComparison.Rows.size()); ++r) {
        const ComparisonRow& row = FComparison.Rows[std::size_t(r)];
        auto* herb = ReadOnlyItem(row.Herb);
        if (!row.Shared)
            herb->setBackground(kChanged);
        FTable->setItem(r, 0, herb);
        for (int c = 0; c < columns; ++c) {
            const ComparisonCell& cell = row.Cells[std::size_t(c)];
            auto* item = ReadOnlyItem(cell.Text);
            if (cell.Mark == CellMark::Adds || cell.Mark == CellMark::Lacks)
                item->setBackground(kChanged);
            else if (cell.Mark == CellMark::OtherDose)
                item->setBackground(kDoseDiffers);
            if (cell.Flagged) {
                item->setForeground(kFlagged);
                item->setToolTip(cell.Text + QStringLiteral("（配伍禁忌，见末行）"));
            }
            FTable->setItem(r, c + 1, item);
        }
    }
    const int last = int(FComparison.Rows.size());
    FTable->setItem(last, 0, ReadOnlyItem(QStringLiteral("配伍禁忌")));
    for (int c = 0; c < columns; ++c) {
        auto* item = ReadOnlyItem(FComparison.Flags.value(c));
        item->setForeground(kFlagged);
        FTable->setItem(last, c + 1, item);
    }
    FCopy->setEnabled(columns > 0);
    FExport->setEnabled(columns > 0);
}

void SimilarDialog::CopyComparison() {
    Effects().SetClipboardText(FComparison.ClipboardText());
}

void SimilarDialog::ExportComparison() {
    SaveDialogRequest request;
    request.Title = QStringLiteral("导出类方对比");
    request.FilterLabel = QStringLiteral("CSV 文件");
    request.FilterPattern = QStringLiteral("*.csv");
    request.DefaultSuffix = QStringLiteral("csv");
    request.FileName = ComparisonFileName(FBase.Name, QDateTime::currentDateTime());
    const QString path = Effects().AskSaveFileName(this, request);
    if (path.isEmpty())
        return;
    WriteFileReplacing(path, CsvFileBytes(FComparison.CsvLines()));
    Effects().ShowInformation(
        this, QStringLiteral("Information"),
        QStringLiteral("已导出类方对比（%1 个方剂）。").arg(FComparison.Columns.size()));
}

} // namespace lumora
