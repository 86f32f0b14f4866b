#pragma once

#include "data/FailureLog.h"
#include "data/Query.h"

#include <QObject>
#include <QString>
#include <memory>

namespace lumora {

class Connection;

// The search scope; the ordinal is stored in the search history.
enum TSearchScope : int { ssAll = 0, ssName, ssHerb, ssEffect, ssSource, ssFavorite };

// The one data-access object: owns the connection and every statement of the program.
class TdmData : public QObject {
    Q_OBJECT
public:
    // AProgramDir is the folder that holds tcm.sqlite and logs/; empty means the folder
    // of the running executable (tests pass a folder of their own).
    explicit TdmData(QObject* AOwner = nullptr, const QString& AProgramDir = QString());
    ~TdmData() override;

    void Connect();

    void Search(TSearchScope AScope, const QString& AKeyword, qint32 ALimit, TQuery& ADataSet);
    void GetRecipe(qint32 AId, TQuery& ADataSet);
    void GetDetails(qint32 AId, TQuery& ADataSet);
    qint32 RandomRecipeId();
    QString GetMeta(const QString& AKey);
    bool IsFavorite(qint32 AId);
    void ToggleFavorite(qint32 AId);
    void AddHistory(const QString& AKeyword, TSearchScope AScope, qint32 ACount);
    void GetHistory(qint32 ALimit, TQuery& ADataSet);
    // Appends one line to the day's failure log; never throws.
    void WriteLog(const QString& AMsg) const noexcept;

    // The local time used for time stamps and the log; tests put a fixed clock here.
    void SetClock(TClock AClock);

    const QString& DatabasePath() const { return FDatabasePath; }
    // Tools open a database file of any name; the program always uses tcm.sqlite.
    void SetDatabasePath(const QString& APath) { FDatabasePath = APath; }
    TQuery& QuerySearch() { return *FQuerySearch; }
    TQuery& QueryRecipe() { return *FQueryRecipe; }
    TQuery& QueryDetail() { return *FQueryDetail; }
    TQuery& QueryHistory() { return *FQueryHistory; }
    // The open connection, for the herb searches that work on it directly.
    Connection& Database() { return *FConn; }

private:
    std::unique_ptr<TQuery> CreateQuery();
    static QString LikePattern(const QString& AText);

    QString FProgramDir;
    std::unique_ptr<Connection> FConn;
    std::unique_ptr<TQuery> FQuerySearch;
    std::unique_ptr<TQuery> FQueryRecipe;
    std::unique_ptr<TQuery> FQueryDetail;
    std::unique_ptr<TQuery> FQueryUtil;
    std::unique_ptr<TQuery> FQueryHistory;
    QString FDatabasePath;
    TClock FClock;
};

// The program-wide data-access object, set once at start-up.
extern TdmData* dmData;

} // namespace lumora
