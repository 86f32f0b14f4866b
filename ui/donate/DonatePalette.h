#pragma once

#include <QColor>

namespace lumora {

// Which payment card an element of the donation dialog belongs to; elements carry the ordinal.
enum CardKind { ckNone = 0, ckAlipay = 1, ckWechat = 2 };

// The colours of the donation dialog, its enlarged-QR window and the link. The dialog keeps
// its own palette: it is self-contained and does not follow the main window's theme.
namespace donate_colors {
inline const QColor DialogBack{0xF6, 0xF7, 0xF9};
inline const QColor HeaderLeft{0xFF, 0x5F, 0x7E};
inline const QColor HeaderRight{0xFF, 0x99, 0x66};
inline const QColor HeaderText{0xFF, 0xFF, 0xFF};
inline const QColor Subtitle{0xFF, 0xE9, 0xEC};
inline const QColor Alipay{0x16, 0x77, 0xFF};
inline const QColor Wechat{0x07, 0xC1, 0x60};
inline const QColor Muted{0x9A, 0x9C, 0xA6};
inline const QColor CardFill{0xFF, 0xFF, 0xFF};
inline const QColor CardBorder{0xE8, 0xEA, 0xED};
inline const QColor ButtonNormal{0x2B, 0x2F, 0x3A};
inline const QColor ButtonHot{0x3E, 0x44, 0x56};
inline const QColor ButtonPressed{0x23, 0x27, 0x34};
inline const QColor ButtonText{0xFF, 0xFF, 0xFF};
inline const QColor ZoomBack{0x1F, 0x24, 0x30};
inline const QColor ZoomHint{0xC9, 0xCE, 0xD8};
inline const QColor LinkCreated{0xD6, 0x5A, 0x3C};
inline const QColor LinkPlaced{0x17, 0xA6, 0x93};
} // namespace donate_colors

} // namespace lumora
