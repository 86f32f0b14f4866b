#include "ui/theme/TcmCardPanel.h"

#include "ui/theme/Canvas.h"
#include "ui/theme/InheritedBackground.h"

#include <QPainter>

namespace lumora {

TTcmCardPanel::TTcmCardPanel(QWidget* AOwner) : QWidget(AOwner) {
    // Every pixel is painted here; Qt composes widgets off-screen, so a repaint shows
    // in one step.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TTcmCardPanel::SetFillColor(TColor value) {
    if (FFillColor == value) {
        return;
    }
    FFillColor = value;
    update();
}

void TTcmCardPanel::SetBorderColor(TColor value) {
    if (FBorderColor == value) {
        return;
    }
    FBorderColor = value;
    update();
}

void TTcmCardPanel::SetRadius(int value) {
    if (FRadius == value) {
        return;
    }
    FRadius = value;
    update();
}

void TTcmCardPanel::SetBottomLine(bool value) {
    if (FBottomLine == value) {
        return;
    }
    FBottomLine = value;
    update();
}

void TTcmCardPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect r(0, 0, width(), height());
    painter.fillRect(r, InheritedBackground(this));

    if (FRadius > 0) {
        CanvasRoundRect(painter, r, FRadius, FRadius, FFillColor, FBorderColor);
    } else {
        CanvasRectangle(painter, r, FFillColor, FBorderColor);
    }
    // A line in no colour is no line.
    if (FBottomLine) {
        CanvasLine(painter, QPoint(0, height() - 1), QPoint(width(), height() - 1), FBorderColor);
    }
}

} // namespace lumora
