#include "ui/donate/QrZoom.h"

#include "ui/donate/ClickWatcher.h"
#include "ui/donate/CloseClickHandler.h"
#include "ui/donate/DialogSetup.h"
#include "ui/donate/DonateColors.h"
#include "ui/donate/DonateDrawing.h"
#include "ui/donate/FittedImage.h"
#include "ui/theme/Theme.h"

#include <QDialog>
#include <QLabel>
#include <cfenv>
#include <cmath>

namespace lumora {

namespace {
constexpr int maxWidth = 700;
constexpr int maxHeight = 680;

// The enlarged-QR window closes by a click only: unlike a plain dialog it ignores Esc.
class TQrZoomWindow : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
};

int RoundHalfEven(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return int(rounded);
}
} // namespace

QSize QrZoomImageSize(QSize picture) {
    const int w = picture.width();
    const int h = picture.height();
    double f = 1.0;
    if (w > maxWidth)
        f = double(maxWidth) / w;
    if (h * f > maxHeight)
        f = double(maxHeight) / h;
    return {RoundHalfEven(w * f), RoundHalfEven(h * f)};
}

std::unique_ptr<QDialog> CreateQrZoomWindow(QWidget* AOwner, const QImage& AImage) {
    const QSize shown = QrZoomImageSize(AImage.size());
    const int sw = shown.width();
    const int sh = shown.height();

    std::unique_ptr<QDialog> window = std::make_unique<TQrZoomWindow>(AOwner);
    window->setObjectName(QStringLiteral("QrZoom"));
    SetupDialogForm(window.get(), QStringLiteral("二维码"), sw + 48, sh + 76);
    window->setAccessibleName(QStringLiteral("二维码"));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, donate_colors::ZoomBack);
    window->setPalette(palette);
    window->setCursor(Qt::PointingHandCursor);

    auto* handler = new TCloseClickHandler(window.get());
    auto close = [handler](QObject* sender) { handler->HandleClick(sender); };
    TClickWatcher::Watch(window.get(), close);

    auto* image = new TFittedImage(window.get());
    image->setObjectName(QStringLiteral("ZoomImage"));
    image->setGeometry(24, 16, sw, sh);
    image->SetPicture(AImage);
    image->setCursor(Qt::PointingHandCursor);
    image->setAccessibleName(QStringLiteral("放大的二维码"));
    TClickWatcher::Watch(image, close);

    auto* hint = new QLabel(QStringLiteral("点击任意位置关闭"), window.get());
    hint->setObjectName(QStringLiteral("ZoomHint"));
    hint->setGeometry(0, sh + 42, sw + 48, 20);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Microsoft YaHei UI"));
    font.setPixelSize(PointsToPixels(9));
    hint->setFont(font);
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, donate_colors::ZoomHint);
    hint->setPalette(hintPalette);
    hint->setCursor(Qt::PointingHandCursor);
    hint->setAccessibleName(hint->text());
    TClickWatcher::Watch(hint, close);
    return window;
}

void ShowQrZoom(QWidget* AOwner, const QImage& AImage) {
    // Freed when the modal display ends, also when showing fails.
    std::unique_ptr<QDialog> window = CreateQrZoomWindow(AOwner, AImage);
    window->exec();
}

} // namespace lumora
