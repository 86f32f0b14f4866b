#pragma once

#include "ui/theme/Theme.h"

#include <QWidget>

namespace lumora {

enum TTcmDrawButtonShape { bsRounded, bsPill };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The owner-painted button of the main window: a rounded background whose colour follows
// hover, press and selection, a white bar when selected, and a one-line caption.
// Never takes the focus; Click() is raised on release of a left press over the button.
class TTcmDrawButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(quint32 NormalColor READ NormalColor WRITE SetNormalColor)
    Q_PROPERTY(quint32 HoverColor READ HoverColor WRITE SetHoverColor)
    Q_PROPERTY(quint32 PressedColor READ PressedColor WRITE SetPressedColor)
    Q_PROPERTY(quint32 SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(quint32 TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(quint32 AccentColor READ AccentColor WRITE SetAccentColor)
    Q_PROPERTY(int Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
public:
    explicit TTcmDrawButton(QWidget* AOwner = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value); // repaints
    TColor NormalColor() const { return FNormalColor; }
    TColor HoverColor() const { return FHoverColor; }
    TColor PressedColor() const { return FPressedColor; }
    TColor SelectedColor() const { return FSelectedColor; }
    TColor TextColor() const { return FTextColor; }
    TColor AccentColor() const { return FAccentColor; }
    TTcmDrawButtonShape Shape() const { return FShape; }
    int Radius() const { return FRadius; }
    bool Selected() const { return FSelected; }
    TAlignment TextAlign() const { return FTextAlign; }
    bool Hovered() const { return FHover; }
    bool Pressed() const { return FPressed; }

    // Plain values: stored, shown at the next repaint.
    void SetNormalColor(TColor value) { FNormalColor = value; }
    void SetHoverColor(TColor value) { FHoverColor = value; }
    void SetPressedColor(TColor value) { FPressedColor = value; }
    void SetSelectedColor(TColor value) { FSelectedColor = value; }
    void SetTextColor(TColor value) { FTextColor = value; }
    void SetAccentColor(TColor value) { FAccentColor = value; }
    void SetShape(TTcmDrawButtonShape value) { FShape = value; }
    void SetRadius(int value) { FRadius = value; }
    void SetTextAlign(TAlignment value) { FTextAlign = value; }
    // Bold caption when selected; repaints only on a change.
    void SetSelected(bool value);

    // What a click does (also used by the accessible press action).
    void Click();

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString FCaption;
    TColor FNormalColor = MakeColor(244, 247, 251);
    TColor FHoverColor = MakeColor(226, 244, 240);
    TColor FPressedColor = MakeColor(199, 229, 222);
    TColor FSelectedColor = MakeColor(23, 166, 147);
    TColor FTextColor = MakeColor(43, 56, 75);
    TColor FAccentColor = MakeColor(23, 166, 147);
    TTcmDrawButtonShape FShape = bsRounded;
    int FRadius = 8;
    bool FSelected = false;
    bool FHover = false;
    bool FPressed = false;
    TAlignment FTextAlign = taCenter;
    // A left press (not the second press of a double click) waiting for its release.
    bool FClickArmed = false;
};

} // namespace lumora
