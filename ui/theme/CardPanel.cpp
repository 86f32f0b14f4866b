#include "ui/theme/CardPanel.h"

#include "ui/theme/Canvas.h"
#include "ui/theme/InheritedBackground.h"
#include "ui/theme/Zoom.h"

#include <QPainter>

namespace lumora {

CardPanel::CardPanel(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here; Qt composes widgets off-screen, so a repaint shows
    // in one step.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CardPanel::SetFillColor(QColor value) {
    if (m_fillColor == value) {
        return;
    }
    m_fillColor = value;
    update();
}

void CardPanel::SetBorderColor(QColor value) {
    if (m_borderColor == value) {
        return;
    }
    m_borderColor = value;
    update();
}

void CardPanel::SetRadius(int value) {
    if (m_radius == value) {
        return;
    }
    m_radius = value;
    update();
}

void CardPanel::SetBottomLine(bool value) {
    if (m_bottomLine == value) {
        return;
    }
    m_bottomLine = value;
    update();
}

void CardPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = DesignedCanvas(painter, size());
    painter.fillRect(r, InheritedBackground(this));

    if (m_radius > 0) {
        CanvasRoundRect(painter, r, m_radius, m_radius, m_fillColor, m_borderColor);
    } else {
        CanvasRectangle(painter, r, m_fillColor, m_borderColor);
    }
    // A line in no colour is no line.
    if (m_bottomLine) {
        CanvasLine(painter, QPoint(0, r.height() - 1), QPoint(r.width(), r.height() - 1),
                   m_borderColor);
    }
}

} // namespace lumora
