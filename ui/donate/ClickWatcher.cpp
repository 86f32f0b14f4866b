#include "ui/donate/ClickWatcher.h"

#include <QMouseEvent>
#include <QWidget>

namespace lumora {

TClickWatcher::TClickWatcher(QWidget* target, Handler onClick)
    : QObject(target), FOnClick(std::move(onClick)) {
    target->installEventFilter(this);
}

TClickWatcher* TClickWatcher::Watch(QWidget* target, Handler onClick) {
    return new TClickWatcher(target, std::move(onClick));
}

bool TClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The second press of a double click starts a click of its own, as the first did.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        // Taken here, so that the press does not travel on to the parent and make a click
        // there when released elsewhere.
        FPressed = true;
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const bool click = FPressed && widget->rect().contains(mouse->position().toPoint());
        FPressed = false;
        if (click && FOnClick)
            FOnClick(widget);
        return true;
    }
    case QEvent::Enter:
        if (FOnEnter)
            FOnEnter(widget);
        break;
    case QEvent::Leave:
        if (FOnLeave)
            FOnLeave(widget);
        break;
    case QEvent::Hide:
        FPressed = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace lumora
