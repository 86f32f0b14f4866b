#pragma once

#include <QWidget>
#include <functional>

namespace lumora {

// The donation dialog's owner-painted close button: a dark rounded rectangle whose colour
// follows the pointer (normal, hot, pressed) with a white centred caption. Not a tab stop.
class TDonateButton : public QWidget {
    Q_OBJECT
public:
    explicit TDonateButton(QWidget* AOwner = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    bool Hot() const { return FHot; }
    bool Pressed() const { return FPressed; }
    // The colour the button is painted in now.
    QColor FaceColor() const;

    // What a click does; also the accessible press action.
    void Click();

signals:
    void clicked(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString FCaption;
    bool FHot = false;
    bool FPressed = false;
};

} // namespace lumora
