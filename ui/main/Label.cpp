#include "ui/main/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lumora {

TLabel::TLabel(QWidget* AOwner) : QLabel(AOwner) {
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

QColor TLabel::DisabledHighlight() {
    return QColor(0xFF, 0xFF, 0xFF);
}
QColor TLabel::DisabledShadow() {
    return QColor(0xA0, 0xA0, 0xA0);
}

void TLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(font());
    const int flags = int(alignment()) | Qt::TextShowMnemonic;
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), flags, text());
        return;
    }
    painter.setPen(DisabledHighlight());
    painter.drawText(rect().translated(1, 1), flags, text());
    painter.setPen(DisabledShadow());
    painter.drawText(rect(), flags, text());
}

void TLabel::changeEvent(QEvent* event) {
    // A disabled label is only a picture: clicks reach whatever lies beneath it.
    if (event->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    QLabel::changeEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

} // namespace lumora
