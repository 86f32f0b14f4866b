#include "data/SearchAid.h"

#include "data/Statement.h"

#include <QString>
#include <QStringList>
#include <iterator>
#include <sqlite3.h>

namespace lumora::search_aid {

namespace {

QString Quoted(const char* text) {
    return QLatin1Char('\'') +
           QString::fromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace

const char* CurrentCondition() {
    // The texts are in the statement itself, so that a kept statement needs no values.
    static const QByteArray sql = [] {
        QStringList triggers;
        for (const char* trigger : Triggers)
            triggers << Quoted(trigger);
        return QStringLiteral("(select count(1) from sqlite_master where type = 'trigger' "
                              "and sql in (%1)) = %2 and exists(select 1 from meta where key = "
                              "%3 and value = %4)")
            .arg(triggers.join(QStringLiteral(", ")))
            .arg(std::size(Triggers))
            .arg(Quoted(MetaKey), Quoted(MetaValue))
            .toUtf8();
    }();
    return sql.constData();
}

namespace {

// One row, one column: 1 when the aid is current.
const QString& CurrentStatement() {
    static const QString sql = QStringLiteral("select ") + QString::fromUtf8(CurrentCondition());
    return sql;
}

} // namespace

bool IsCurrent(sqlite3* db) noexcept {
    try {
        Statement statement(db, CurrentStatement());
        return statement.Step() && statement.Column(0).toLongLong() == 1;
    } catch (...) {
        return false;
    }
}

} // namespace lumora::search_aid
