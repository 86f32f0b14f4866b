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

TdmData::TdmData(QObject* parent, const QString& programDir)
    : QObject(parent), m_programDir(programDir.isEmpty() ? ExecutableDir() : programDir),
      m_conn(std::make_unique<Connection>()), m_clock(SystemNow) {
    m_databasePath =
        QDir::toNativeSeparators(QDir(m_programDir).absoluteFilePath(QStringLiteral("tcm.sqlite")));
    m_querySearch = CreateQuery();
    m_queryRecipe = CreateQuery();
    m_queryDetail = CreateQuery();
    m_queryUtil = CreateQuery();
    m_queryHistory = CreateQuery();
}

TdmData::~TdmData() {
    // The queries hold no engine resources between calls; the connection goes last.
    m_queryHistory.reset();
    m_queryUtil.reset();
    m_queryDetail.reset();
    m_queryRecipe.reset();
    m_querySearch.reset();
    m_conn->Close();
}

void TdmData::SetClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(SystemNow);
}

std::unique_ptr<TQuery> TdmData::CreateQuery() {
    return std::make_unique<TQuery>(*m_conn);
}

void TdmData::Connect() {
    const QFileInfo file(m_databasePath);
    if (!file.exists() || !file.isFile())
        throw Failure(QStringLiteral("找不到数据库文件：") + m_databasePath +
                      QStringLiteral("\r\n请把 tcm.sqlite 放在程序同一目录。"));
    m_conn->Close();
    m_conn->Open(m_databasePath);
}

QString TdmData::LikePattern(const QString& rawText) {
    const QString text = TrimText(rawText);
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
    explicit WellFormedTexts(LikeFunction& like) : m_like(like) { m_like.SetTextsWellFormed(true); }
    ~WellFormedTexts() { m_like.SetTextsWellFormed(false); }
    WellFormedTexts(const WellFormedTexts&) = delete;
    WellFormedTexts& operator=(const WellFormedTexts&) = delete;

private:
    LikeFunction& m_like;
};

} // namespace

void TdmData::Search(SearchScope scope, const QString& rawKeyword, qint32 limit, TQuery& dataSet) {
    const QString keyword = TrimText(rawKeyword);
    const QString pattern = LikePattern(keyword);
    const QString initPattern = LikePattern(AsciiUpper(keyword));
    const bool hasKeyword = !keyword.isEmpty();

    // A file that lumora-db built and nobody changed since takes the faster statement; it
    // asks the file itself, and finds nothing, the answer to ask again, when the aid is not
    // current. A pattern over the engine's length limit makes either fail, the plain one in
    // the engine's own way; any failure of the faster one, too, leaves the answer to the
    // plain statement, which then gives the hits or the engine's message.
    sqlite3* db = m_conn->Handle();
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
                const WellFormedTexts wellFormed(m_conn->Like());
                OpenSearch(dataSet,
                           AidedSearchLines(scope, hasKeyword, herbTextLiteral, initialsMayMatch),
                           pattern, initPattern, limit);
            }
            if (!dataSet.IsEmpty() || search_aid::IsCurrent(*m_conn))
                return;
        } catch (const DatabaseError&) {
            // A lock held past the busy timeout is the answer; waiting again is not.
            const int code = sqlite3_errcode(db);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                throw;
        }
    }
    OpenSearch(dataSet, PlainSearchLines(scope, hasKeyword), pattern, initPattern, limit);
}

void TdmData::GetRecipe(qint32 id, TQuery& dataSet) {
    dataSet.Close();
    dataSet.SetSQL(QStringLiteral("select id, name, ingredients, source, preparation, effect, "
                                  "usage, caution, initials from recipe where id = :id"));
    dataSet.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    dataSet.Open();
}

void TdmData::GetDetails(qint32 id, TQuery& dataSet) {
    dataSet.Close();
    dataSet.SetSQL(QStringLiteral(
        "select id, herb, dose, remark from recipe_detail where recipe_id = :id order by id"));
    dataSet.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    dataSet.Open();
}

qint32 TdmData::RandomRecipeId() {
    m_queryUtil->Close();
    m_queryUtil->SetSQL(QStringLiteral("select id from recipe order by random() limit 1"));
    m_queryUtil->Open();
    const qint32 id = m_queryUtil->FieldAsInteger(QStringLiteral("id"));
    m_queryUtil->Close();
    return id;
}

QString TdmData::GetMeta(const QString& key) {
    m_queryUtil->Close();
    m_queryUtil->SetSQL(QStringLiteral("select value from meta where key = :key"));
    m_queryUtil->ParamByName(QStringLiteral("key")).SetAsString(key);
    m_queryUtil->Open();
    const QString value = m_queryUtil->IsEmpty() ? QString() : m_queryUtil->FieldAsString(0);
    m_queryUtil->Close();
    return value;
}

bool TdmData::IsFavorite(qint32 id) {
    m_queryUtil->Close();
    m_queryUtil->SetSQL(QStringLiteral("select 1 from favorite where recipe_id = :id"));
    m_queryUtil->ParamByName(QStringLiteral("id")).SetAsInteger(id);
    m_queryUtil->Open();
    const bool result = !m_queryUtil->IsEmpty();
    m_queryUtil->Close();
    return result;
}

void TdmData::ToggleFavorite(qint32 id) {
    if (IsFavorite(id)) {
        m_conn->Execute(QStringLiteral("delete from favorite where recipe_id = :id"), {id});
    } else {
        const QString at = DatabaseTimeStamp(m_clock());
        m_conn->Execute(QStringLiteral("insert into favorite(recipe_id, note, created_at) "
                                       "values(:id, '', :at)"),
                        {id, at});
    }
}

void TdmData::AddHistory(const QString& rawKeyword, SearchScope scope, qint32 count) {
    const QString keyword = TrimText(rawKeyword);
    if (keyword.isEmpty())
        return;
    const QString at = DatabaseTimeStamp(m_clock());
    m_conn->Execute(QStringLiteral("insert into search_history(keyword, scope, hit_count, "
                                   "searched_at) values(:kw, :scope, :cnt, :at)"),
                    {keyword, qint32(scope), count, at});
}

void TdmData::GetHistory(qint32 limit, TQuery& dataSet) {
    dataSet.Close();
    dataSet.SetSQL(QStringLiteral(
        "select keyword, scope, hit_count from search_history order by id desc limit :lim"));
    dataSet.ParamByName(QStringLiteral("lim")).SetAsInteger(limit);
    dataSet.Open();
}

void TdmData::WriteLog(const QString& msg) const noexcept {
    AppendFailureLog(QDir(m_programDir).filePath(QStringLiteral("logs")), msg, m_clock);
}

} // namespace lumora
