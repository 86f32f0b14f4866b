#pragma once

#include <QListView>
#include <QStringList>

namespace lumora {

// A borderless list of fixed-height rows with one selectable row; the rows come from the
// model and are painted by the delegate that the owner sets.
// Only a plain left click on a row or the keyboard moves the selection: other buttons,
// drags, clicks below the last row and Ctrl+click leave it as it is, so the selected row
// is always the one the window last showed for it.
class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);

    // The rows' texts, as a screen reader names them.
    QStringList Items() const;
    int Count() const;

    // -1 when nothing is selected. Selecting by program notifies no handler.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Index of the row whose rectangle holds the point (client coordinates), else -1.
    int ItemAtPos(const QPoint& point) const;
    QRect ItemRect(int index) const;

    // The row the pointer was last seen over, -1 for none. It is kept when the pointer
    // leaves the list and when the rows are replaced: Qt's own hover state would clear.
    int HoverRow() const { return m_hoverRow; }

signals:
    // A click of the user on a row (the selected one included), or a change of the
    // selection made with the keyboard.
    void rowClicked();
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Typing through an input method moves the selection as keys do.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    // The row under a plain left press, else -1: the only press that moves the selection.
    int PressedItem(const QMouseEvent* event) const;
    QModelIndex Row(int index) const;
    void AcceptInputMethod();

    int m_itemHeight = 16;
    int m_hoverRow = -1;
};

} // namespace lumora
