#include "ui/main/MainWindow.h"

#include "data/TextRules.h"
#include "ui/combination/HerbFinder.h"
#include "ui/donate/DonateLink.h"
#include "ui/main/Label.h"
#include "ui/main/MainLayout.h"
#include "ui/main/NumberFormat.h"
#include "ui/main/PrintCommands.h"
#include "ui/main/UnhandledFailure.h"
#include "ui/main/WindowZoom.h"
#include "ui/main/ZoomSettings.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"
#include "ui/theme/Zoom.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace lumora {

QString AuthorPageUrl() {
    return QString::fromUtf8(AuthorPageUrlText);
}

namespace {

template <class T> void Take(const LoadedLayout& layout, const char* name, T*& member) {
    member = qobject_cast<T*>(layout.Components.value(QLatin1String(name)));
    if (!member)
        throw std::logic_error(std::string("the layout lacks ") + name);
}

} // namespace

MainWindow::MainWindow(FormulaStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    // The window and its controls, from the stored layout.
    const LoadedLayout layout = LoadMainLayout(this);
    Take(layout, "Header", Header);
    Take(layout, "TitleLabel", TitleLabel);
    Take(layout, "SubTitleLabel", SubTitleLabel);
    Take(layout, "VersionLabel", VersionLabel);
    Take(layout, "Logo", Logo);
    Take(layout, "LogoText", LogoText);
    Take(layout, "SearchPanel", SearchPanel);
    Take(layout, "SearchHint", SearchHint);
    Take(layout, "SearchEdit", SearchEdit);
    Take(layout, "SearchButton", SearchButton);
    Take(layout, "Nav", Nav);
    Take(layout, "NavTitleLabel", NavTitleLabel);
    Take(layout, "HistoryTitleLabel", HistoryTitleLabel);
    Take(layout, "NavAllButton", NavAllButton);
    Take(layout, "NavNameButton", NavNameButton);
    Take(layout, "NavHerbButton", NavHerbButton);
    Take(layout, "NavEffectButton", NavEffectButton);
    Take(layout, "NavSourceButton", NavSourceButton);
    Take(layout, "NavFavoriteButton", NavFavoriteButton);
    Take(layout, "HistoryPanel", HistoryPanel);
    Take(layout, "HistoryEmptyLabel", HistoryEmptyLabel);
    Take(layout, "HistoryButton1", HistoryButton1);
    Take(layout, "HistoryButton2", HistoryButton2);
    Take(layout, "HistoryButton3", HistoryButton3);
    Take(layout, "HistoryButton4", HistoryButton4);
    Take(layout, "HistoryButton5", HistoryButton5);
    Take(layout, "HistoryButton6", HistoryButton6);
    Take(layout, "StatsPanel", StatsPanel);
    Take(layout, "RecipeCountLabel", RecipeCountLabel);
    Take(layout, "DetailCountLabel", DetailCountLabel);
    Take(layout, "StatusBar", StatusBar);
    Take(layout, "DateLabel", DateLabel);
    Take(layout, "DbLabel", DbLabel);
    Take(layout, "LinkLabel", LinkLabel);
    Take(layout, "MainArea", MainArea);
    Take(layout, "Toolbar", Toolbar);
    Take(layout, "ResultLabel", ResultLabel);
    Take(layout, "ClearButton", ClearButton);
    Take(layout, "ExportButton", ExportButton);
    Take(layout, "RandomButton", RandomButton);
    Take(layout, "Content", Content);
    Take(layout, "Splitter", Splitter);
    Take(layout, "ListCard", ListCard);
    Take(layout, "ListHeader", ListHeader);
    Take(layout, "ListTitleLabel", ListTitleLabel);
    Take(layout, "ResultList", ResultList);
    Take(layout, "DetailCard", DetailCard);
    Take(layout, "DetailHeader", DetailHeader);
    Take(layout, "DetailNameLabel", DetailNameLabel);
    Take(layout, "DetailActions", DetailActions);
    Take(layout, "CopyButton", CopyButton);
    Take(layout, "FavoriteButton", FavoriteButton);
    Take(layout, "DetailScroll", DetailScroll);
    Take(layout, "SourceCard", SourceCard);
    Take(layout, "SourceTitleLabel", SourceTitleLabel);
    Take(layout, "SourceMemo", SourceMemo);
    Take(layout, "EffectCard", EffectCard);
    Take(layout, "EffectTitleLabel", EffectTitleLabel);
    Take(layout, "EffectMemo", EffectMemo);
    Take(layout, "IngredientsCard", IngredientsCard);
    Take(layout, "IngredientsTitleLabel", IngredientsTitleLabel);
    Take(layout, "IngredientsMemo", IngredientsMemo);
    Take(layout, "PreparationCard", PreparationCard);
    Take(layout, "PreparationTitleLabel", PreparationTitleLabel);
    Take(layout, "PreparationMemo", PreparationMemo);
    Take(layout, "UsageCard", UsageCard);
    Take(layout, "UsageTitleLabel", UsageTitleLabel);
    Take(layout, "UsageMemo", UsageMemo);
    Take(layout, "CautionCard", CautionCard);
    Take(layout, "CautionTitleLabel", CautionTitleLabel);
    Take(layout, "CautionMemo", CautionMemo);
    Take(layout, "HerbCard", HerbCard);
    Take(layout, "HerbTitleLabel", HerbTitleLabel);
    Take(layout, "HerbList", HerbList);
    Take(layout, "SearchTimer", SearchTimer);
    if (const ControlPlace* dialog = FindControlPlace(QStringLiteral("SaveDialog"))) {
        const QStringList filter = QString::fromUtf8(dialog->Filter).split(u'|');
        SaveDialog.Title = QString::fromUtf8(dialog->Caption);
        SaveDialog.FilterLabel = filter.value(0);
        SaveDialog.FilterPattern = filter.value(1);
        SaveDialog.DefaultSuffix = QString::fromUtf8(dialog->DefaultExt);
    }
    // The placeholder lies over the search box; clicks pass through it to the box.
    SearchHint->raise();

    // The hit list starts empty; no formula, the whole database, no hover.
    m_currentId = 0;
    m_currentScope = SearchScope::All;

    // The outer window may not become smaller than 1024 x 680; until the frame is
    // known the client area is held to that size.
    setMinimumSize(kDesignedOuterMinimum);

    // The scope buttons, indexed by scope; the whole database selected.
    m_navButtons = {NavAllButton,    NavNameButton,   NavHerbButton,
                    NavEffectButton, NavSourceButton, NavFavoriteButton};
    m_navButtons[std::size_t(m_currentScope)]->SetSelected(true);
    CreateFinderButtons();
    ConnectControls();

    // The donate link of the status bar.
    m_donateLink = AddDonateLinkToStatusBar(StatusBar, LinkLabel, UIFontName());

    // Statistics, then the first search, all before the window is first shown.
    LoadStats();
    RunSearch(false);

    CreateShortcuts();
    InstallPrintCommands(*this);
    // The zoom level is kept beside the database, which is beside the program.
    const QString programDir = m_store.DatabasePath().isEmpty()
                                   ? QCoreApplication::applicationDirPath()
                                   : QFileInfo(m_store.DatabasePath()).absolutePath();
    new WindowZoom(*this, SettingsFilePath(programDir));
    Centre();
    SearchEdit->setFocus();
}

MainWindow::~MainWindow() = default;

std::array<FlatButton*, 6> MainWindow::HistoryButtons() const {
    return {HistoryButton1, HistoryButton2, HistoryButton3,
            HistoryButton4, HistoryButton5, HistoryButton6};
}

void MainWindow::ConnectControls() {
    // Every notification runs guarded: a failure that escapes a handler ends in the
    // program's error box and the window goes on.
    // A handler is a member function or a callable taking the window.
    const auto guarded = [this](auto handler) {
        return [this, handler] { RunGuarded([&] { std::invoke(handler, *this); }); };
    };
    connect(SearchEdit, &QLineEdit::textChanged, this, guarded(&MainWindow::SearchEditChange));
    // Enter, whatever modifiers are held.
    connect(SearchEdit, &QLineEdit::returnPressed, this, guarded(&MainWindow::SearchEditEnter));
    connect(SearchTimer, &QTimer::timeout, this, guarded(&MainWindow::SearchTimerTimer));

    const std::pair<FlatButton*, void (MainWindow::*)()> buttons[] = {
        {SearchButton, &MainWindow::SearchButtonClick}, {CopyButton, &MainWindow::CopyClick},
        {FavoriteButton, &MainWindow::FavoriteClick},   {RandomButton, &MainWindow::RandomClick},
        {ExportButton, &MainWindow::ExportClick},       {ClearButton, &MainWindow::ClearClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &FlatButton::clicked, this, guarded(handler));
    for (std::size_t i = 0; i < m_navButtons.size(); ++i) {
        const SearchScope scope = SearchScope(i);
        connect(m_navButtons[i], &FlatButton::clicked, this,
                guarded([scope](MainWindow& window) { window.NavClick(scope); }));
    }
    const std::array<FlatButton*, 6> history = HistoryButtons();
    for (std::size_t i = 0; i < history.size(); ++i) {
        const int index = int(i);
        connect(history[i], &FlatButton::clicked, this,
                guarded([index](MainWindow& window) { window.HistoryClick(index); }));
    }
    if (auto* link = qobject_cast<Label*>(LinkLabel))
        connect(link, &Label::clicked, this, guarded(&MainWindow::LinkClick));
    ConnectLists();

    // Ctrl+F and Esc reach the window whichever control has the focus, before that control.
    auto* find = new QShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_F)), this);
    connect(find, &QShortcut::activated, this, [this] { RunGuarded([&] { FocusSearchBox(); }); });
    const Qt::KeyboardModifier held[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                         Qt::MetaModifier};
    for (int combination = 0; combination < 16; ++combination) {
        Qt::KeyboardModifiers modifiers;
        for (int bit = 0; bit < 4; ++bit) {
            if (combination & (1 << bit))
                modifiers |= held[bit];
        }
        auto* escape =
            new QShortcut(QKeySequence(QKeyCombination(modifiers, Qt::Key_Escape)), this);
        connect(escape, &QShortcut::activated, this,
                [this] { RunGuarded([&] { EmptySearchBox(); }); });
    }
}

bool MainWindow::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        ApplyOuterMinimumSize();
        break;
    default:
        break;
    }
    return result;
}

void MainWindow::ApplyOuterMinimumSize() {
    if (!isWindow())
        return;
    const QSize extra = frameGeometry().size() - geometry().size();
    if (extra == m_frameExtra || extra.width() < 0 || extra.height() < 0)
        return;
    m_frameExtra = extra;
    // Zoomed in, the window may not demand more than its screen has.
    const QSize outer = ZoomPercent() > kZoomDesigned
                            ? FitToScreen(Zoomed(kDesignedOuterMinimum), *this)
                            : Zoomed(kDesignedOuterMinimum);
    setMinimumSize(outer - extra);
    if (m_centrePending && !extra.isNull()) {
        m_centrePending = false;
        Centre();
    }
}

void MainWindow::Centre() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(CentredTopLeft(screen->availableGeometry(), size() + m_frameExtra));
}

QPoint CentredTopLeft(const QRect& area, const QSize& outer) {
    // move() places the frame's top-left corner, so the frame belongs to the size centred.
    return area.topLeft() +
           QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
}

void MainWindow::LoadStats() {
    const qint32 recipes = StrToIntDef(m_store.Meta(QStringLiteral("recipe_count")), 0);
    RecipeCountLabel->setText(QStringLiteral("方剂  ") + FormatGrouped(recipes));
    const qint32 details = StrToIntDef(m_store.Meta(QStringLiteral("detail_count")), 0);
    DetailCountLabel->setText(QStringLiteral("明细  ") + FormatGrouped(details) +
                              QStringLiteral(" 条用药记录"));
}

} // namespace lumora
