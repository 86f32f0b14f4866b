#pragma once

#include <QStyledItemDelegate>

namespace lumora {

class ListBox;

// Paints the rows of a ListBox at the list's item height: the row's own painter, then the
// dotted focus frame on the row that has the keyboard focus.
class ListItemDelegate : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(ListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const final;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const final;

protected:
    const ListBox& List() const { return *m_list; }
    virtual void PaintRow(QPainter& painter, const QRect& rect, const QModelIndex& index,
                          bool selected) const = 0;

private:
    ListBox* m_list;
};

// A search hit as a result card; the list's hover row is drawn highlighted.
class ResultItemDelegate final : public ListItemDelegate {
public:
    using ListItemDelegate::ListItemDelegate;

protected:
    void PaintRow(QPainter& painter, const QRect& rect, const QModelIndex& index,
                  bool selected) const override;
};

// A herb row with its herb, dose and remark.
class HerbItemDelegate final : public ListItemDelegate {
public:
    using ListItemDelegate::ListItemDelegate;

protected:
    void PaintRow(QPainter& painter, const QRect& rect, const QModelIndex& index,
                  bool selected) const override;
};

} // namespace lumora
