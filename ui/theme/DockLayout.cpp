#include "ui/theme/DockLayout.h"

#include "ui/theme/Zoom.h"

#include <QWidget>
#include <algorithm>

namespace lumora {

namespace {

// Places are stored at the designed size and laid out at the zoom in use.
DockPlacement ZoomedPlacement(const DockPlacement& stored) {
    DockPlacement placement = stored;
    placement.Stored = Zoomed(stored.Stored);
    placement.Margins = {Zoomed(stored.Margins.left()), Zoomed(stored.Margins.top()),
                         Zoomed(stored.Margins.right()), Zoomed(stored.Margins.bottom())};
    return placement;
}

} // namespace

DockLayout::DockLayout(QWidget* parent, QSize designedSize)
    : QLayout(parent), m_designedSize(designedSize) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The window sets its own minimum size; the layout must not impose one.
    setSizeConstraint(QLayout::SetNoConstraint);
}

DockLayout::~DockLayout() {
    for (const Entry& entry : m_entries)
        delete entry.Item;
}

void DockLayout::AddControl(QWidget* control, const DockPlacement& placement) {
    addChildWidget(control);
    m_entries.append({new QWidgetItem(control), placement});
    invalidate();
}

const DockPlacement* DockLayout::PlacementOf(const QWidget* control) const {
    for (const Entry& entry : m_entries)
        if (entry.Item->widget() == control)
            return &entry.Placement;
    return nullptr;
}

void DockLayout::addItem(QLayoutItem* item) {
    // An item added without a placement stays where it is.
    DockPlacement placement;
    if (QWidget* widget = item->widget())
        placement.Stored = widget->geometry();
    m_entries.append({item, placement});
    invalidate();
}

int DockLayout::count() const {
    return int(m_entries.size());
}

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].Item : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    QLayoutItem* item = m_entries[index].Item;
    m_entries.removeAt(index);
    return item;
}

Qt::Orientations DockLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

void DockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);

    // Docking happens inside the contents rectangle (the parent's edge and the layout's
    // margins excluded); QLayout hands us the parent's contents rectangle already.
    const QMargins own = contentsMargins();
    QRect free = rect.marginsRemoved(own);

    auto docked = [this](DockSide align) {
        QVector<const Entry*> list;
        for (const Entry& entry : m_entries)
            if (entry.Placement.Side == align && !entry.Item->isEmpty())
                list.append(&entry);
        return list;
    };

    auto tops = docked(DockSide::Top);
    std::stable_sort(tops.begin(), tops.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.top() < b->Placement.Stored.top();
    });
    for (const Entry* e : tops) {
        const DockPlacement z = ZoomedPlacement(e->Placement);
        const QMargins& m = z.Margins;
        const int h = z.Stored.height();
        e->Item->setGeometry(QRect(free.left() + m.left(), free.top() + m.top(),
                                   std::max(0, free.width() - m.left() - m.right()), h));
        free.setTop(free.top() + m.top() + h + m.bottom());
    }

    auto bottoms = docked(DockSide::Bottom);
    std::stable_sort(bottoms.begin(), bottoms.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.bottom() > b->Placement.Stored.bottom();
    });
    for (const Entry* e : bottoms) {
        const DockPlacement z = ZoomedPlacement(e->Placement);
        const QMargins& m = z.Margins;
        const int h = z.Stored.height();
        const int bottomEdge = free.top() + free.height(); // one past the last free row
        e->Item->setGeometry(QRect(free.left() + m.left(), bottomEdge - m.bottom() - h,
                                   std::max(0, free.width() - m.left() - m.right()), h));
        free.setHeight(std::max(0, free.height() - (m.top() + h + m.bottom())));
    }

    auto lefts = docked(DockSide::Left);
    std::stable_sort(lefts.begin(), lefts.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.left() < b->Placement.Stored.left();
    });
    for (const Entry* e : lefts) {
        const DockPlacement z = ZoomedPlacement(e->Placement);
        const QMargins& m = z.Margins;
        const int w = z.Stored.width();
        e->Item->setGeometry(QRect(free.left() + m.left(), free.top() + m.top(), w,
                                   std::max(0, free.height() - m.top() - m.bottom())));
        free.setLeft(free.left() + m.left() + w + m.right());
    }

    auto rights = docked(DockSide::Right);
    std::stable_sort(rights.begin(), rights.end(), [](const Entry* a, const Entry* b) {
        return a->Placement.Stored.right() > b->Placement.Stored.right();
    });
    for (const Entry* e : rights) {
        const DockPlacement z = ZoomedPlacement(e->Placement);
        const QMargins& m = z.Margins;
        const int w = z.Stored.width();
        const int rightEdge = free.left() + free.width();
        e->Item->setGeometry(QRect(rightEdge - m.right() - w, free.top() + m.top(), w,
                                   std::max(0, free.height() - m.top() - m.bottom())));
        free.setWidth(std::max(0, free.width() - (m.left() + w + m.right())));
    }

    for (const Entry* e : docked(DockSide::Fill)) {
        const DockPlacement z = ZoomedPlacement(e->Placement);
        const QMargins& m = z.Margins;
        e->Item->setGeometry(QRect(free.left() + m.left(), free.top() + m.top(),
                                   std::max(0, free.width() - m.left() - m.right()),
                                   std::max(0, free.height() - m.top() - m.bottom())));
    }

    // Free controls are placed relative to the parent's origin, like stored coordinates.
    const QWidget* parent = parentWidget();
    const QSize parentSize = parent ? parent->size() : rect.size();
    for (const Entry& entry : m_entries) {
        if (entry.Placement.Side != DockSide::None || entry.Item->isEmpty())
            continue;
        const DockPlacement p = ZoomedPlacement(entry.Placement);
        const QSize designed = Zoomed(m_designedSize);
        QRect g = p.Stored;
        const int rightGap = designed.width() - (p.Stored.x() + p.Stored.width());
        const int bottomGap = designed.height() - (p.Stored.y() + p.Stored.height());
        if (p.Anchors.testFlag(Qt::RightEdge)) {
            if (p.Anchors.testFlag(Qt::LeftEdge))
                g.setWidth(std::max(0, parentSize.width() - rightGap - g.x()));
            else
                g.moveLeft(parentSize.width() - rightGap - g.width());
        }
        if (p.Anchors.testFlag(Qt::BottomEdge)) {
            if (p.Anchors.testFlag(Qt::TopEdge))
                g.setHeight(std::max(0, parentSize.height() - bottomGap - g.y()));
            else
                g.moveTop(parentSize.height() - bottomGap - g.height());
        }
        entry.Item->setGeometry(g);
    }
}

QSize DockLayout::minimumSize() const {
    // What the docked controls need along each axis: a scroll box uses this to know how
    // tall its content is.
    int width = 0;
    int height = 0;
    for (const Entry& entry : m_entries) {
        if (entry.Item->isEmpty())
            continue;
        const DockPlacement p = ZoomedPlacement(entry.Placement);
        const QMargins& m = p.Margins;
        switch (p.Side) {
        case DockSide::Top:
        case DockSide::Bottom:
            height += m.top() + p.Stored.height() + m.bottom();
            break;
        case DockSide::Left:
        case DockSide::Right:
            width += m.left() + p.Stored.width() + m.right();
            break;
        case DockSide::None:
            if (m_coverGap >= 0)
                height = std::max(height, p.Stored.y() + p.Stored.height() + Zoomed(m_coverGap));
            break;
        default:
            break;
        }
    }
    const QMargins own = contentsMargins();
    // The parent's own edge is added by QLayout::totalMinimumSize().
    return {width + own.left() + own.right(), height + own.top() + own.bottom()};
}

QSize DockLayout::sizeHint() const {
    return Zoomed(m_designedSize).expandedTo(minimumSize());
}

} // namespace lumora
