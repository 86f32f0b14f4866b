#pragma once

#include "ui/combination/HerbFinder.h"
#include "ui/similar/Comparison.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace lumora {

class TTcmDrawButton;

// The modal dialog "类方对比" for the formula shown: its nearest formulas by herb overlap, with
// the score and the herbs each adds and lacks; up to three of them ticked are compared side by
// side with the shown one. The comparison can be copied as tab-separated text or exported as
// CSV.
class SimilarDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNearest = 10;
    static constexpr int kMostCompared = 3;

    SimilarDialog(HerbFinder& finder, qint32 id, QWidget* parent);

    QTableWidget* NearestTable() const { return FNearest; }
    QTableWidget* ComparisonTable() const { return FTable; }
    QLabel* ChoiceNote() const { return FNote; }
    TTcmDrawButton* CopyButton() const { return FCopy; }
    TTcmDrawButton* ExportButton() const { return FExport; }
    const Comparison& Shown() const { return FComparison; }
    const std::vector<SimilarFormula>& Nearest() const { return FSimilar; }

    // Ticks or unticks the nearest formula in the given row, as a click on its box does.
    void SetChosen(int row, bool chosen);
    void CopyComparison();
    void ExportComparison();

private:
    void NearestChanged(int row, int column);
    void Rebuild();
    void FillTable();

    HerbFinder& FFinder;
    ComparedFormula FBase;
    std::vector<SimilarFormula> FSimilar;
    std::vector<qint32> FChosen; // ids, in the order ticked
    Comparison FComparison;
    QTableWidget* FNearest = nullptr;
    QTableWidget* FTable = nullptr;
    QLabel* FNote = nullptr;
    TTcmDrawButton* FCopy = nullptr;
    TTcmDrawButton* FExport = nullptr;
    bool FFilling = false;
};

// The proposed file name of the exported comparison, "类方对比_<name>_yyyyMMdd_HHmmss.csv".
QString ComparisonFileName(const QString& name, const QDateTime& time);

} // namespace lumora
