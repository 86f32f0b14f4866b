#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lumora {

// Gives any widget a click: a left press on it followed by a left release inside it. A press
// released outside, or any other button, is no click. Optionally reports the pointer entering
// and leaving the widget. Owned by the widget it watches.
class TClickWatcher : public QObject {
public:
    using Handler = std::function<void(QObject* sender)>;

    static TClickWatcher* Watch(QWidget* target, Handler onClick);

    void SetOnEnter(Handler handler) { FOnEnter = std::move(handler); }
    void SetOnLeave(Handler handler) { FOnLeave = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TClickWatcher(QWidget* target, Handler onClick);

    Handler FOnClick;
    Handler FOnEnter;
    Handler FOnLeave;
    bool FPressed = false;
};

} // namespace lumora
