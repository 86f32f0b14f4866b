#include "DonateFixture.h"
#include "data/Failure.h"
#include "ui/donate/DonateDialog.h"
#include "ui/donate/QrZoom.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace lumora;
using lumora::test::Hex;
using lumora::test::WithModalWindow;

Q_DECLARE_METATYPE(lumora::CardKind)

namespace {

QString PixelAt(QWidget* widget, QPoint at) {
    return Hex(QColor(widget->grab().toImage().pixel(at)));
}

QString TextColour(QLabel* label) {
    return Hex(label->palette().color(QPalette::WindowText));
}

void MoveMouse(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class DonateDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildsTheDialogAtFixedPositions();
    void hoverFollowsCardRectangles_data();
    void hoverFollowsCardRectangles();
    void directMoveSwitchesCardsInOneStep();
    void cardElementsHoverTheirCard();
    void leavingACardForAnotherElementClearsIt_data();
    void leavingACardForAnotherElementClearsIt();
    void labelsAreHeardAsTheirText();
    void keysThatClose_data();
    void keysThatClose();
    void escEndsTheModalDisplay();
    void closeButtonColoursAndClick();
    void pressReleasedOutsideDoesNotClose();
    void clickOnCardElementOpensItsCode_data();
    void clickOnCardElementOpensItsCode();
    void clickOnCardMarginOpensNothing();
    void zoomWindowSizes_data();
    void zoomWindowSizes();
    void zoomWindowClosesOnAnyClickButNotEsc_data();
    void zoomWindowClosesOnAnyClickButNotEsc();
    void badPicturesMakeConstructionFail_data();
    void badPicturesMakeConstructionFail();
    void builtInPicturesAreQrCodes();
    void everyControlIsAccessible();
    void placedOverTheMainWindow();

private:
    std::unique_ptr<test::QrPictureFolder> m_pictures;
    std::unique_ptr<DonateDialog> m_form;
    template <class T> T* Child(const char* name) {
        T* child = m_form->findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
};

void DonateDialogTest::init() {
    m_pictures = std::make_unique<test::QrPictureFolder>();
    m_form = std::make_unique<DonateDialog>(nullptr);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void DonateDialogTest::cleanup() {
    m_form.reset();
    m_pictures.reset();
}

void DonateDialogTest::buildsTheDialogAtFixedPositions() {
    QCOMPARE(m_form->windowTitle(), QStringLiteral("捐赠支持"));
    QCOMPARE(m_form->size(), QSize(720, 596));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QCOMPARE(m_form->Hover(), ckNone);
    QCOMPARE(Child<QLabel>("TitleLabel")->text(), QStringLiteral("感谢你的支持！"));
    QCOMPARE(Child<QLabel>("TitleLabel")->geometry(), QRect(98, 22, 500, 34));
    QVERIFY(Child<QLabel>("TitleLabel")->font().bold());
    QCOMPARE(Child<QLabel>("FooterLabel")->geometry(), QRect(0, 498, 720, 18));
    QCOMPARE(Child<QLabel>("FooterLabel")->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(Child<QLabel>("wechatCaption")->text(), QStringLiteral("微信支付"));
    QCOMPARE(TextColour(Child<QLabel>("wechatCaption")), QStringLiteral("#07C160"));
    // The captions lie on their card's button; they are drawn in their own colour all the same.
    const QImage shot = m_form->grab().toImage();
    int inCaptionColour = 0;
    for (int y = 416; y < 440; ++y) {
        for (int x = 384; x < 664; ++x)
            inCaptionColour += Hex(QColor(shot.pixel(x, y))) == QStringLiteral("#07C160");
    }
    QVERIFY(inCaptionColour > 0);
    QCOMPARE(TextColour(Child<QLabel>("alipayTip")), QStringLiteral("#9A9CA6"));
    QCOMPARE(Child<DonateButton>("closeButton")->geometry(), QRect(296, 536, 128, 40));
    QCOMPARE(Child<DonateButton>("closeButton")->focusPolicy(), Qt::NoFocus);

    auto* image = Child<QrPicture>("alipayImage");
    QCOMPARE(image->PictureBox().translated(image->pos()), QRect(56, 142, 280, 268));
    auto* caption = Child<QLabel>("alipayCaption");
    QCOMPARE(QRect(caption->mapTo(m_form.get(), QPoint(0, 0)), caption->size()),
             QRect(56, 416, 280, 24));
    auto* tip = Child<QLabel>("alipayTip");
    QCOMPARE(QRect(tip->mapTo(m_form.get(), QPoint(0, 0)), tip->size()), QRect(56, 444, 280, 18));
    QCOMPARE(image->toolTip(), QStringLiteral("点击放大支付宝二维码"));
    // A hand over the picture only; the caption keeps the arrow.
    QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
    MoveMouse(image, QPoint(140, 280));
    QCOMPARE(image->cursor().shape(), Qt::ArrowCursor);
    MoveMouse(image, QPoint(140, 100));
    QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
    // The 758 x 692 picture lands 280 x 255 at (0, 6) inside its box.
    QCOMPARE(image->PictureRect(), QRect(0, 6, 280, 255));
    QCOMPARE(PixelAt(image, QPoint(140, 6)), Hex(m_pictures->Alipay.pixel(0, 0)));
    QCOMPARE(Child<QrPicture>("wechatImage")->PictureRect(), QRect(18, 0, 244, 268));
}

void DonateDialogTest::hoverFollowsCardRectangles_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<CardKind>("hover");
    QTest::newRow("Alipay's last column") << QPoint(351, 300) << ckAlipay;
    QTest::newRow("Alipay's right edge") << QPoint(352, 300) << ckNone;
    QTest::newRow("between the cards") << QPoint(360, 300) << ckNone;
    QTest::newRow("WeChat's first column") << QPoint(368, 300) << ckWechat;
    QTest::newRow("bottom edge") << QPoint(200, 484) << ckNone;
    QTest::newRow("Alipay's top-left pixel") << QPoint(40, 128) << ckAlipay;
    QTest::newRow("above Alipay") << QPoint(40, 127) << ckNone;
    QTest::newRow("WeChat's bottom-right pixel") << QPoint(679, 483) << ckWechat;
    QTest::newRow("header") << QPoint(700, 50) << ckNone;
}

void DonateDialogTest::hoverFollowsCardRectangles() {
    QFETCH(QPoint, at);
    QFETCH(CardKind, hover);
    MoveMouse(m_form.get(), QPoint(5, 300)); // start from the plain surface
    MoveMouse(m_form.get(), at);
    QCOMPARE(m_form->Hover(), hover);
    // The frame follows: the highlighted card's 2-pixel accent outline starts 2 pixels in.
    QCOMPARE(PixelAt(m_form.get(), QPoint(42, 300)),
             hover == ckAlipay ? QStringLiteral("#1677FF") : QStringLiteral("#FFFFFF"));
    QCOMPARE(PixelAt(m_form.get(), QPoint(370, 300)),
             hover == ckWechat ? QStringLiteral("#07C160") : QStringLiteral("#FFFFFF"));
    MoveMouse(m_form.get(), QPoint(5, 300));
    QCOMPARE(m_form->Hover(), ckNone);
}

void DonateDialogTest::directMoveSwitchesCardsInOneStep() {
    MoveMouse(m_form.get(), QPoint(45, 300));
    QCOMPARE(m_form->Hover(), ckAlipay);
    QCOMPARE(TextColour(Child<QLabel>("alipayTip")), QStringLiteral("#1677FF"));

    MoveMouse(m_form.get(), QPoint(372, 300));
    QCOMPARE(m_form->Hover(), ckWechat);
    QCOMPARE(TextColour(Child<QLabel>("alipayTip")), QStringLiteral("#9A9CA6"));
    QCOMPARE(TextColour(Child<QLabel>("wechatTip")), QStringLiteral("#07C160"));
    const QImage shot = m_form->grab().toImage();
    // Alipay back to its 1-pixel grey outline inset by 1.
    QCOMPARE(Hex(shot.pixel(40, 300)), QStringLiteral("#F6F7F9"));
    QCOMPARE(Hex(shot.pixel(41, 300)), QStringLiteral("#E8EAED"));
    QCOMPARE(Hex(shot.pixel(42, 300)), QStringLiteral("#FFFFFF"));
    // WeChat with its 2-pixel green outline inset by 2, on every side.
    for (QPoint p : {QPoint(369, 300), QPoint(678, 300), QPoint(500, 129), QPoint(500, 482)})
        QCOMPARE(Hex(shot.pixel(p)), QStringLiteral("#F6F7F9"));
    for (QPoint p : {QPoint(370, 300), QPoint(371, 300), QPoint(677, 300), QPoint(676, 300),
                     QPoint(500, 130), QPoint(500, 131), QPoint(500, 481), QPoint(500, 480)})
        QCOMPARE(Hex(shot.pixel(p)), QStringLiteral("#07C160"));
    QCOMPARE(Hex(shot.pixel(372, 300)), QStringLiteral("#FFFFFF"));
}

void DonateDialogTest::cardElementsHoverTheirCard() {
    MoveMouse(m_form.get(), QPoint(45, 300));
    QCOMPARE(m_form->Hover(), ckAlipay);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Child<QrPicture>("wechatImage"), &enter);
    QCOMPARE(m_form->Hover(), ckWechat);
    QCOMPARE(TextColour(Child<QLabel>("wechatTip")), QStringLiteral("#07C160"));
    QApplication::sendEvent(Child<QrPicture>("wechatImage"), &leave);
    QCOMPARE(m_form->Hover(), ckNone);
    QCOMPARE(TextColour(Child<QLabel>("wechatTip")), QStringLiteral("#9A9CA6"));
    QApplication::sendEvent(Child<QrPicture>("alipayImage"), &enter);
    QCOMPARE(m_form->Hover(), ckAlipay);
    // A move over a child is not a move over the dialog's surface.
    MoveMouse(m_form.get(), QPoint(100, 200));
    QCOMPARE(m_form->Hover(), ckAlipay);
    QApplication::sendEvent(m_form.get(), &leave);
    QCOMPARE(m_form->Hover(), ckNone);
}

void DonateDialogTest::leavingACardForAnotherElementClearsIt_data() {
    QTest::addColumn<QString>("element");
    QTest::newRow("footer") << QStringLiteral("FooterLabel");
    QTest::newRow("close button") << QStringLiteral("closeButton");
    QTest::newRow("title") << QStringLiteral("TitleLabel");
}

void DonateDialogTest::leavingACardForAnotherElementClearsIt() {
    QFETCH(QString, element);
    MoveMouse(m_form.get(), QPoint(45, 480));
    QCOMPARE(m_form->Hover(), ckAlipay);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_form->findChild<QWidget*>(element), &enter);
    QCOMPARE(m_form->Hover(), ckNone);
    QCOMPARE(TextColour(Child<QLabel>("alipayTip")), QStringLiteral("#9A9CA6"));
}

void DonateDialogTest::labelsAreHeardAsTheirText() {
    for (QLabel* label : m_form->findChildren<QLabel*>()) {
        if (!label->accessibleName().isEmpty())
            continue; // named where the text alone would mislead (♥, 点击放大)
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(face->text(QAccessible::Name), label->text());
    }
    QCOMPARE(Child<QLabel>("FooterLabel")->accessibleName(), QString());
}

void DonateDialogTest::keysThatClose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << false;
    QTest::newRow("A") << int(Qt::Key_A) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
}

void DonateDialogTest::keysThatClose() {
    QFETCH(int, key);
    QFETCH(bool, closes);
    QTest::keyClick(m_form.get(), Qt::Key(key));
    QCOMPARE(m_form->isVisible(), !closes);
}

void DonateDialogTest::escEndsTheModalDisplay() {
    m_form->hide();
    const bool seen = WithModalWindow(
        [this] { m_form->exec(); }, [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QVERIFY(seen);
    QVERIFY(!m_form->isVisible());
}

void DonateDialogTest::closeButtonColoursAndClick() {
    auto* button = Child<DonateButton>("closeButton");
    const QPoint middle(64, 20);
    QCOMPARE(PixelAt(button, middle), QStringLiteral("#2B2F3A"));
    // The corners outside the 16 x 16 ellipse show the dialog's background.
    QCOMPARE(PixelAt(button, QPoint(0, 0)), QStringLiteral("#F6F7F9"));
    QCOMPARE(PixelAt(button, QPoint(127, 39)), QStringLiteral("#F6F7F9"));
    QCOMPARE(PixelAt(button, QPoint(0, 20)), QStringLiteral("#2B2F3A"));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(PixelAt(button, middle), QStringLiteral("#3E4456"));
    QTest::mousePress(button, Qt::RightButton, {}, middle);
    QCOMPARE(PixelAt(button, middle), QStringLiteral("#3E4456"));
    QTest::mouseRelease(button, Qt::RightButton, {}, middle);
    QVERIFY(m_form->isVisible());

    QTest::mousePress(button, Qt::LeftButton, {}, middle);
    QCOMPARE(PixelAt(button, middle), QStringLiteral("#232734"));
    QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
    QVERIFY(!m_form->isVisible());
}

void DonateDialogTest::pressReleasedOutsideDoesNotClose() {
    auto* button = Child<DonateButton>("closeButton");
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(button->isDown());
    QCOMPARE(PixelAt(button, QPoint(64, 20)), QStringLiteral("#232734"));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 10));
    QVERIFY(!button->isDown());
    QVERIFY(m_form->isVisible());
    QCOMPARE(PixelAt(button, QPoint(64, 20)), QStringLiteral("#2B2F3A"));
}

void DonateDialogTest::clickOnCardElementOpensItsCode_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("wechat");
    QTest::newRow("Alipay image") << "alipayImage" << false;
    QTest::newRow("Alipay caption") << "alipayCaption" << false;
    QTest::newRow("Alipay tip") << "alipayTip" << false;
    QTest::newRow("WeChat image") << "wechatImage" << true;
    QTest::newRow("WeChat caption") << "wechatCaption" << true;
    QTest::newRow("WeChat tip") << "wechatTip" << true;
}

void DonateDialogTest::clickOnCardElementOpensItsCode() {
    QFETCH(QString, element);
    QFETCH(bool, wechat);
    auto* control = m_form->findChild<QWidget*>(element);
    QVERIFY(control);
    QImage shown;
    QString title;
    QWidget* owner = nullptr;
    const bool seen = WithModalWindow(
        [&] { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5)); },
        [&](QWidget* modal) {
            title = modal->windowTitle();
            owner = modal->parentWidget();
            if (auto* image = modal->findChild<QrPicture*>(QStringLiteral("ZoomImage")))
                shown = image->Picture();
        });
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("二维码"));
    QCOMPARE(owner, m_form.get());
    QCOMPARE(shown, wechat ? m_pictures->Wechat : m_pictures->Alipay);
    // Closing the enlarged code returns to the dialog, which stays open.
    QVERIFY(m_form->isVisible());
}

void DonateDialogTest::clickOnCardMarginOpensNothing() {
    auto* card = Child<QrPicture>("alipayImage");
    const bool seen = WithModalWindow(
        [this, card] {
            QTest::mouseClick(m_form.get(), Qt::LeftButton, {}, QPoint(45, 300));
            QTest::mouseClick(m_form.get(), Qt::LeftButton, {}, QPoint(200, 470));
            // The margin between picture and caption, and between caption and tip, lies on
            // the card's button but is not part of what it clicks.
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(140, 271));
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(140, 300));
        },
        [](QWidget*) {});
    QVERIFY(!seen);
    QVERIFY(m_form->isVisible());
}

void DonateDialogTest::zoomWindowSizes_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::newRow("500 x 400") << QSize(500, 400) << QSize(548, 476);
    QTest::newRow("700 x 680") << QSize(700, 680) << QSize(748, 756);
    QTest::newRow("600 x 680") << QSize(600, 680) << QSize(648, 756);
    QTest::newRow("701 x 100") << QSize(701, 100) << QSize(748, 176);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(748, 601);
    QTest::newRow("500 x 1360") << QSize(500, 1360) << QSize(298, 756);
    QTest::newRow("1000 x 1000") << QSize(1000, 1000) << QSize(728, 756);
    QTest::newRow("1400 x 5") << QSize(1400, 5) << QSize(748, 78);
    QTest::newRow("1400 x 7") << QSize(1400, 7) << QSize(748, 80);
    QTest::newRow("758 x 692") << QSize(758, 692) << QSize(748, 715);
    QTest::newRow("791 x 867") << QSize(791, 867) << QSize(668, 756);
}

void DonateDialogTest::zoomWindowSizes() {
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    const QImage image =
        test::QrPictureFolder::Picture(picture.width(), picture.height(), QColor(0x80, 0x10, 0x10));
    std::unique_ptr<QDialog> zoom = CreateQrZoomWindow(m_form.get(), image);
    QCOMPARE(zoom->size(), client);
    QCOMPARE(zoom->minimumSize(), zoom->maximumSize());
    const int sw = client.width() - 48;
    const int sh = client.height() - 76;
    auto* shown = zoom->findChild<QrPicture*>(QStringLiteral("ZoomImage"));
    QVERIFY(shown);
    QCOMPARE(shown->PictureBox(), QRect(24, 16, sw, sh));
    auto* hint = zoom->findChild<QLabel*>(QStringLiteral("ZoomHint"));
    QVERIFY(hint);
    QCOMPARE(hint->geometry(), QRect(0, sh + 42, sw + 48, 20));
    QCOMPARE(hint->text(), QStringLiteral("点击任意位置关闭"));
    QCOMPARE(TextColour(hint), QStringLiteral("#C9CED8"));
    // The picture never grows beyond its own size.
    QVERIFY(shown->PictureRect().width() <= picture.width());
    QVERIFY(shown->PictureRect().height() <= picture.height());
}

void DonateDialogTest::zoomWindowClosesOnAnyClickButNotEsc_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("margin") << QStringLiteral("ZoomImage") << QPoint(5, 5);
    QTest::newRow("image") << QStringLiteral("ZoomImage") << QPoint(40, 40);
    QTest::newRow("hint") << QStringLiteral("ZoomHint") << QPoint(5, 5);
}

void DonateDialogTest::zoomWindowClosesOnAnyClickButNotEsc() {
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    std::unique_ptr<QDialog> zoom = CreateQrZoomWindow(m_form.get(), m_pictures->Alipay);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.get()));
    QCOMPARE(PixelAt(zoom.get(), QPoint(5, 5)), QStringLiteral("#1F2430"));
    QCOMPARE(zoom->cursor().shape(), Qt::PointingHandCursor);
    QTest::keyClick(zoom.get(), Qt::Key_Escape);
    QVERIFY(zoom->isVisible());
    QWidget* clicked = zoom->findChild<QWidget*>(target);
    QVERIFY(clicked);
    // A press released outside is no click.
    QTest::mousePress(clicked, Qt::LeftButton, {}, at);
    QTest::mouseRelease(clicked, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(zoom->isVisible());
    QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
    QVERIFY(!zoom->isVisible());
    QVERIFY(m_form->isVisible());
}

void DonateDialogTest::badPicturesMakeConstructionFail_data() {
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QByteArray>("content"); // empty: the file is missing
    QTest::addColumn<QString>("message");
    QTest::newRow("Alipay missing") << "ALIPAY_QR" << QByteArray() << "找不到资源 ALIPAY_QR";
    QTest::newRow("WeChat missing") << "WECHAT_QR" << QByteArray() << "找不到资源 WECHAT_QR";
    QTest::newRow("not a picture")
        << "ALIPAY_QR" << QByteArray("just text") << "资源 ALIPAY_QR 不是有效的 PNG 图片";
    QByteArray truncated;
    {
        QBuffer buffer(&truncated);
        buffer.open(QIODevice::WriteOnly);
        test::QrPictureFolder::Picture(50, 50, Qt::red).save(&buffer, "PNG");
        truncated.chop(truncated.size() / 2);
    }
    QTest::newRow("truncated PNG")
        << "WECHAT_QR" << truncated << "资源 WECHAT_QR 不是有效的 PNG 图片";
    QByteArray bitmap;
    {
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        test::QrPictureFolder::Picture(50, 50, Qt::red).save(&buffer, "BMP");
    }
    QTest::newRow("another format")
        << "WECHAT_QR" << bitmap << "资源 WECHAT_QR 不是有效的 PNG 图片";
}

void DonateDialogTest::badPicturesMakeConstructionFail() {
    QFETCH(QString, broken);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFile file(m_pictures->Path(broken));
    if (content.isEmpty()) {
        QVERIFY(file.remove());
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
    }
    const int windowsBefore = QApplication::topLevelWidgets().size();
    try {
        DonateDialog form(nullptr);
        QFAIL("the dialog was built without its picture");
    } catch (const Failure& failure) {
        QCOMPARE(failure.Message(), message);
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

void DonateDialogTest::builtInPicturesAreQrCodes() {
    SetPngResourceRoot({});
    for (const char* name : {"ALIPAY_QR", "WECHAT_QR"}) {
        const QImage picture = LoadPngResource(QLatin1String(name));
        QVERIFY2(!picture.isNull(), name);
        QCOMPARE(picture.width(), picture.height());
        // Quiet zone white, finder pattern black.
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(picture.pixel(16, 16)), QColor(Qt::black));
    }
    for (const char* name : {"../ALIPAY_QR", "", "x/y"})
        QVERIFY_THROWS_EXCEPTION(Failure, LoadPngResource(QLatin1String(name)));
}

void DonateDialogTest::everyControlIsAccessible() {
    const auto children = m_form->findChildren<QWidget*>();
    QVERIFY(children.size() >= 11);
    for (QWidget* child : children) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
        QVERIFY(face);
        QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(child->objectName()));
    }
    auto role = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->role(); };
    QCOMPARE(role(Child<DonateButton>("closeButton")), QAccessible::Button);
    QCOMPARE(role(Child<QrPicture>("wechatImage")), QAccessible::Button);
    QCOMPARE(role(m_form.get()), QAccessible::Dialog);
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(Child<DonateButton>("closeButton"));
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("关闭"));
    QVERIFY(button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!m_form->isVisible());
}

void DonateDialogTest::placedOverTheMainWindow() {
    m_form.reset();
    QWidget mainWindow;
    mainWindow.setGeometry(100, 60, 1264, 792);
    auto* statusBar = new QWidget(&mainWindow);
    statusBar->setGeometry(0, 762, 1264, 30);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const QRect over = mainWindow.frameGeometry();

    DonateDialog form(statusBar);
    QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().center().x(), over.center().x());
    QCOMPARE(form.frameGeometry().center().y(), over.center().y());

    // The enlarged code is centred over the main window too, not over the dialog.
    std::unique_ptr<QDialog> zoom = CreateQrZoomWindow(&form, m_pictures->Alipay);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.get()));
    QCOMPARE(zoom->frameGeometry().center(), over.center());

    // Never above or left of the work area.
    form.hide();
    mainWindow.move(-2000, -2000);
    form.show();
    const QRect workArea = form.screen()->availableGeometry();
    QCOMPARE(form.frameGeometry().topLeft(), workArea.topLeft());
}

QTEST_MAIN(DonateDialogTest)
#include "tst_donate_dialog.moc"
