#include "ui/donate/DonateButton.h"

#include "ui/donate/DonateAccessible.h"
#include "ui/donate/DonateColors.h"
#include "ui/donate/DonateDrawing.h"
#include "ui/theme/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumora {

TDonateButton::TDonateButton(QWidget* AOwner) : QWidget(AOwner) {
    InstallDonateAccessibility();
    QFont face(QStringLiteral("Microsoft YaHei UI"));
    face.setPixelSize(PointsToPixels(10));
    setFont(face);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted, the corners included, so nothing behind needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDonateButton::SetCaption(const QString& value) {
    if (value == FCaption)
        return;
    FCaption = value;
    setAccessibleName(value);
    update();
}

QColor TDonateButton::FaceColor() const {
    if (FPressed)
        return donate_colors::ButtonPressed;
    if (FHot)
        return donate_colors::ButtonHot;
    return donate_colors::ButtonNormal;
}

void TDonateButton::Click() {
    emit clicked(this);
}

void TDonateButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), donate_colors::DialogBack);
    FillRoundRect(painter, rect(), 16, FaceColor());
    painter.setPen(donate_colors::ButtonText);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
}

void TDonateButton::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    repaint();
}

void TDonateButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click presses the button again.
    mousePressEvent(event);
}

void TDonateButton::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    repaint();
    if (click)
        Click();
}

void TDonateButton::enterEvent(QEnterEvent*) {
    FHot = true;
    repaint();
}

void TDonateButton::leaveEvent(QEvent*) {
    FHot = false;
    FPressed = false;
    repaint();
}

void TDonateButton::hideEvent(QHideEvent* event) {
    // A window hidden under a held button never sends the release.
    QWidget::hideEvent(event);
    FHot = false;
    FPressed = false;
}

} // namespace lumora
