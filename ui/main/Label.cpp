#include "ui/main/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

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

void TLabel::SetElideRight(bool elide) {
    if (FElideRight == elide)
        return;
    FElideRight = elide;
    update();
}

QString TLabel::ShownText() const {
    if (!FElideRight)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, width(), Qt::TextShowMnemonic);
}

QString TLabel::CurrentToolTip() const {
    return FElideRight && ShownText() != text() ? text() : toolTip();
}

bool TLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && FElideRight && ShownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(font());
    const int flags = int(alignment()) | Qt::TextShowMnemonic;
    const QString shown = ShownText();
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), flags, shown);
        return;
    }
    painter.setPen(DisabledHighlight());
    painter.drawText(rect().translated(1, 1), flags, shown);
    painter.setPen(DisabledShadow());
    painter.drawText(rect(), flags, shown);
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
