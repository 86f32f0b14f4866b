#pragma once

#include <QImage>
#include <QSize>
#include <memory>

class QDialog;
class QWidget;

namespace lumora {

// Size at which the enlarged-QR window shows a picture: its own size when it fits in
// 700 x 680, else scaled down to fit (exact halves rounded to the even neighbour).
QSize QrZoomImageSize(QSize picture);

// The enlarged-QR window for one showing: a dark window holding the picture and the hint
// "点击任意位置关闭"; a click anywhere on it closes it. The picture is copied.
std::unique_ptr<QDialog> CreateQrZoomWindow(QWidget* AOwner, const QImage& AImage);

// Shows the picture enlarged in a modal window; returns when that window is closed and freed.
void ShowQrZoom(QWidget* AOwner, const QImage& AImage);

} // namespace lumora
