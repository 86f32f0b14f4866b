#include "ui/main/ListBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace lumora {

ListBox::ListBox(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAccessibleName(QStringLiteral("list"));
}

void ListBox::SetItemHeight(int value) {
    if (value == m_itemHeight)
        return;
    m_itemHeight = value;
    doItemsLayout();
}

QModelIndex ListBox::Row(int index) const {
    return model() ? model()->index(index, 0) : QModelIndex();
}

QStringList ListBox::Items() const {
    QStringList texts;
    for (int i = 0; i < Count(); ++i)
        texts << Row(i).data(Qt::DisplayRole).toString();
    return texts;
}

int ListBox::Count() const {
    return model() ? model()->rowCount() : 0;
}

int ListBox::ItemIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void ListBox::SetItemIndex(int index) {
    if (index < 0 || index >= Count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(Row(index));
}

int ListBox::ItemAtPos(const QPoint& point) const {
    if (!viewport()->rect().contains(point))
        return -1;
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QRect ListBox::ItemRect(int index) const {
    return visualRect(Row(index));
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    if (ItemIndex() != before)
        emit rowClicked();
}

void ListBox::inputMethodEvent(QInputMethodEvent* event) {
    const int before = ItemIndex();
    QListView::inputMethodEvent(event);
    if (ItemIndex() != before)
        emit rowClicked();
}

void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    AcceptInputMethod();
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    AcceptInputMethod();
}

void ListBox::AcceptInputMethod() {
    // The view takes input-method text only on rows that can be edited; these rows cannot,
    // but Chinese typed into the list must jump to a name as keys do.
    setAttribute(Qt::WA_InputMethodEnabled, currentIndex().isValid());
}

int ListBox::PressedItem(const QMouseEvent* event) const {
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier))
        return -1;
    return ItemAtPos(event->position().toPoint());
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    // The view's own press handling would also select on other buttons, clear the selection
    // below the last row and toggle on Ctrl; none of that may move the highlight.
    event->accept();
    const int item = PressedItem(event);
    if (item < 0)
        return;
    setCurrentIndex(Row(item));
    emit rowClicked();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const int item = PressedItem(event);
    if (item < 0)
        return;
    setCurrentIndex(Row(item));
    emit rowDoubleClicked();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* /*event*/) const {
    // Keys move the one selected row along with the current one; none of them (Ctrl+Space
    // and Ctrl+arrows included) clears it or leaves it behind.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    // A drag with a button held would drag the selection along; the pointer is only tracked.
    event->accept();
    const int row = ItemAtPos(event->position().toPoint());
    if (row == m_hoverRow)
        return;
    m_hoverRow = row;
    // Every visible row at once, as the hover colour may move between any two of them.
    viewport()->update();
}

} // namespace lumora
