#pragma once

#include "data/FormulaStore.h"
#include "data/herbs/CombinationSearch.h"
#include "ui/platform/SideEffects.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lumora {

class DetailPane;
class HerbFinder;
class HitList;
class SearchController;
class DonateLink;
class CardPanel;
struct LoadedLayout;
class FlatButton;

// The author's web page: the caption of the status bar's link and what a click opens.
QString AuthorPageUrl();

// Where a window of the outer size (frame included) goes to stand centred in area.
QPoint CentredTopLeft(const QRect& area, const QSize& outer);

// The program's only working window. Its controls are created from the stored layout
// (MainLayout.cpp) and found by their object names; they are owned by the window. Three
// parts do the work behind them: the search controller (debounce, scope, history), the
// result list and the detail pane; the window connects them and keeps the toolbar and status
// bar commands, the keys, the finders and the zoom.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The store is used for the window's whole life; it must outlive every call into it.
    explicit MainWindow(FormulaStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // A scope chosen and a keyword searched as a user would: the scope's button is clicked,
    // then the keyword is typed and Enter pressed. Either may be left out: no scope, or an
    // empty keyword, which leaves the search box as it is.
    void SearchAsUser(std::optional<SearchScope> scope, const QString& keyword);
    // What "复制全文" does: the shown formula, read afresh, onto the clipboard.
    void CopyShownFormula();
    // Whether a formula is shown and "复制全文" takes a click.
    bool CanCopy() const;
    // Replaces what the herb dialogs ask (tests hand in a fixed table).
    void SetHerbFinder(std::unique_ptr<HerbFinder> finder);

    // Read-only views of the window's state.
    const std::vector<SearchHit>& Results() const;
    qint32 CurrentId() const;
    // The store the window reads; for commands that read a formula afresh.
    FormulaStore& Store() { return m_store; }
    SearchScope CurrentScope() const;
    // The key that opens the recent searches as a menu beside their panel.
    static QKeySequence HistoryMenuKeys();

protected:
    bool event(QEvent* event) override;

private:
    // What the controls' notifications run (connected in ConnectControls).
    void SearchEditChange();
    // Enter in the search box and the search button.
    void SearchNow();
    // The scope's button: it alone is selected and the search runs in that scope.
    void NavClick(SearchScope scope);
    // The recent search shown on the history button of this index (0 is the newest).
    void HistoryClick(int index);
    void FavoriteClick();
    void RandomClick();
    void ExportClick();
    void ClearClick();
    void LinkClick();
    // "组方检索": the dialog, then its hits in the result list.
    void CombinationClick();
    // "类方": the formulas nearest the one shown, compared side by side.
    void SimilarClick();
    // Lists the hits of a combination query as any search's hits, captioned with the query.
    void ShowCombinationHits(const CombinationQuery& query, const CombinationResult& result);
    // Sets the search box's text and, where Qt would stay silent, still runs its handler.
    void SetSearchText(const QString& text);

    // The window's own parts, made from the controls they drive and connected.
    void CreateParts(const LoadedLayout& layout);
    void ShowHistory(const QStringList& keywords);
    void SelectScopeButton(SearchScope scope);
    void LoadStats();
    // Every command of the window on a key of its own, named in the control's tooltip.
    void CreateShortcuts();
    void ShowHistoryMenu();
    // The buttons added beside the stored layout, placed after their neighbours.
    void CreateFinderButtons();
    void PlaceFinderButtons();

    // Connects every control's notification to what it runs, and the window's keys.
    void ConnectControls();
    // Ctrl+F: the search box with its text selected. Esc: the search box emptied.
    void FocusSearchBox();
    void EmptySearchBox();
    // Keeps the outer window (frame included) at least 1024 x 680 once the frame is known.
    void ApplyOuterMinimumSize();
    void Centre();

    // The controls the window itself drives, from the stored layout in tree order.
    QLabel* m_searchHint = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    FlatButton* m_searchButton = nullptr;
    QLabel* m_historyTitleLabel = nullptr;
    // Indexed by scope.
    std::array<FlatButton*, 6> m_navButtons{};
    // Newest first.
    std::array<FlatButton*, 6> m_historyButtons{};
    QLabel* m_historyEmptyLabel = nullptr;
    QLabel* m_recipeCountLabel = nullptr;
    QLabel* m_detailCountLabel = nullptr;
    CardPanel* m_statusBar = nullptr;
    QLabel* m_linkLabel = nullptr;
    CardPanel* m_toolbar = nullptr;
    QLabel* m_resultLabel = nullptr;
    FlatButton* m_clearButton = nullptr;
    FlatButton* m_exportButton = nullptr;
    FlatButton* m_randomButton = nullptr;
    QFrame* m_detailHeader = nullptr;
    QLabel* m_detailNameLabel = nullptr;
    QFrame* m_detailActions = nullptr;
    FlatButton* m_copyButton = nullptr;
    FlatButton* m_favoriteButton = nullptr;
    // Added beside the stored layout: "组方检索" left of "重置", "类方" left of "复制全文".
    FlatButton* m_combinationButton = nullptr;
    FlatButton* m_similarButton = nullptr;
    // Source, effect, ingredients, preparation, usage, caution.
    std::array<QPlainTextEdit*, 6> m_memos{};

    // What the export asks of the save dialog; the file name is set each time.
    SaveDialogRequest m_saveDialog;

    QSize m_frameExtra;
    // Centred by its client size until the window manager tells the frame, then once more.
    bool m_centrePending = true;
    DonateLink* m_donateLink = nullptr;

    FormulaStore& m_store;
    SearchController* m_search = nullptr;
    HitList* m_hitList = nullptr;
    DetailPane* m_detail = nullptr;
    std::unique_ptr<HerbFinder> m_herbFinder;
    CombinationQuery m_lastCombination;
};

} // namespace lumora
