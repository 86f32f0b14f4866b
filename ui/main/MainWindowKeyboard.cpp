#include "ui/donate/DonateLink.h"
#include "ui/main/MainWindow.h"
#include "ui/platform/UnhandledFailure.h"
#include "ui/theme/FlatButton.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QStringList>

namespace lumora {

namespace {

// The keys are chosen where no control of the window already has a meaning for them: the
// search box keeps its editing keys, the memos keep Ctrl+A and Ctrl+C, and Ctrl+Shift+F
// stays without a command.
QKeySequence Alt(int key) {
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
}

QString KeyText(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}

// The tooltip and the description a screen reader gives after the name.
void NameShortcut(QWidget* control, const QKeySequence& keys, const QString& what = QString()) {
    const QString text = (what.isEmpty() ? QString() : what + QStringLiteral("：")) +
                         QStringLiteral("快捷键 ") + KeyText(keys);
    control->setToolTip(text);
    control->setAccessibleDescription(text);
}

} // namespace

QKeySequence MainWindow::HistoryMenuKeys() {
    return QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_H));
}

void MainWindow::CreateShortcuts() {
    const auto bind = [this](const QKeySequence& keys, auto handler) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, handler] { RunGuarded(handler); });
        connect(shortcut, &QShortcut::activatedAmbiguously, this,
                [this, handler] { RunGuarded(handler); });
    };

    for (int i = 0; i < int(m_navButtons.size()); ++i) {
        const QKeySequence keys = Alt(Qt::Key_1 + i);
        bind(keys, [this, i] { NavClick(SearchScope(i)); });
        NameShortcut(m_navButtons[std::size_t(i)], keys);
    }

    bind(HistoryMenuKeys(), [this] { ShowHistoryMenu(); });
    for (FlatButton* button : m_historyButtons)
        NameShortcut(button, HistoryMenuKeys(), QStringLiteral("最近搜索菜单"));

    const QKeySequence findKeys(QKeyCombination(Qt::ControlModifier, Qt::Key_F));
    NameShortcut(m_searchEdit, findKeys, QStringLiteral("转到搜索框"));
    m_searchButton->setToolTip(QStringLiteral("在搜索框中按 Enter"));
    m_searchButton->setAccessibleDescription(m_searchButton->toolTip());

    const struct {
        FlatButton* Button;
        QKeySequence Keys;
        void (MainWindow::*Handler)();
    } commands[] = {
        {m_copyButton,
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)),
         &MainWindow::CopyShownFormula},
        {m_favoriteButton, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_B)),
         &MainWindow::FavoriteClick},
        {m_randomButton, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_R)),
         &MainWindow::RandomClick},
        {m_exportButton, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_S)),
         &MainWindow::ExportClick},
        {m_clearButton, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_L)),
         &MainWindow::ClearClick},
    };
    for (const auto& command : commands) {
        FlatButton* button = command.Button;
        const auto handler = command.Handler;
        // A key does what a click does, and nothing where the button takes no click.
        bind(command.Keys, [this, button, handler] {
            if (button->isEnabled())
                (this->*handler)();
        });
        NameShortcut(button, command.Keys);
    }

    const QKeySequence linkKeys = Alt(Qt::Key_L);
    bind(linkKeys, [this] { LinkClick(); });
    NameShortcut(m_linkLabel, linkKeys, QStringLiteral("打开作者主页"));
    if (m_donateLink) {
        const QKeySequence donateKeys = Alt(Qt::Key_D);
        bind(donateKeys, [this] { m_donateLink->click(); });
        // The link keeps its own tooltip; the key is named where a screen reader reads it.
        m_donateLink->setAccessibleDescription(QStringLiteral("捐赠支持：快捷键 ") +
                                               KeyText(donateKeys));
    }
}

void MainWindow::ShowHistoryMenu() {
    // Built anew each time from the buttons, which are the only record of what they hold.
    delete findChild<QMenu*>(QStringLiteral("HistoryMenu"), Qt::FindDirectChildrenOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("HistoryMenu"));
    menu->setAccessibleName(QStringLiteral("最近搜索"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    int shown = 0;
    const std::array<FlatButton*, 6>& buttons = m_historyButtons;
    for (int index = 0; index < int(buttons.size()); ++index) {
        const FlatButton* button = buttons[std::size_t(index)];
        if (button->isHidden())
            continue;
        ++shown;
        QString keyword = button->Caption();
        keyword.replace(u'&', QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1  %2").arg(shown).arg(keyword));
        connect(action, &QAction::triggered, this,
                [this, index] { RunGuarded([&] { HistoryClick(index); }); });
    }
    if (shown == 0)
        menu->addAction(m_historyEmptyLabel->text())->setEnabled(false);
    // Opened beside the recent searches, where a mouse user finds them.
    const QWidget* anchor = m_historyTitleLabel;
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (QAction* first = menu->actions().value(0); first && first->isEnabled())
        menu->setActiveAction(first);
}

} // namespace lumora
