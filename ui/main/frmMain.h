#pragma once

#include "data/herbs/CombinationSearch.h"
#include "data/uData.h"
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
class TDonateLinkLabel;
class TTcmCardPanel;
class TTcmDrawButton;

// The author's web page: the caption of the status bar's link and what a click opens.
QString AuthorPageUrl();

// Where a window of the outer size (frame included) goes to stand centred in area.
QPoint CentredTopLeft(const QRect& area, const QSize& outer);

// The program's only working window. Its controls are created from the stored layout
// (MainLayout.cpp) and reachable by name; they are owned by the window.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* AOwner = nullptr);
    ~TfrmMain() override;

    // ---- Controls of the stored layout, in tree order ----
    TTcmCardPanel* Header = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* SubTitleLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    TTcmCardPanel* Logo = nullptr;
    QLabel* LogoText = nullptr;
    TTcmCardPanel* SearchPanel = nullptr;
    QLabel* SearchHint = nullptr;
    QLineEdit* SearchEdit = nullptr;
    TTcmDrawButton* SearchButton = nullptr;

    TTcmCardPanel* Nav = nullptr;
    QLabel* NavTitleLabel = nullptr;
    QLabel* HistoryTitleLabel = nullptr;
    TTcmDrawButton* NavAllButton = nullptr;
    TTcmDrawButton* NavNameButton = nullptr;
    TTcmDrawButton* NavHerbButton = nullptr;
    TTcmDrawButton* NavEffectButton = nullptr;
    TTcmDrawButton* NavSourceButton = nullptr;
    TTcmDrawButton* NavFavoriteButton = nullptr;
    QFrame* HistoryPanel = nullptr;
    QLabel* HistoryEmptyLabel = nullptr;
    TTcmDrawButton* HistoryButton1 = nullptr;
    TTcmDrawButton* HistoryButton2 = nullptr;
    TTcmDrawButton* HistoryButton3 = nullptr;
    TTcmDrawButton* HistoryButton4 = nullptr;
    TTcmDrawButton* HistoryButton5 = nullptr;
    TTcmDrawButton* HistoryButton6 = nullptr;
    TTcmCardPanel* StatsPanel = nullptr;
    QLabel* RecipeCountLabel = nullptr;
    QLabel* DetailCountLabel = nullptr;

    TTcmCardPanel* StatusBar = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* DbLabel = nullptr;
    QLabel* LinkLabel = nullptr;

    QFrame* MainArea = nullptr;
    TTcmCardPanel* Toolbar = nullptr;
    QLabel* ResultLabel = nullptr;
    TTcmDrawButton* ClearButton = nullptr;
    TTcmDrawButton* ExportButton = nullptr;
    TTcmDrawButton* RandomButton = nullptr;
    QFrame* Content = nullptr;
    QFrame* Splitter = nullptr;
    TTcmCardPanel* ListCard = nullptr;
    QFrame* ListHeader = nullptr;
    QLabel* ListTitleLabel = nullptr;
    TListBox* ResultList = nullptr;
    TTcmCardPanel* DetailCard = nullptr;
    QFrame* DetailHeader = nullptr;
    QLabel* DetailNameLabel = nullptr;
    QFrame* DetailActions = nullptr;
    TTcmDrawButton* CopyButton = nullptr;
    TTcmDrawButton* FavoriteButton = nullptr;
    QScrollArea* DetailScroll = nullptr;

    // Added beside the stored layout: "组方检索" left of "重置", "类方" left of "复制全文".
    TTcmDrawButton* CombinationButton = nullptr;
    TTcmDrawButton* SimilarButton = nullptr;

    TTcmCardPanel* SourceCard = nullptr;
    QLabel* SourceTitleLabel = nullptr;
    QPlainTextEdit* SourceMemo = nullptr;
    TTcmCardPanel* EffectCard = nullptr;
    QLabel* EffectTitleLabel = nullptr;
    QPlainTextEdit* EffectMemo = nullptr;
    TTcmCardPanel* IngredientsCard = nullptr;
    QLabel* IngredientsTitleLabel = nullptr;
    QPlainTextEdit* IngredientsMemo = nullptr;
    TTcmCardPanel* PreparationCard = nullptr;
    QLabel* PreparationTitleLabel = nullptr;
    QPlainTextEdit* PreparationMemo = nullptr;
    TTcmCardPanel* UsageCard = nullptr;
    QLabel* UsageTitleLabel = nullptr;
    QPlainTextEdit* UsageMemo = nullptr;
    TTcmCardPanel* CautionCard = nullptr;
    QLabel* CautionTitleLabel = nullptr;
    QPlainTextEdit* CautionMemo = nullptr;
    TTcmCardPanel* HerbCard = nullptr;
    QLabel* HerbTitleLabel = nullptr;
    TListBox* HerbList = nullptr;

    // Single-shot, 320 ms, stopped at start.
    QTimer* SearchTimer = nullptr;
    // What the export asks of the save dialog; the file name is set each time.
    SaveDialogRequest SaveDialog;

    // ---- What the controls' notifications run (connected in ConnectControls) ----
    void SearchEditChange(QObject* Sender);
    // Enter in the search box.
    void SearchEditEnter(QObject* Sender);
    void SearchTimerTimer(QObject* Sender);
    void SearchButtonClick(QObject* Sender);
    void NavClick(QObject* Sender);
    void HistoryClick(QObject* Sender);
    void ResultClick(QObject* Sender);
    void ResultDblClick(QObject* Sender);
    void FavoriteClick(QObject* Sender);
    void CopyClick(QObject* Sender);
    void RandomClick(QObject* Sender);
    void ExportClick(QObject* Sender);
    void ClearClick(QObject* Sender);
    void LinkClick(QObject* Sender);
    // "组方检索": the dialog, then its hits in the result list.
    void CombinationClick(QObject* Sender);
    // "类方": the formulas nearest the one shown, compared side by side.
    void SimilarClick(QObject* Sender);
    // Replaces what the herb dialogs ask (tests hand in a fixed table).
    void SetHerbFinder(std::unique_ptr<HerbFinder> finder);
    const CombinationQuery& LastCombination() const { return FLastCombination; }
    // Lists the hits of a combination query as any search's hits, captioned with the query.
    void ShowCombinationHits(const CombinationQuery& query, const CombinationResult& result);

    // ---- Read-only views of the window's state (for the window's own tests) ----
    const std::vector<SearchHit>& Results() const { return FHits->values(); }
    qint32 CurrentId() const { return FCurrentId; }
    TSearchScope CurrentScope() const { return FCurrentScope; }
    qint32 HoverItem() const { return ResultList->HoverRow(); }
    const std::array<TTcmDrawButton*, 6>& NavButtons() const { return FNavButtons; }
    std::array<TTcmDrawButton*, 6> HistoryButtons() const;
    TDonateLinkLabel* DonateLink() const { return FDonateLink; }
    // The key that opens the recent searches as a menu beside their panel.
    static QKeySequence HistoryMenuKeys();

protected:
    bool event(QEvent* event) override;

private:
    void LoadStats();
    void RunSearch(bool ARecordHistory);
    void RefreshHistory();
    void FillResults();
    void ShowRecipe(qint32 AId);
    void ClearDetail();
    void UpdateFavoriteButton();
    void SetFavoriteCaption(bool AFavorite);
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

    QSize FFrameExtra;
    // Centred by its client size until the window manager tells the frame, then once more.
    bool FCentrePending = true;
    TDonateLinkLabel* FDonateLink = nullptr;

    // The rows of the result list and of the herb list.
    SearchHitModel* FHits = new SearchHitModel(this);
    HerbRowModel* FHerbs = new HerbRowModel(this);
    qint32 FCurrentId = 0;
    TSearchScope FCurrentScope = ssAll;
    std::array<TTcmDrawButton*, 6> FNavButtons{};
    std::unique_ptr<HerbFinder> FHerbFinder;
    CombinationQuery FLastCombination;
};

} // namespace lumora
