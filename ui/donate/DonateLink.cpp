#include "ui/donate/DonateLink.h"

#include "ui/donate/ClickWatcher.h"
#include "ui/donate/DonateAccessible.h"
#include "ui/donate/DonateColors.h"
#include "ui/donate/DonateDrawing.h"
#include "ui/donate/DonateForm.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QResizeEvent>
#include <memory>

namespace lumora {

namespace {

// Keeps a child at a fixed distance from its parent's right edge while the parent resizes.
class TRightAnchor : public QObject {
public:
    TRightAnchor(QWidget* child, QWidget* parent)
        : QObject(child), FChild(child), FRightGap(parent->width() - child->x()) {
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == FChild->parentWidget())
            FChild->move(static_cast<QResizeEvent*>(event)->size().width() - FRightGap,
                         FChild->y());
        return false;
    }

private:
    QWidget* FChild;
    int FRightGap;
};

} // namespace

TDonateLinkLabel::TDonateLinkLabel(QWidget* AOwner) : QLabel(AOwner) {
    InstallDonateAccessibility();
}

void TDonateLinkLabel::Click() {
    emit clicked(this);
}

void TDonateLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

TDonateClickHandler::TDonateClickHandler(QObject* AOwner) : QObject(AOwner) {
}

void TDonateClickHandler::HandleClick(QObject*) {
    ShowDonateDialog(qobject_cast<QWidget*>(parent()));
}

void ShowDonateDialog(QWidget* AOwner) {
    // Freed when the modal display ends, also when showing fails.
    auto dialog = std::make_unique<TDonateForm>(AOwner);
    dialog->exec();
}

TDonateLinkLabel* CreateDonateLink(QWidget* APanel) {
    auto* link = new TDonateLinkLabel(APanel);
    link->setObjectName(QStringLiteral("DonateLink"));
    link->setTextFormat(Qt::PlainText);
    link->setText(QStringLiteral("♥ 捐赠"));
    link->setAutoFillBackground(false);
    QFont face = link->font();
    face.setUnderline(true);
    link->setFont(face);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, donate_colors::LinkCreated);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(QStringLiteral("欣赏这个工具？请作者喝杯咖啡"));
    link->setAccessibleName(QStringLiteral("捐赠"));
    link->setAccessibleDescription(link->toolTip());
    link->adjustSize();

    auto* handler = new TDonateClickHandler(APanel);
    QObject::connect(link, &TDonateLinkLabel::clicked, handler, &TDonateClickHandler::HandleClick);
    TClickWatcher::Watch(link, [link](QObject*) { link->Click(); });
    link->show();
    return link;
}

TDonateLinkLabel* CreateDonateLink(QWidget* APanel, int ALeft, int ATop) {
    TDonateLinkLabel* link = CreateDonateLink(APanel);
    link->move(ALeft, link->y());
    link->move(link->x(), ATop);
    return link;
}

TDonateLinkLabel* AddDonateLinkToStatusBar(QWidget* statusBar, QWidget* linkLabel,
                                           const QString& fontFace) {
    TDonateLinkLabel* link = CreateDonateLink(statusBar, 0, 0);
    QFont face = link->font();
    face.setFamily(fontFace);
    face.setPixelSize(PointsToPixels(9));
    link->setFont(face);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, donate_colors::LinkPlaced);
    link->setPalette(palette);
    link->move(linkLabel->x() - link->width() - 24, (statusBar->height() - link->height()) / 2);
    new TRightAnchor(link, statusBar);
    return link;
}

} // namespace lumora
