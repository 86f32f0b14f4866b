#pragma once

#include <QImage>
#include <QWidget>

namespace lumora {

// Image control that draws its own copy of a picture scaled to fit its box with the aspect
// ratio kept, centred; transparent around the picture.
class TFittedImage : public QWidget {
    Q_OBJECT
public:
    explicit TFittedImage(QWidget* AOwner = nullptr);

    void SetPicture(const QImage& picture); // repaints
    const QImage& Picture() const { return FPicture; }
    // Where the picture lands inside the control.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
};

} // namespace lumora
