#include "ui/theme/DockLayout.h"

#include <QWidget>
#include <algorithm>

namespace lumora {

TDockLayout::TDockLayout(QWidget* AParent, QSize ADesignedSize)
    : QLayout(AParent), FDesignedSize(ADesignedSize) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The window sets its own minimum size; the layout must not impose one.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TDockLayout::~TDockLayout() {
    for (const Entry& entry : FEntries)
        delete entry.Item;
}

void TDockLayout::AddControl(QWidget* AControl, const TDockPlacement& APlacement) {
    addChildWidget(AControl);
    FEntries.append({new QWidgetItem(AControl), APlacement});
    invalidate();
}

const TDockPlacement* TDockLayout::PlacementOf(const QWidget* AControl) const {
    for (const Entry& entry : FEntries)
        if (entry.Item->widget() == AControl)
            return &entry.Placement;
    return nullptr;
}

void TDockLayout::addItem(QLayoutItem* item) {
    // An item added without a placement stays where it is.
    TDockPlacement placement;
    if (QWidget* widget = item->widget())
        placement.Stored = widget->geometry();
    FEntries.append({item, placement});
    invalidate();
}

int TDockLayout::count() const {
    return int(FEntries.size());
}

QLayoutItem* TDockLayout::itemAt(int index) const {
    return index >= 0 && index < FEntries.size() ? FEntries[index].Item : nullptr;
}

QLayoutItem* TDockLayout::takeAt(int index) {
    if (index < 0 || index >= FEntries.size())
        return nullptr;
    QLayoutItem* item = FEntries[index].Item;
    FEntries.removeAt(index);
    return item;
}

Qt::Orientations TDockLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

void TDockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);

    // Docking happens inside the contents rectangle (the parent's edge and the layout's
    // margins excluded); QLayout hands us the parent's contents rectangle already.
    const QMargins own = contentsMargins();
    QRect free = rect.marginsRemoved(own);

    auto docked = [this](TAlign align) {
        QVector<const Entry*> list;
        for (const Entry& entry : FEntries)
            if (entry.Placement.Align == align && !entry.Item->isEmpty())
                list.append(&entry);
        return list;
    };

    auto tops = docked(TAlign::alTop);
    std::stable_sort(tops.begin(), tops.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.top() < b->Placement.Stored.top();
    });
    for (const Entry* e : tops) {
        const TMargins& m = e->Placement.Margins;
        const int h = e->Placement.Stored.height();
        e->Item->setGeometry(QRect(free.left() + m.Left, free.top() + m.Top,
                                   std::max(0, free.width() - m.Left - m.Right), h));
        free.setTop(free.top() + m.Top + h + m.Bottom);
    }

    auto bottoms = docked(TAlign::alBottom);
    std::stable_sort(bottoms.begin(), bottoms.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.bottom() > b->Placement.Stored.bottom();
    });
    for (const Entry* e : bottoms) {
        const TMargins& m = e->Placement.Margins;
        const int h = e->Placement.Stored.height();
        const int bottomEdge = free.top() + free.height(); // one past the last free row
        e->Item->setGeometry(QRect(free.left() + m.Left, bottomEdge - m.Bottom - h,
                                   std::max(0, free.width() - m.Left - m.Right), h));
        free.setHeight(std::max(0, free.height() - (m.Top + h + m.Bottom)));
    }

    auto lefts = docked(TAlign::alLeft);
    std::stable_sort(lefts.begin(), lefts.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.left() < b->Placement.Stored.left();
    });
    for (const Entry* e : lefts) {
        const TMargins& m = e->Placement.Margins;
        const int w = e->Placement.Stored.width();
        e->Item->setGeometry(QRect(free.left() + m.Left, free.top() + m.Top, w,
                                   std::max(0, free.height() - m.Top - m.Bottom)));
        free.setLeft(free.left() + m.Left + w + m.Right);
    }

    auto rights = docked(TAlign::alRight);
    std::stable_sort(rights.begin(), rights.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.right() > b->Placement.Stored.right();
    });
    for (const Entry* e : rights) {
        const TMargins& m = e->Placement.Margins;
        const int w = e->Placement.Stored.width();
        const int rightEdge = free.left() + free.width();
        e->Item->setGeometry(QRect(rightEdge - m.Right - w, free.top() + m.Top, w,
                                   std::max(0, free.height() - m.Top - m.Bottom)));
        free.setWidth(std::max(0, free.width() - (m.Left + w + m.Right)));
    }

    for (const Entry* e : docked(TAlign::alClient)) {
        const TMargins& m = e->Placement.Margins;
        e->Item->setGeometry(QRect(free.left() + m.Left, free.top() + m.Top,
                                   std::max(0, free.width() - m.Left - m.Right),
                                   std::max(0, free.height() - m.Top - m.Bottom)));
    }

    // Free controls are placed relative to the parent's origin, like stored coordinates.
    const QWidget* parent = parentWidget();
    const QSize parentSize = parent ? parent->size() : rect.size();
    for (const Entry& entry : FEntries) {
        if (entry.Placement.Align != TAlign::alNone || entry.Item->isEmpty())
            continue;
        const TDockPlacement& p = entry.Placement;
        QRect g = p.Stored;
        const int rightGap = FDesignedSize.width() - (p.Stored.x() + p.Stored.width());
        const int bottomGap = FDesignedSize.height() - (p.Stored.y() + p.Stored.height());
        if (p.Anchors.testFlag(akRight)) {
            if (p.Anchors.testFlag(akLeft))
                g.setWidth(std::max(0, parentSize.width() - rightGap - g.x()));
            else
                g.moveLeft(parentSize.width() - rightGap - g.width());
        }
        if (p.Anchors.testFlag(akBottom)) {
            if (p.Anchors.testFlag(akTop))
                g.setHeight(std::max(0, parentSize.height() - bottomGap - g.y()));
            else
                g.moveTop(parentSize.height() - bottomGap - g.height());
        }
        entry.Item->setGeometry(g);
    }
}

QSize TDockLayout::minimumSize() const {
    // What the docked controls need along each axis: a scroll box uses this to know how
    // tall its content is.
    int width = 0;
    int height = 0;
    for (const Entry& entry : FEntries) {
        if (entry.Item->isEmpty())
            continue;
        const TDockPlacement& p = entry.Placement;
        const TMargins& m = p.Margins;
        switch (p.Align) {
        case TAlign::alTop:
        case TAlign::alBottom:
            height += m.Top + p.Stored.height() + m.Bottom;
            break;
        case TAlign::alLeft:
        case TAlign::alRight:
            width += m.Left + p.Stored.width() + m.Right;
            break;
        case TAlign::alNone:
            if (FCoverGap >= 0)
                height = std::max(height, p.Stored.y() + p.Stored.height() + FCoverGap);
            break;
        default:
            break;
        }
    }
    const QMargins own = contentsMargins();
    // The parent's own edge is added by QLayout::totalMinimumSize().
    return {width + own.left() + own.right(), height + own.top() + own.bottom()};
}

QSize TDockLayout::sizeHint() const {
    return FDesignedSize.expandedTo(minimumSize());
}

} // namespace lumora
