#include "DonateFixture.h"
#include "RecordingSideEffects.h"
#include "app/LumoraApplication.h"
#include "ui/donate/DonateDialog.h"
#include "ui/donate/DonateLink.h"
#include "ui/theme/Theme.h"

#include <QAccessible>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace lumora;
using lumora::test::Hex;
using lumora::test::WithModalWindow;

namespace {

// A status bar as the main window lays it out: 30 pixels high, the web-page link at its right.
struct StatusBarParts {
    StatusBarParts() {
        Bar.setGeometry(0, 0, 1264, 30);
        LinkLabel = new QLabel(QStringLiteral("https://example.org"), &Bar);
        LinkLabel->setGeometry(1024, 5, 220, 20);
    }
    QWidget Bar;
    QLabel* LinkLabel;
};

} // namespace

class DonateLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_pictures = std::make_unique<test::QrPictureFolder>(); }
    void cleanup() { m_pictures.reset(); }

    void createsTheLinkOnThePanel();
    void keepsTheSizeOfItsText();
    void sitsLeftOfTheWebLinkAndFollowsTheRightEdge();
    void clickOpensTheDialogOwnedByThePanel();
    void missingPictureReachesTheFailureBox();
    void linkIsAccessible();

private:
    std::unique_ptr<test::QrPictureFolder> m_pictures;
};

void DonateLinkTest::createsTheLinkOnThePanel() {
    QWidget panel;
    DonateLink* link = CreateDonateLink(&panel);
    QCOMPARE(link->parentWidget(), &panel);
    QCOMPARE(link->text(), QStringLiteral("♥ 捐赠"));
    QCOMPARE(Hex(link->palette().color(QPalette::WindowText)), QStringLiteral("#D65A3C"));
    QVERIFY(link->font().underline());
    QVERIFY(!link->autoFillBackground());
    QCOMPARE(link->toolTip(), QStringLiteral("欣赏这个工具？请作者喝杯咖啡"));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(panel.findChildren<DonateClickHandler*>().size(), 1);

    DonateLink* placed = CreateDonateLink(&panel, 17, 4);
    QCOMPARE(placed->pos(), QPoint(17, 4));
    QCOMPARE(panel.findChildren<DonateClickHandler*>().size(), 2);
}

void DonateLinkTest::keepsTheSizeOfItsText() {
    QWidget panel;
    DonateLink* link = CreateDonateLink(&panel);
    QCOMPARE(link->size(), link->sizeHint());
    const int before = link->width();
    QFont larger = link->font();
    larger.setPixelSize(30);
    link->setFont(larger);
    QVERIFY(link->width() > before);
    QCOMPARE(link->size(), link->sizeHint());
}

void DonateLinkTest::sitsLeftOfTheWebLinkAndFollowsTheRightEdge() {
    StatusBarParts status;
    status.Bar.show();
    DonateLink* link = AddDonateLinkToStatusBar(&status.Bar, status.LinkLabel, UIFontName());
    QCOMPARE(Hex(link->palette().color(QPalette::WindowText)), QStringLiteral("#17A693"));
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().family(), UIFontName());
    QCOMPARE(link->font().pixelSize(), 12);
    QCOMPARE(link->size(), link->sizeHint());
    QCOMPARE(link->x(), 1000 - link->width());
    QCOMPARE(link->y(), (30 - link->height()) / 2);

    for (int width : {1464, 1064, 1264}) {
        status.Bar.resize(width, 30);
        QCOMPARE(link->x() + link->width(), width - 264);
        QCOMPARE(link->y(), (30 - link->height()) / 2);
    }
}

void DonateLinkTest::clickOpensTheDialogOwnedByThePanel() {
    StatusBarParts status;
    status.Bar.show();
    DonateLink* link = AddDonateLinkToStatusBar(&status.Bar, status.LinkLabel, UIFontName());
    QString title;
    QWidget* owner = nullptr;
    bool isDonateForm = false;
    const bool seen =
        WithModalWindow([&] { QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3)); },
                        [&](QWidget* modal) {
                            title = modal->windowTitle();
                            owner = modal->parentWidget();
                            isDonateForm = qobject_cast<DonateDialog*>(modal) != nullptr;
                            QTest::keyClick(modal, Qt::Key_Escape);
                        });
    QVERIFY(seen);
    QVERIFY(isDonateForm);
    QCOMPARE(title, QStringLiteral("捐赠支持"));
    QCOMPARE(owner, &status.Bar);
    // Each opening builds a fresh dialog and frees it afterwards.
    QCOMPARE(status.Bar.findChildren<DonateDialog*>().size(), 0);

    // A press released off the link is no click.
    const bool opened = WithModalWindow(
        [&] {
            QTest::mousePress(link, Qt::LeftButton, {}, QPoint(3, 3));
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, 3));
        },
        [](QWidget*) {});
    QVERIFY(!opened);
}

void DonateLinkTest::missingPictureReachesTheFailureBox() {
    RecordingSideEffects effects;
    StatusBarParts status;
    status.Bar.show();
    DonateLink* link = AddDonateLinkToStatusBar(&status.Bar, status.LinkLabel, UIFontName());
    QVERIFY(QFile::remove(m_pictures->Path(QStringLiteral("WECHAT_QR"))));

    const bool seen = WithModalWindow(
        [&] { QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3)); }, [](QWidget*) {});
    QVERIFY(!seen);
    QCOMPARE(effects.Boxes.size(), 1);
    QCOMPARE(effects.Boxes[0].Kind, RecordingSideEffects::Box::Error);
    QCOMPARE(effects.Boxes[0].Caption, QStringLiteral("杏林拾珍"));
    QCOMPARE(effects.Boxes[0].Text, QStringLiteral("找不到资源 WECHAT_QR."));
    QCOMPARE(status.Bar.findChildren<DonateDialog*>().size(), 0);

    // The window goes on: once the picture is back, the link works again.
    m_pictures->Wechat.save(m_pictures->Path(QStringLiteral("WECHAT_QR")), "PNG");
    const bool reopened = WithModalWindow(
        [&] { QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3)); }, [](QWidget*) {});
    QVERIFY(reopened);
    QCOMPARE(effects.Boxes.size(), 1);
}

void DonateLinkTest::linkIsAccessible() {
    StatusBarParts status;
    status.Bar.show();
    DonateLink* link = AddDonateLinkToStatusBar(&status.Bar, status.LinkLabel, UIFontName());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Link);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("捐赠"));
    QVERIFY(face->actionInterface());
    const bool seen = WithModalWindow(
        [&] { face->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
        [](QWidget*) {});
    QVERIFY(seen);
}

int main(int argc, char* argv[]) {
    // The program's own application object, whose handler shows failures no one caught.
    LumoraApplication app(argc, argv);
    DonateLinkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_donate_link.moc"
