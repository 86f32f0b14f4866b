#include "data/Failure.h"
#include "ui/combination/CombinationDialog.h"
#include "ui/combination/CombinationText.h"
#include "ui/combination/FinderStyle.h"
#include "ui/combination/HerbFinder.h"
#include "ui/main/Label.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MainWindow.h"
#include "ui/main/UnhandledFailure.h"
#include "ui/similar/SimilarDialog.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <functional>

namespace lumora {

namespace {

constexpr int kToolbarGap = 8; // between the buttons of the toolbar row
constexpr int kHeaderGap = 6;  // between the buttons of the detail pane's header
constexpr int kCombinationWidth = 88;
constexpr int kSimilarWidth = 56;

// Runs a callback whenever one of the watched controls moves, is resized or changes its
// enabled state: the added buttons follow their neighbours wherever the layout puts them.
class NeighbourWatch : public QObject {
public:
    NeighbourWatch(QObject* parent, std::function<void()> onChange)
        : QObject(parent), m_onChange(std::move(onChange)) {}

    void Watch(QWidget* control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::EnabledChange:
        case QEvent::Show:
            m_onChange();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onChange;
};

int StoredWidth(const char* name) {
    const ControlPlace* place = FindControlPlace(QLatin1String(name));
    return place ? place->Bounds.width() : QWIDGETSIZE_MAX;
}

// A label whose box would reach the added control ends before it, eliding its text.
void EndLabelBefore(QLabel* label, int stored, int right, bool alwaysElide) {
    const int width = qMax(0, qMin(stored, right - label->x()));
    label->setMaximumWidth(width);
    label->resize(width, label->height());
    if (auto* eliding = qobject_cast<Label*>(label))
        eliding->SetElideRight(alwaysElide || width < stored);
}

QString ShortcutTip(const QKeySequence& keys) {
    return QStringLiteral("快捷键 ") + keys.toString(QKeySequence::NativeText);
}

} // namespace

void MainWindow::CreateFinderButtons() {
    CombinationButton = CreateFinderButton(Toolbar, QStringLiteral("CombinationButton"),
                                           QStringLiteral("组方检索"), false);
    SimilarButton = CreateFinderButton(DetailHeader, QStringLiteral("SimilarButton"),
                                       QStringLiteral("类方"), false);
    SimilarButton->setEnabled(false);
    // The window's buttons follow their neighbours; no layout slot is taken.
    auto* watch = new NeighbourWatch(this, [this] { PlaceFinderButtons(); });
    watch->Watch(ClearButton);
    watch->Watch(DetailActions);
    watch->Watch(CopyButton);
    PlaceFinderButtons();

    const auto bind = [this](FlatButton* button, const QKeySequence& keys,
                             void (MainWindow::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, button, handler] {
            if (button->isEnabled())
                RunGuarded([&] { (this->*handler)(); });
        });
        button->setToolTip(ShortcutTip(keys));
        button->setAccessibleDescription(button->toolTip());
    };
    bind(CombinationButton, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_G)),
         &MainWindow::CombinationClick);
    bind(SimilarButton, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_J)),
         &MainWindow::SimilarClick);
    SimilarButton->setAccessibleName(QStringLiteral("类方对比"));
}

void MainWindow::PlaceFinderButtons() {
    if (!CombinationButton || !SimilarButton)
        return;
    const QRect clear = ClearButton->geometry();
    CombinationButton->setGeometry(clear.x() - kToolbarGap - kCombinationWidth, clear.y(),
                                   kCombinationWidth, clear.height());
    EndLabelBefore(ResultLabel, StoredWidth("ResultLabel"), CombinationButton->x() - kToolbarGap,
                   false);

    const QRect copy = CopyButton->geometry().translated(DetailActions->pos());
    SimilarButton->setGeometry(copy.x() - kHeaderGap - kSimilarWidth, copy.y(), kSimilarWidth,
                               copy.height());
    SimilarButton->setEnabled(CopyButton->isEnabled());
    EndLabelBefore(DetailNameLabel, StoredWidth("DetailNameLabel"), SimilarButton->x() - kHeaderGap,
                   true);
}

void MainWindow::SetHerbFinder(std::unique_ptr<HerbFinder> finder) {
    m_herbFinder = std::move(finder);
}

void MainWindow::CombinationClick() {
    if (!m_herbFinder)
        m_herbFinder = CreateDatabaseHerbFinder(m_store);
    CombinationDialog dialog(*m_herbFinder, m_lastCombination, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_lastCombination = dialog.Query();
    CombinationResult result;
    try {
        WaitCursor busy;
        result = m_herbFinder->FindByCombination(m_lastCombination, 200);
    } catch (const std::exception& failure) {
        Effects().ShowError(this, QStringLiteral("Error"),
                            QStringLiteral("查询失败：") + FailureMessage(failure));
        return;
    }
    ShowCombinationHits(m_lastCombination, result);
}

void MainWindow::ShowCombinationHits(const CombinationQuery& query,
                                     const CombinationResult& result) {
    // The hits replace the list like a search's, but the box is emptied and nothing is
    // recorded: the next ordinary search replaces them in turn.
    SearchTimer->stop();
    if (SearchEdit->text().isEmpty())
        SearchEditChange();
    else
        SearchEdit->setText(QString());
    SearchTimer->stop();
    SearchHint->show();

    m_hits->setValues(result.hits);
    ResultLabel->setText(CombinationCaption(query, result.total, int(result.hits.size())));
    if (!Results().empty()) {
        ResultList->SetItemIndex(0);
        ShowRecipe(Results().front().Id);
    } else {
        ClearDetail();
    }
}

void MainWindow::SimilarClick() {
    if (m_currentId <= 0)
        return;
    if (!m_herbFinder)
        m_herbFinder = CreateDatabaseHerbFinder(m_store);
    SimilarDialog dialog(*m_herbFinder, m_currentId, this);
    dialog.exec();
}

} // namespace lumora
