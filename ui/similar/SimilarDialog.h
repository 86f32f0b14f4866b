#pragma once

#include "ui/combination/HerbFinder.h"
#include "ui/similar/Comparison.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace lumora {

class FlatButton;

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

    QTableWidget* NearestTable() const { return m_nearest; }
    QTableWidget* ComparisonTable() const { return m_table; }
    QLabel* ChoiceNote() const { return m_note; }
    FlatButton* CopyButton() const { return m_copy; }
    FlatButton* ExportButton() const { return m_export; }
    const Comparison& Shown() const { return m_comparison; }
    const std::vector<SimilarFormula>& Nearest() const { return m_similar; }

    // Ticks or unticks the nearest formula in the given row, as a click on its box does.
    void SetChosen(int row, bool chosen);
    void CopyComparison();
    void ExportComparison();

private:
    void NearestChanged(int row, int column);
    void Rebuild();
    void FillTable();

    HerbFinder& m_finder;
    ComparedFormula m_base;
    std::vector<SimilarFormula> m_similar;
    std::vector<qint32> m_chosen; // ids, in the order ticked
    Comparison m_comparison;
    QTableWidget* m_nearest = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_note = nullptr;
    FlatButton* m_copy = nullptr;
    FlatButton* m_export = nullptr;
    bool m_filling = false;
};

// The proposed file name of the exported comparison, "类方对比_<name>_yyyyMMdd_HHmmss.csv".
QString ComparisonFileName(const QString& name, const QDateTime& time);

} // namespace lumora
