#pragma once

#include "ui/donate/DonateDialog.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lumora::test {

// A folder of QR pictures the donation dialog reads instead of the compiled-in ones, with
// sizes that exercise the fit rule (758 x 692 and 791 x 867) and colours that tell them apart.
class QrPictureFolder {
public:
    QrPictureFolder() {
        Alipay = Picture(758, 692, QColor(0x10, 0x20, 0x30));
        Wechat = Picture(791, 867, QColor(0x30, 0x20, 0x10));
        Alipay.save(Path("ALIPAY_QR"), "PNG");
        Wechat.save(Path("WECHAT_QR"), "PNG");
        SetPngResourceRoot(m_dir.path());
    }
    ~QrPictureFolder() { SetPngResourceRoot({}); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    static QImage Picture(int w, int h, const QColor& color) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }

    QImage Alipay;
    QImage Wechat;

private:
    QTemporaryDir m_dir;
};

inline QString Hex(const QColor& color) {
    return color.name(QColor::HexRgb).toUpper();
}

// Runs `inspect` on the modal window `open` shows, then closes it whatever happened, so no
// test ever waits on a modal loop. Returns whether a modal window appeared at all.
inline bool WithModalWindow(const std::function<void()>& open,
                            const std::function<void(QWidget* modal)>& inspect) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = true;
        inspect(modal);
        if (modal->isVisible())
            modal->close();
    });
    open();
    QCoreApplication::processEvents();
    return seen;
}

} // namespace lumora::test
