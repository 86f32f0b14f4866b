#include "ui/donate/FittedImage.h"

#include "ui/donate/DonateAccessible.h"
#include "ui/donate/DonateDrawing.h"

#include <QPainter>

namespace lumora {

TFittedImage::TFittedImage(QWidget* AOwner) : QWidget(AOwner) {
    InstallDonateAccessibility();
}

void TFittedImage::SetPicture(const QImage& picture) {
    FPicture = picture;
    update();
}

QRect TFittedImage::PictureRect() const {
    return FitPictureRect(FPicture.size(), size());
}

void TFittedImage::paintEvent(QPaintEvent*) {
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    // Shrinking a large photo of a code needs filtering to stay readable; enlarging keeps the
    // modules' edges sharp without it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < FPicture.width());
    painter.drawImage(target, FPicture);
}

} // namespace lumora
