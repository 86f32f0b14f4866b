#pragma once

#include "ui/theme/Theme.h"

#include <QWidget>

namespace lumora {

// An opaque, double-buffered panel: a filled rectangle with optional outline, rounded
// corners and a line along its last pixel row. Its background comes from its parent.
class TTcmCardPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(bool BottomLine READ BottomLine WRITE SetBottomLine)
public:
    explicit TTcmCardPanel(QWidget* AOwner = nullptr);

    TColor FillColor() const { return FFillColor; }
    TColor BorderColor() const { return FBorderColor; }
    int Radius() const { return FRadius; }
    bool BottomLine() const { return FBottomLine; }
    // Each setter repaints only when the value changes.
    void SetFillColor(TColor value);
    void SetBorderColor(TColor value);
    void SetRadius(int value);
    void SetBottomLine(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FFillColor = MakeColor(255, 255, 255);
    TColor FBorderColor = MakeColor(229, 234, 241);
    int FRadius = 12;
    bool FBottomLine = false;
};

} // namespace lumora
