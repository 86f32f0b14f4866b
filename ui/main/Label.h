#pragma once

#include <QLabel>

namespace lumora {

// A label of the stored layout: transparent, one text that is not wrapped, clipped to the
// label's rectangle, "&x" drawn as an underlined x and "&&" as "&". A disabled label
// draws its text embossed in the system's disabled colours and lets the mouse through.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    // The colours of disabled text: once offset by one pixel, then in place.
    static QColor DisabledHighlight();
    static QColor DisabledShadow();

    // A label whose box was shortened to make room for a control beside it ends a text that
    // does not fit with "…" and shows the whole text as its tooltip.
    void SetElideRight(bool elide);
    bool ElideRight() const { return m_elideRight; }
    // The text as drawn: the whole text, or its elided form when it does not fit.
    QString ShownText() const;
    // What the tooltip shows: the whole text while it is elided, else the tooltip set.
    QString CurrentToolTip() const;

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_elideRight = false;
};

} // namespace lumora
