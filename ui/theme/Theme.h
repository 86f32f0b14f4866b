#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace lumora {

// A colour word 0x00BBGGRR (red in the low byte), or one of the two special values.
using TColor = quint32;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000; // draws as black
inline constexpr TColor clWhite = 0x00FFFFFF;

constexpr TColor MakeColor(quint8 r, quint8 g, quint8 b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
// The one conversion to Qt, at the point of drawing. clDefault gives black; clNone gives
// a transparent colour (callers test for clNone before drawing).
QColor ToQColor(TColor color);

// Face of all owner-drawn text: the first installed of "Microsoft YaHei UI",
// "Microsoft YaHei", "Segoe UI"; else "Tahoma".
QString UIFontName();
// The choice behind UIFontName, over a list of family names sorted without regard to case.
QString PickUIFontName(const QStringList& sortedFamilies);

enum TTextFormat {
    tfLeft = 0x01,
    tfRight = 0x02,
    tfCenter = 0x04,
    tfSingleLine = 0x08,
    tfVerticalCenter = 0x10,
    tfEndEllipsis = 0x20,
};
Q_DECLARE_FLAGS(TTextFormats, TTextFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTextFormats)

inline constexpr TTextFormats TextLineLeft{tfLeft | tfVerticalCenter | tfSingleLine |
                                           tfEndEllipsis};
inline constexpr TTextFormats TextLineRight{tfRight | tfVerticalCenter | tfSingleLine |
                                            tfEndEllipsis};
inline constexpr TTextFormats TextLineCenter{tfCenter | tfVerticalCenter | tfSingleLine |
                                             tfEndEllipsis};
inline constexpr TTextFormats TextTopLeft{tfLeft | tfVerticalCenter | tfEndEllipsis};
inline constexpr TTextFormats TextTopRight{tfRight | tfVerticalCenter | tfEndEllipsis};
inline constexpr TTextFormats TextTopRightNoEllipsis{tfRight | tfVerticalCenter};

// Draws text into rect with the painter's font, the pen colour as the font colour, and an
// opaque box in the brush colour behind each drawn line; clipped to rect; "&x" underlines x.
void DrawTextInRect(QPainter& canvas, const QRect& rect, const QString& text, TTextFormats format);

// Font sizes: owner-drawn code gives points, which are pixels at 96 dpi (pt * 4 / 3).
// Rounded as the platform does: 9 pt is 12 px, 10 pt 13 px, 11 pt 15 px.
int PointsToPixels(int points);
// The face of UIFontName at a pixel size, so the screen's DPI never changes a size.
QFont UIFont(int points, bool bold);

} // namespace lumora
