#pragma once

#include "data/herbs/CombinationSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace lumora {

class HerbFinder;
class HerbListEdit;
class FlatButton;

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

    HerbListEdit* WithEdit() const { return m_with; }
    HerbListEdit* WithoutEdit() const { return m_without; }
    QSpinBox* MinHerbsBox() const { return m_min; }
    QSpinBox* MaxHerbsBox() const { return m_max; }
    QCheckBox* LeaveOutBox() const { return m_leaveOut; }
    QLabel* MatchNote() const { return m_note; }
    FlatButton* SearchButton() const { return m_search; }
    FlatButton* CancelButton() const { return m_cancel; }

    // Confirms when the query asks for something.
    void Confirm();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateSearchButton();

    HerbListEdit* m_with = nullptr;
    HerbListEdit* m_without = nullptr;
    QSpinBox* m_min = nullptr;
    QSpinBox* m_max = nullptr;
    QCheckBox* m_leaveOut = nullptr;
    QLabel* m_note = nullptr;
    FlatButton* m_search = nullptr;
    FlatButton* m_cancel = nullptr;
};

} // namespace lumora
