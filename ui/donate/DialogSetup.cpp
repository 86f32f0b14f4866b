#include "ui/donate/DialogSetup.h"

#include "ui/donate/DonateColors.h"
#include "ui/donate/DonateDrawing.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace lumora {

namespace {

// Re-places its window every time it is shown, before it appears on the screen.
class TPlacementFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            Place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void Place(QWidget* form) {
        QWidget* anchor = PlacementAnchor(form);
        QScreen* screen = anchor ? anchor->screen() : form->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect workArea = screen->availableGeometry();
        // A window not yet on the screen has no frame; assume the one its anchor wears.
        QSize outer = form->frameGeometry().size();
        if (anchor && outer == form->size())
            outer += anchor->frameGeometry().size() - anchor->size();
        const QRect over = anchor ? anchor->frameGeometry() : workArea;
        form->move(CentredPlacement(over, outer, workArea));
    }
};

} // namespace

QPoint CentredPlacement(const QRect& over, QSize formSize, const QRect& workArea) {
    // Integer halves truncate toward zero, as the platform's div does.
    int left = over.left() + (over.width() - formSize.width()) / 2;
    int top = over.top() + (over.height() - formSize.height()) / 2;
    return {qMax(left, workArea.left()), qMax(top, workArea.top())};
}

QWidget* PlacementAnchor(QWidget* form) {
    QWidget* anchor = nullptr;
    for (QWidget* w = form->parentWidget(); w; w = w->parentWidget())
        anchor = w;
    return anchor ? anchor->window() : nullptr;
}

void SetupDialogForm(QWidget* AForm, const QString& ACaption, int AClientWidth, int AClientHeight) {
    AForm->setWindowTitle(ACaption);
    // Fixed dialog frame with the system menu and its close box, nothing else.
    AForm->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    QPalette palette = AForm->palette();
    palette.setColor(QPalette::Window, donate_colors::DialogBack);
    AForm->setPalette(palette);
    AForm->setAutoFillBackground(true);
    QFont font(QStringLiteral("Microsoft YaHei UI"));
    font.setPixelSize(PointsToPixels(9));
    AForm->setFont(font);
    AForm->setFixedSize(AClientWidth, AClientHeight);
    AForm->installEventFilter(new TPlacementFilter(AForm));
}

} // namespace lumora
