#pragma once

#include "data/herbs/CombinationSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace lumora {

class HerbFinder;
class HerbListEdit;
class TTcmDrawButton;

// The modal dialog "组方检索": herbs every formula must contain, herbs none may contain, an
// optional range for the number of herbs and the choice to leave out formulas holding an
// incompatible pair or a herb forbidden in pregnancy. It opens with the query it is given
// (the last one) and says how herbs are matched. Enter in a field or "检索" confirms, Esc or
// "取消" cancels; a query that asks for nothing cannot be confirmed.
class CombinationDialog : public QDialog {
    Q_OBJECT
public:
    CombinationDialog(HerbFinder& finder, const CombinationQuery& last, QWidget* parent);

    // What the fields hold now.
    CombinationQuery Query() const;

    HerbListEdit* WithEdit() const { return FWith; }
    HerbListEdit* WithoutEdit() const { return FWithout; }
    QSpinBox* MinHerbsBox() const { return FMin; }
    QSpinBox* MaxHerbsBox() const { return FMax; }
    QCheckBox* LeaveOutBox() const { return FLeaveOut; }
    QLabel* MatchNote() const { return FNote; }
    TTcmDrawButton* SearchButton() const { return FSearch; }
    TTcmDrawButton* CancelButton() const { return FCancel; }

    // Confirms when the query asks for something.
    void Confirm();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateSearchButton();

    HerbListEdit* FWith = nullptr;
    HerbListEdit* FWithout = nullptr;
    QSpinBox* FMin = nullptr;
    QSpinBox* FMax = nullptr;
    QCheckBox* FLeaveOut = nullptr;
    QLabel* FNote = nullptr;
    TTcmDrawButton* FSearch = nullptr;
    TTcmDrawButton* FCancel = nullptr;
};

} // namespace lumora
