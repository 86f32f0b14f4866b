#include "data/uData.h"

#include "data/Connection.h"
#include "data/Failure.h"
#include "data/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

void TdmData::Search(TSearchScope AScope, const QString& AKeyword, qint32 ALimit,
                     TQuery& ADataSet) {
    const QString keyword = TrimText(AKeyword);
    const QString upper = AsciiUpper(keyword);

    ADataSet.Close();
    ADataSet.ClearSQL();
    ADataSet.AddSQL(
        QStringLiteral("select r.id, r.name, r.source, r.effect, r.ingredients, r.initials,"));
    ADataSet.AddSQL(QStringLiteral(
        " (select count(1) from recipe_detail d where d.recipe_id = r.id) as herb_count"));
    ADataSet.AddSQL(QStringLiteral("from recipe r"));
    ADataSet.AddSQL(QStringLiteral("where 1 = 1"));
    if (AScope == ssFavorite)
        ADataSet.AddSQL(
            QStringLiteral(" and exists(select 1 from favorite f where f.recipe_id = r.id)"));
    if (!keyword.isEmpty()) {
        switch (AScope) {
        case ssAll:
            ADataSet.AddSQL(QStringLiteral(" and r.search_text like :kw"));
            break;
        case ssName:
            ADataSet.AddSQL(QStringLiteral(" and (r.name like :kw or r.initials like :init)"));
            break;
        case ssHerb:
            ADataSet.AddSQL(QStringLiteral(
                " and (r.ingredients like :kw or exists(select 1 from recipe_detail d where "
                "d.recipe_id = r.id and (d.herb like :kw or d.herb_initials like :init)))"));
            break;
        case ssEffect:
            ADataSet.AddSQL(QStringLiteral(" and r.effect like :kw"));
            break;
        case ssSource:
            ADataSet.AddSQL(QStringLiteral(" and r.source like :kw"));
            break;
        case ssFavorite:
            ADataSet.AddSQL(
                QStringLiteral(" and (r.search_text like :kw or r.initials like :init)"));
            break;
        }
    }
    ADataSet.AddSQL(
        QStringLiteral("order by case when r.name like :namekw then 0 else 1 end, r.id"));
    ADataSet.AddSQL(QStringLiteral("limit :lim"));

    if (TParam* kw = ADataSet.FindParam(QStringLiteral("kw")))
        kw->SetAsString(LikePattern(keyword));
    ADataSet.ParamByName(QStringLiteral("namekw")).SetAsString(LikePattern(keyword));
    if (TParam* init = ADataSet.FindParam(QStringLiteral("init")))
        init->SetAsString(LikePattern(upper));
    ADataSet.ParamByName(QStringLiteral("lim")).SetAsInteger(ALimit);
    ADataSet.Open();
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
