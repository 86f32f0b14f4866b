#pragma once

#include <QLabel>

namespace lumora {

// A label of the stored layout: transparent, one text that is not wrapped, clipped to the
// label's rectangle, "&x" drawn as an underlined x and "&&" as "&". A disabled label
// draws its text embossed in the system's disabled colours and lets the mouse through.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* AOwner = nullptr);

    // The colours of disabled text: once offset by one pixel, then in place.
    static QColor DisabledHighlight();
    static QColor DisabledShadow();

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace lumora
