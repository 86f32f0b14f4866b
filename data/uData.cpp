#include "data/uData.h"

#include "data/Connection.h"
#include "data/Failure.h"
#include "data/LikeFunction.h"
#include "data/SearchAid.h"
#include "data/SearchStatement.h"
#include "data/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <string_view>

namespace lumora {

TdmData* dmData = nullptr;

namespace {

QString ExecutableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QDateTime SystemNow() {
    return QDateTime::currentDateTime();
}

} // namespace

TdmData::TdmData(QObject* AOwner, const QString& AProgramDir)
    : QObject(AOwner), FProgramDir(AProgramDir.isEmpty() ? ExecutableDir() : AProgramDir),
      FConn(std::make_unique<Connection>()), FClock(SystemNow) {
    FDatabasePath =
        QDir::toNativeSeparators(QDir(FProgramDir).absoluteFilePath(QStringLiteral("tcm.sqlite")));
    FQuerySearch = CreateQuery();
    FQueryRecipe = CreateQuery();
    FQueryDetail = CreateQuery();
    FQueryUtil = CreateQuery();
    FQueryHistory = CreateQuery();
}

TdmData::~TdmData() {
    // The queries hold no engine resources between calls; the connection goes last.
    FQueryHistory.reset();
    FQueryUtil.reset();
    FQueryDetail.reset();
    FQueryRecipe.reset();
    FQuerySearch.reset();
    FConn->Close();
}

void TdmData::SetClock(TClock AClock) {
    FClock = AClock ? std::move(AClock) : TClock(SystemNow);
}

std::unique_ptr<TQuery> TdmData::CreateQuery() {
    return std::make_unique<TQuery>(*FConn);
}

void TdmData::Connect() {
    const QFileInfo file(FDatabasePath);
    if (!file.exists() || !file.isFile())
        throw Failure(QStringLiteral("找不到数据库文件：") + FDatabasePath +
                      QStringLiteral("\r\n请把 tcm.sqlite 放在程序同一目录。"));
    FConn->Close();
    FConn->Open(FDatabasePath);
}

QString TdmData::LikePattern(const QString& AText) {
    const QString text = TrimText(AText);
    if (text.isEmpty())
        return QStringLiteral("%");
    return QLatin1Char('%') + text + QLatin1Char('%');
}

namespace {

// Closes the query, gives it the statement and its values, and opens it.
void OpenSearch(TQuery& query, const QStringList& lines, const QString& pattern,
                const QString& initPattern, qint32 limit) {
    query.Close();
    query.ClearSQL();
    query.SetSQL(lines.join(QLatin1Char('\n')));
    if (TParam* kw = query.FindParam(QStringLiteral("kw")))
        kw->SetAsString(pattern);
    query.ParamByName(QStringLiteral("namekw")).SetAsString(pattern);
    if (TParam* init = query.FindParam(QStringLiteral("init")))
        init->SetAsString(initPattern);
    query.ParamByName(QStringLiteral("lim")).SetAsInteger(limit);
    query.Open();
}

// Marks the LIKE texts of the statement run meanwhile as well-formed.
class WellFormedTexts {
public:
    explicit WellFormedTexts(LikeFunction& like) : FLike(like) { FLike.SetTextsWellFormed(true); }
    ~WellFormedTexts() { FLike.SetTextsWellFormed(false); }
    WellFormedTexts(const WellFormedTexts&) = delete;
    WellFormedTexts& operator=(const WellFormedTexts&) = delete;

private:
    LikeFunction& FLike;
};

} // namespace

void TdmData::Search(TSearchScope AScope, const QString& AKeyword, qint32 ALimit,
                     TQuery& ADataSet) {
    const QString keyword = TrimText(AKeyword);
    const QString pattern = LikePattern(keyword);
    const QString initPattern = LikePattern(AsciiUpper(keyword));
    const bool hasKeyword = !keyword.isEmpty();

    // A file that lumora-db built and nobody changed since takes the faster statement; it
    // asks the file itself, and finds nothing, the answer to ask again, when the aid is not
    // current. A pattern over the engine's length limit makes either fail, the plain one in
    // the engine's own way; any failure of the faster one, too, leaves the answer to the
    // plain statement, which then gives the hits or the engine's message.
    sqlite3* db = FConn->Handle();
    const QByteArray patternBytes = pattern.toUtf8();
    if (db && patternBytes.size() <= sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        std::string_view literal;
        const bool herbTextLiteral =
            LiteralOfPattern(
                std::string_view(patternBytes.constData(), std::size_t(patternBytes.size())),
                literal) &&
            !literal.empty() && literal.find(search_aid::HerbSeparator) == std::string_view::npos;
        const QByteArray initBytes = initPattern.toUtf8();
        const bool initialsMayMatch = PatternMayMatchAscii(
            std::string_view(initBytes.constData(), std::size_t(initBytes.size())));
        try {
            {
                const WellFormedTexts wellFormed(FConn->Like());
                OpenSearch(ADataSet,
                           AidedSearchLines(AScope, hasKeyword, herbTextLiteral, initialsMayMatch),
                           pattern, initPattern, ALimit);
            }
            if (!ADataSet.IsEmpty() || search_aid::IsCurrent(*FConn))
                return;
        } catch (const DatabaseError&) {
            // A lock held past the busy timeout is the answer; waiting again is not.
            const int code = sqlite3_errcode(db);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                throw;
        }
    }
    OpenSearch(ADataSet, PlainSearchLines(AScope, hasKeyword), pattern, initPattern, ALimit);
}

void TdmData::GetRecipe(qint32 AId, TQuery& ADataSet) {
    ADataSet.Close();
    ADataSet.SetSQL(QStringLiteral("select id, name, ingredients, source, preparation, effect, "
                                   "usage, caution, initials from recipe where id = :id"));
    ADataSet.ParamByName(QStringLiteral("id")).SetAsInteger(AId);
    ADataSet.Open();
}

void TdmData::GetDetails(qint32 AId, TQuery& ADataSet) {
    ADataSet.Close();
    ADataSet.SetSQL(QStringLiteral(
        "select id, herb, dose, remark from recipe_detail where recipe_id = :id order by id"));
    ADataSet.ParamByName(QStringLiteral("id")).SetAsInteger(AId);
    ADataSet.Open();
}

qint32 TdmData::RandomRecipeId() {
    FQueryUtil->Close();
    FQueryUtil->SetSQL(QStringLiteral("select id from recipe order by random() limit 1"));
    FQueryUtil->Open();
    const qint32 id = FQueryUtil->FieldAsInteger(QStringLiteral("id"));
    FQueryUtil->Close();
    return id;
}

QString TdmData::GetMeta(const QString& AKey) {
    FQueryUtil->Close();
    FQueryUtil->SetSQL(QStringLiteral("select value from meta where key = :key"));
    FQueryUtil->ParamByName(QStringLiteral("key")).SetAsString(AKey);
    FQueryUtil->Open();
    const QString value = FQueryUtil->IsEmpty() ? QString() : FQueryUtil->FieldAsString(0);
    FQueryUtil->Close();
    return value;
}

bool TdmData::IsFavorite(qint32 AId) {
    FQueryUtil->Close();
    FQueryUtil->SetSQL(QStringLiteral("select 1 from favorite where recipe_id = :id"));
    FQueryUtil->ParamByName(QStringLiteral("id")).SetAsInteger(AId);
    FQueryUtil->Open();
    const bool result = !FQueryUtil->IsEmpty();
    FQueryUtil->Close();
    return result;
}

void TdmData::ToggleFavorite(qint32 AId) {
    if (IsFavorite(AId)) {
        FConn->Execute(QStringLiteral("delete from favorite where recipe_id = :id"), {AId});
    } else {
        const QString at = DatabaseTimeStamp(FClock());
        FConn->Execute(QStringLiteral("insert into favorite(recipe_id, note, created_at) "
                                      "values(:id, '', :at)"),
                       {AId, at});
    }
}

void TdmData::AddHistory(const QString& AKeyword, TSearchScope AScope, qint32 ACount) {
    const QString keyword = TrimText(AKeyword);
    if (keyword.isEmpty())
        return;
    const QString at = DatabaseTimeStamp(FClock());
    FConn->Execute(QStringLiteral("insert into search_history(keyword, scope, hit_count, "
                                  "searched_at) values(:kw, :scope, :cnt, :at)"),
                   {keyword, qint32(AScope), ACount, at});
}

void TdmData::GetHistory(qint32 ALimit, TQuery& ADataSet) {
    ADataSet.Close();
    ADataSet.SetSQL(QStringLiteral(
        "select keyword, scope, hit_count from search_history order by id desc limit :lim"));
    ADataSet.ParamByName(QStringLiteral("lim")).SetAsInteger(ALimit);
    ADataSet.Open();
}

void TdmData::WriteLog(const QString& AMsg) const noexcept {
    AppendFailureLog(QDir(FProgramDir).filePath(QStringLiteral("logs")), AMsg, FClock);
}

} // namespace lumora
