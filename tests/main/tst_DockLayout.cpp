#include "ui/theme/DockLayout.h"

#include <QFrame>
#include <QtTest>

using namespace lumora;

namespace {

// A parent with a 1-pixel edge, like a panel: docking happens inside the edge while free
// controls keep coordinates relative to the parent's origin.
struct Panel {
    QFrame frame;
    DockLayout* layout;
    explicit Panel(QSize designed) : layout(nullptr) {
        frame.setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame.setLineWidth(1);
        layout = new DockLayout(&frame, designed);
        frame.resize(designed);
    }
    QWidget* Add(DockSide align, QRect stored, QMargins margins = {},
                 Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge) {
        auto* child = new QWidget(&frame);
        layout->AddControl(child, {align, stored, margins, anchors});
        return child;
    }
    void Resize(QSize size) {
        frame.resize(size);
        layout->setGeometry(frame.contentsRect());
    }
};

} // namespace

class TestDockLayout : public QObject {
    Q_OBJECT
private slots:
    void docksInsideTheEdgeInStoredOrder() {
        Panel p({200, 100});
        // Added out of order: the stored Top and Left decide the docking order.
        QWidget* top2 = p.Add(DockSide::Top, {1, 21, 198, 10});
        QWidget* top1 = p.Add(DockSide::Top, {1, 1, 198, 20});
        QWidget* bottom = p.Add(DockSide::Bottom, {1, 89, 198, 10});
        QWidget* left2 = p.Add(DockSide::Left, {31, 31, 5, 58});
        QWidget* left1 = p.Add(DockSide::Left, {1, 31, 30, 58});
        QWidget* right = p.Add(DockSide::Right, {179, 31, 20, 58});
        QWidget* fill = p.Add(DockSide::Fill, {36, 31, 143, 58});
        p.Resize({200, 100});

        QCOMPARE(top1->geometry(), QRect(1, 1, 198, 20));
        QCOMPARE(top2->geometry(), QRect(1, 21, 198, 10));
        QCOMPARE(bottom->geometry(), QRect(1, 89, 198, 10));
        QCOMPARE(left1->geometry(), QRect(1, 31, 30, 58));
        QCOMPARE(left2->geometry(), QRect(31, 31, 5, 58));
        QCOMPARE(right->geometry(), QRect(179, 31, 20, 58));
        QCOMPARE(fill->geometry(), QRect(36, 31, 143, 58));

        p.Resize({300, 150});
        QCOMPARE(bottom->geometry(), QRect(1, 139, 298, 10));
        QCOMPARE(left1->geometry(), QRect(1, 31, 30, 108));
        QCOMPARE(right->geometry(), QRect(279, 31, 20, 108));
        QCOMPARE(fill->geometry(), QRect(36, 31, 243, 108));
    }

    void marginsKeepDistanceToEdgesAndNeighbours() {
        Panel p({100, 200});
        QWidget* a = p.Add(DockSide::Top, {15, 13, 70, 30}, {14, 12, 14, 0});
        QWidget* b = p.Add(DockSide::Top, {15, 55, 70, 40}, {14, 12, 14, 12});
        QWidget* fill = p.Add(DockSide::Fill, {0, 0, 0, 0}, {5, 0, 5, 10});
        p.Resize({100, 200});
        QCOMPARE(a->geometry(), QRect(15, 13, 70, 30));
        QCOMPARE(b->geometry(), QRect(15, 55, 70, 40));
        QCOMPARE(fill->geometry(), QRect(6, 107, 88, 82));
        QCOMPARE(p.layout->minimumSize().height(), 12 + 30 + 12 + 40 + 12);
    }

    void hiddenControlsTakeNoRoom() {
        Panel p({100, 200});
        QWidget* a = p.Add(DockSide::Top, {1, 1, 98, 30});
        QWidget* b = p.Add(DockSide::Top, {1, 31, 98, 40});
        QWidget* c = p.Add(DockSide::Top, {1, 71, 98, 20});
        b->setVisible(false);
        p.Resize({100, 200});
        QCOMPARE(a->geometry(), QRect(1, 1, 98, 30));
        QCOMPARE(c->geometry(), QRect(1, 31, 98, 20));
        b->setVisible(true);
        p.Resize({100, 200});
        QCOMPARE(b->geometry(), QRect(1, 31, 98, 40));
        QCOMPARE(c->geometry(), QRect(1, 71, 98, 20));
    }

    void freeControlsKeepStoredPlaceOrFollowTheirAnchors() {
        Panel p({400, 100});
        QWidget* plain = p.Add(DockSide::None, {10, 10, 50, 20});
        QWidget* topRight =
            p.Add(DockSide::None, {300, 10, 80, 20}, {}, Qt::TopEdge | Qt::RightEdge);
        QWidget* stretched = p.Add(DockSide::None, {10, 40, 370, 20}, {},
                                   Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
        QWidget* tall = p.Add(DockSide::None, {10, 70, 20, 20}, {},
                              Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
        // Docked controls do not move free ones: the origin is the parent's, not the free
        // rectangle's.
        p.Add(DockSide::Top, {1, 1, 398, 30});
        p.Resize({400, 100});
        QCOMPARE(plain->geometry(), QRect(10, 10, 50, 20));
        QCOMPARE(topRight->geometry(), QRect(300, 10, 80, 20));
        QCOMPARE(stretched->geometry(), QRect(10, 40, 370, 20));

        p.Resize({500, 160});
        QCOMPARE(plain->geometry(), QRect(10, 10, 50, 20));
        QCOMPARE(topRight->geometry(), QRect(400, 10, 80, 20));
        QCOMPARE(stretched->geometry(), QRect(10, 40, 470, 20));
        QCOMPARE(tall->geometry(), QRect(10, 70, 20, 80));
    }

    void coverFreeControlsReachesTheLowestVisibleOne() {
        Panel p({100, 100});
        p.layout->SetCoverFreeControls(4);
        p.Add(DockSide::None, {0, 4, 50, 28});
        QWidget* low = p.Add(DockSide::None, {0, 174, 50, 28});
        QCOMPARE(p.layout->minimumSize().height(), 206);
        low->setVisible(false);
        QCOMPARE(p.layout->minimumSize().height(), 36);
    }
};

QTEST_MAIN(TestDockLayout)
#include "tst_DockLayout.moc"
