#pragma once

#include "data/FormulaStore.h"
#include "data/herbs/CombinationSearch.h"
#include "ui/main/ListBox.h"
#include "ui/main/ValueListModel.h"
#include "ui/platform/SideEffects.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QFrame;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTimer;

namespace lumora {

class HerbFinder;
class DonateLink;
class CardPanel;
class FlatButton;

// The author's web page: the caption of the status bar's link and what a click opens.
QString AuthorPageUrl();

// Where a window of the outer size (frame included) goes to stand centred in area.
QPoint CentredTopLeft(const QRect& area, const QSize& outer);

// The program's only working window. Its controls are created from the stored layout
// (MainLayout.cpp) and reachable by name; they are owned by the window.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The store is used for the window's whole life; it must outlive every call into it.
    explicit MainWindow(FormulaStore& store, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- Controls of the stored layout, in tree order ----
    CardPanel* Header = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* SubTitleLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    CardPanel* Logo = nullptr;
    QLabel* LogoText = nullptr;
    CardPanel* SearchPanel = nullptr;
    QLabel* SearchHint = nullptr;
    QLineEdit* SearchEdit = nullptr;
    FlatButton* SearchButton = nullptr;

    CardPanel* Nav = nullptr;
    QLabel* NavTitleLabel = nullptr;
    QLabel* HistoryTitleLabel = nullptr;
    FlatButton* NavAllButton = nullptr;
    FlatButton* NavNameButton = nullptr;
    FlatButton* NavHerbButton = nullptr;
    FlatButton* NavEffectButton = nullptr;
    FlatButton* NavSourceButton = nullptr;
    FlatButton* NavFavoriteButton = nullptr;
    QFrame* HistoryPanel = nullptr;
    QLabel* HistoryEmptyLabel = nullptr;
    FlatButton* HistoryButton1 = nullptr;
    FlatButton* HistoryButton2 = nullptr;
    FlatButton* HistoryButton3 = nullptr;
    FlatButton* HistoryButton4 = nullptr;
    FlatButton* HistoryButton5 = nullptr;
    FlatButton* HistoryButton6 = nullptr;
    CardPanel* StatsPanel = nullptr;
    QLabel* RecipeCountLabel = nullptr;
    QLabel* DetailCountLabel = nullptr;

    CardPanel* StatusBar = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* DbLabel = nullptr;
    QLabel* LinkLabel = nullptr;

    QFrame* MainArea = nullptr;
    CardPanel* Toolbar = nullptr;
    QLabel* ResultLabel = nullptr;
    FlatButton* ClearButton = nullptr;
    FlatButton* ExportButton = nullptr;
    FlatButton* RandomButton = nullptr;
    QFrame* Content = nullptr;
    QFrame* Splitter = nullptr;
    CardPanel* ListCard = nullptr;
    QFrame* ListHeader = nullptr;
    QLabel* ListTitleLabel = nullptr;
    ListBox* ResultList = nullptr;
    CardPanel* DetailCard = nullptr;
    QFrame* DetailHeader = nullptr;
    QLabel* DetailNameLabel = nullptr;
    QFrame* DetailActions = nullptr;
    FlatButton* CopyButton = nullptr;
    FlatButton* FavoriteButton = nullptr;
    QScrollArea* DetailScroll = nullptr;

    // Added beside the stored layout: "组方检索" left of "重置", "类方" left of "复制全文".
    FlatButton* CombinationButton = nullptr;
    FlatButton* SimilarButton = nullptr;

    CardPanel* SourceCard = nullptr;
    QLabel* SourceTitleLabel = nullptr;
    QPlainTextEdit* SourceMemo = nullptr;
    CardPanel* EffectCard = nullptr;
    QLabel* EffectTitleLabel = nullptr;
    QPlainTextEdit* EffectMemo = nullptr;
    CardPanel* IngredientsCard = nullptr;
    QLabel* IngredientsTitleLabel = nullptr;
    QPlainTextEdit* IngredientsMemo = nullptr;
    CardPanel* PreparationCard = nullptr;
    QLabel* PreparationTitleLabel = nullptr;
    QPlainTextEdit* PreparationMemo = nullptr;
    CardPanel* UsageCard = nullptr;
    QLabel* UsageTitleLabel = nullptr;
    QPlainTextEdit* UsageMemo = nullptr;
    CardPanel* CautionCard = nullptr;
    QLabel* CautionTitleLabel = nullptr;
    QPlainTextEdit* CautionMemo = nullptr;
    CardPanel* HerbCard = nullptr;
    QLabel* HerbTitleLabel = nullptr;
    ListBox* HerbList = nullptr;

    // Single-shot, 320 ms, stopped at start.
    QTimer* SearchTimer = nullptr;
    // What the export asks of the save dialog; the file name is set each time.
    SaveDialogRequest SaveDialog;

    // ---- What the controls' notifications run (connected in ConnectControls) ----
    void SearchEditChange();
    // Enter in the search box.
    void SearchEditEnter();
    void SearchTimerTimer();
    void SearchButtonClick();
    // The scope's button: it alone is selected and the search runs in that scope.
    void NavClick(SearchScope scope);
    // The recent search shown on the history button of this index (0 is the newest).
    void HistoryClick(int index);
    void ResultClick();
    void ResultDblClick();
    void FavoriteClick();
    void CopyClick();
    void RandomClick();
    void ExportClick();
    void ClearClick();
    void LinkClick();
    // "组方检索": the dialog, then its hits in the result list.
    void CombinationClick();
    // "类方": the formulas nearest the one shown, compared side by side.
    void SimilarClick();
    // Replaces what the herb dialogs ask (tests hand in a fixed table).
    void SetHerbFinder(std::unique_ptr<HerbFinder> finder);
    const CombinationQuery& LastCombination() const { return m_lastCombination; }
    // Lists the hits of a combination query as any search's hits, captioned with the query.
    void ShowCombinationHits(const CombinationQuery& query, const CombinationResult& result);

    // ---- Read-only views of the window's state (for the window's own tests) ----
    const std::vector<SearchHit>& Results() const { return m_hits->values(); }
    qint32 CurrentId() const { return m_currentId; }
    // The store the window reads; for commands that read a formula afresh.
    FormulaStore& Store() { return m_store; }
    SearchScope CurrentScope() const { return m_currentScope; }
    qint32 HoverItem() const { return ResultList->HoverRow(); }
    const std::array<FlatButton*, 6>& NavButtons() const { return m_navButtons; }
    std::array<FlatButton*, 6> HistoryButtons() const;
    DonateLink* donateLink() const { return m_donateLink; }
    // The key that opens the recent searches as a menu beside their panel.
    static QKeySequence HistoryMenuKeys();

protected:
    bool event(QEvent* event) override;

private:
    void LoadStats();
    void RunSearch(bool recordHistory);
    void RefreshHistory();
    void FillResults(std::vector<SearchHit> found);
    void ShowRecipe(qint32 id);
    void ClearDetail();
    void UpdateFavoriteButton();
    void SetFavoriteCaption(bool favorite);
    // Every command of the window on a key of its own, named in the control's tooltip.
    void CreateShortcuts();
    void ShowHistoryMenu();
    // The buttons added beside the stored layout, placed after their neighbours.
    void CreateFinderButtons();
    void PlaceFinderButtons();

    // Connects every control's notification to what it runs, and the window's keys.
    void ConnectControls();
    void ConnectLists();
    // Ctrl+F: the search box with its text selected. Esc: the search box emptied.
    void FocusSearchBox();
    void EmptySearchBox();
    // Keeps the outer window (frame included) at least 1024 x 680 once the frame is known.
    void ApplyOuterMinimumSize();
    void Centre();

    QSize m_frameExtra;
    // Centred by its client size until the window manager tells the frame, then once more.
    bool m_centrePending = true;
    DonateLink* m_donateLink = nullptr;

    // The rows of the result list and of the herb list.
    SearchHitModel* m_hits = new SearchHitModel(this);
    HerbRowModel* m_herbs = new HerbRowModel(this);
    FormulaStore& m_store;
    qint32 m_currentId = 0;
    SearchScope m_currentScope = SearchScope::All;
    std::array<FlatButton*, 6> m_navButtons{};
    std::unique_ptr<HerbFinder> m_herbFinder;
    CombinationQuery m_lastCombination;
};

} // namespace lumora
