#pragma once

#include <QFlags>
#include <QLayout>
#include <QRect>
#include <QVector>

namespace lumora {

// Which side of its parent's free area a control fills.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

struct TMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Where a control of a stored layout goes: its side (or none), its stored rectangle in
// the parent's coordinates at the parent's designed size, its margins and its anchors.
struct TDockPlacement {
    TAlign Align = TAlign::alNone;
    QRect Stored;
    TMargins Margins;
    TAnchors Anchors = akLeft | akTop;
};

// Places controls the way a stored form layout does. Docked controls are placed inside
// the parent's contents rectangle: top ones from the top down in the order of their
// stored top, then bottom ones from the bottom up, then left ones by stored left, then
// right ones, then the fill control; each keeps its margins to the edges and to its
// neighbours, and hidden controls take no room. Other controls keep their stored place
// relative to the parent's origin; an anchor on the right or bottom keeps the stored
// distance to that edge of the parent (measured at its designed size).
class TDockLayout : public QLayout {
public:
    // ADesignedSize: the parent's whole size at which the stored rectangles were made.
    TDockLayout(QWidget* AParent, QSize ADesignedSize);
    ~TDockLayout() override;

    void AddControl(QWidget* AControl, const TDockPlacement& APlacement);
    // Makes the minimum height reach below the lowest visible free control (plus AGap), so
    // that a scrolling parent can show every such control.
    void SetCoverFreeControls(int AGap) { FCoverGap = AGap; }
    const TDockPlacement* PlacementOf(const QWidget* AControl) const;

    // QLayout
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;

private:
    struct Entry {
        QLayoutItem* Item;
        TDockPlacement Placement;
    };
    QVector<Entry> FEntries;
    QSize FDesignedSize;
    int FCoverGap = -1;
};

} // namespace lumora
