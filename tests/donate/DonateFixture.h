#pragma once

#include "ui/donate/PngResource.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

namespace lumora::test {

// A folder of QR pictures the donation dialog reads instead of the compiled-in ones, with
// sizes that exercise the fit rule (758 x 692 and 791 x 867) and colours that tell them apart.
class TQrPictureFolder {
public:
    TQrPictureFolder() {
        Alipay = Picture(758, 692, QColor(0x10, 0x20, 0x30));
        Wechat = Picture(791, 867, QColor(0x30, 0x20, 0x10));
        Alipay.save(Path("ALIPAY_QR"), "PNG");
        Wechat.save(Path("WECHAT_QR"), "PNG");
        SetPngResourceRoot(FDir.path());
    }
    ~TQrPictureFolder() { SetPngResourceRoot({}); }

    QString Path(const QString& name) const { return FDir.filePath(name); }

    static QImage Picture(int w, int h, const QColor& color) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }

    QImage Alipay;
    QImage Wechat;

private:
    QTemporaryDir FDir;
};

inline QString Hex(const QColor& color) {
    return color.name(QColor::HexRgb).toUpper();
}

} // namespace lumora::test
