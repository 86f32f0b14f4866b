#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <memory>

namespace lumora {

// Size at which the enlarged-QR window shows a picture: its own size when it fits in
// 700 x 680, else scaled down to fit (exact halves rounded to the even neighbour).
QSize QrZoomImageSize(QSize picture);

// The enlarged-QR window: a dark window holding the picture and the hint "点击任意位置关闭".
// The whole window is one button: a click anywhere on it closes it. Unlike a plain dialog it
// ignores Esc. The picture is copied.
class QrZoomWindow : public QDialog {
    Q_OBJECT
public:
    QrZoomWindow(QWidget* parent, const QImage& image);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

std::unique_ptr<QDialog> CreateQrZoomWindow(QWidget* parent, const QImage& image);

// Shows the picture enlarged in a modal window; returns when that window is closed and freed.
void ShowQrZoom(QWidget* parent, const QImage& image);

} // namespace lumora
