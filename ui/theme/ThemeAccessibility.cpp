#include "ui/theme/ThemeAccessibility.h"

#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace lumora {

QString StripAmpersands(const QString& caption) {
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                result.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        result.append(caption.at(i));
    }
    return result;
}

namespace {

class AccessibleDrawButton : public QAccessibleWidget {
public:
    explicit AccessibleDrawButton(FlatButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString explicitName = widget()->accessibleName();
            return explicitName.isEmpty() ? StripAmpersands(Button()->Caption()) : explicitName;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        // The selected scope button stays down, like a pressed toggle.
        s.pressed = Button()->Pressed() || Button()->Selected();
        s.hotTracked = Button()->Hovered();
        return s;
    }

    QStringList actionNames() const override {
        if (!widget()->isEnabled()) {
            return {};
        }
        return {pressAction()};
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && widget()->isEnabled() && widget()->isVisible()) {
            Button()->click();
        }
    }

    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

private:
    FlatButton* Button() const { return static_cast<FlatButton*>(widget()); }
};

class AccessibleCardPanel : public QAccessibleWidget {
public:
    explicit AccessibleCardPanel(CardPanel* panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString explicitName = widget()->accessibleName();
            return explicitName.isEmpty() ? widget()->objectName() : explicitName;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ThemeAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* button = qobject_cast<FlatButton*>(object)) {
        return new AccessibleDrawButton(button);
    }
    if (auto* panel = qobject_cast<CardPanel*>(object)) {
        return new AccessibleCardPanel(panel);
    }
    return nullptr;
}

} // namespace

void InstallThemeAccessibility() {
    static const bool once = [] {
        QAccessible::installFactory(ThemeAccessibleFactory);
        return true;
    }();
    (void)once;
}

} // namespace lumora
