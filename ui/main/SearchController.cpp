#include "ui/main/SearchController.h"

#include "data/Failure.h"
#include "data/FormulaStore.h"
#include "data/TextRules.h"
#include "ui/platform/SideEffects.h"
#include "ui/platform/UnhandledFailure.h"

#include <QTimer>
#include <exception>

namespace lumora {

SearchController::SearchController(FormulaStore& store, QTimer& timer, QWidget& boxParent,
                                   QObject* parent)
    : QObject(parent), m_store(store), m_timer(timer), m_boxParent(boxParent) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        RunGuarded([&] {
            m_timer.stop();
            Run(false);
        });
    });
}

void SearchController::SetScope(SearchScope scope) {
    m_scope = scope;
    emit scopeChanged(scope);
}

void SearchController::KeywordEdited(const QString& text) {
    m_text = text;
    m_timer.stop();
    m_timer.start();
}

void SearchController::CancelPending() {
    m_timer.stop();
}

void SearchController::SearchAndRecord() {
    m_timer.stop();
    Run(true);
}

void SearchController::Refresh() {
    Run(false);
}

void SearchController::Run(bool record) {
    const QString keyword = TrimText(m_text);
    emit searchStarting(keyword);

    WaitCursor wait;
    QString failure;
    try {
        const std::vector<SearchHit> hits = m_store.Search(m_scope, keyword, kHitLimit);
        emit searchFinished(keyword, hits);
        if (record && !keyword.isEmpty())
            m_store.AddHistory(keyword, m_scope, qint32(hits.size()));
        // Read in full before anyone hears of it: a failed read leaves the buttons as they were.
        emit historyChanged(m_store.RecentKeywords(kHistoryRows));
        return;
    } catch (const std::exception& caught) {
        failure = FailureMessage(caught);
    }
    // The box is shown while the wait cursor is still up; it goes when the box is closed.
    m_store.WriteLog(QStringLiteral("查询失败：") + failure);
    Effects().ShowError(&m_boxParent, QStringLiteral("Error"),
                        QStringLiteral("查询失败：") + failure);
}

} // namespace lumora
