#include "ui/donate/DonateAccessible.h"

#include "ui/donate/DonateButton.h"
#include "ui/donate/DonateLink.h"
#include "ui/donate/FittedImage.h"

#include <QAccessibleWidget>

namespace lumora {

namespace {

// A control that is pressed: button or link. Its press action does what a click does.
class TPressableAccessible : public QAccessibleWidget {
public:
    TPressableAccessible(QWidget* widget, QAccessible::Role role, std::function<void()> press)
        : QAccessibleWidget(widget, role), FPress(std::move(press)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            FPress();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<void()> FPress;
};

QAccessibleInterface* DonateAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("lumora::TDonateButton")) {
        auto* button = static_cast<TDonateButton*>(object);
        return new TPressableAccessible(button, QAccessible::Button, [button] { button->Click(); });
    }
    if (className == QLatin1String("lumora::TDonateLinkLabel")) {
        auto* link = static_cast<TDonateLinkLabel*>(object);
        return new TPressableAccessible(link, QAccessible::Link, [link] { link->Click(); });
    }
    if (className == QLatin1String("lumora::TFittedImage"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallDonateAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(DonateAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace lumora
