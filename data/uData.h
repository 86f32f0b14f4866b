#pragma once

#include "data/FailureLog.h"
#include "data/Query.h"

#include <QObject>
#include <QString>
#include <memory>

namespace lumora {

class Connection;

// The search scope; the ordinal is stored in the search history.
enum class SearchScope : int { All = 0, Name, Herb, Effect, Source, Favorite };

// The one data-access object: owns the connection and every statement of the program.
class TdmData : public QObject {
    Q_OBJECT
public:
    // programDir is the folder that holds tcm.sqlite and logs/; empty means the folder
    // of the running executable (tests pass a folder of their own).
    explicit TdmData(QObject* parent = nullptr, const QString& programDir = QString());
    ~TdmData() override;

    void Connect();

    void Search(SearchScope scope, const QString& keyword, qint32 limit, TQuery& dataSet);
    void GetRecipe(qint32 id, TQuery& dataSet);
    void GetDetails(qint32 id, TQuery& dataSet);
    qint32 RandomRecipeId();
    QString GetMeta(const QString& key);
    bool IsFavorite(qint32 id);
    void ToggleFavorite(qint32 id);
    void AddHistory(const QString& keyword, SearchScope scope, qint32 count);
    void GetHistory(qint32 limit, TQuery& dataSet);
    // Appends one line to the day's failure log; never throws.
    void WriteLog(const QString& msg) const noexcept;

    // The local time used for time stamps and the log; tests put a fixed clock here.
    void SetClock(Clock clock);

    const QString& DatabasePath() const { return m_databasePath; }
    // Tools open a database file of any name; the program always uses tcm.sqlite.
    void SetDatabasePath(const QString& path) { m_databasePath = path; }
    TQuery& QuerySearch() { return *m_querySearch; }
    TQuery& QueryRecipe() { return *m_queryRecipe; }
    TQuery& QueryDetail() { return *m_queryDetail; }
    TQuery& QueryHistory() { return *m_queryHistory; }
    // The open connection, for the herb searches that work on it directly.
    Connection& Database() { return *m_conn; }

private:
    std::unique_ptr<TQuery> CreateQuery();
    static QString LikePattern(const QString& text);

    QString m_programDir;
    std::unique_ptr<Connection> m_conn;
    std::unique_ptr<TQuery> m_querySearch;
    std::unique_ptr<TQuery> m_queryRecipe;
    std::unique_ptr<TQuery> m_queryDetail;
    std::unique_ptr<TQuery> m_queryUtil;
    std::unique_ptr<TQuery> m_queryHistory;
    QString m_databasePath;
    Clock m_clock;
};

// The program-wide data-access object, set once at start-up.
extern TdmData* dmData;

} // namespace lumora
