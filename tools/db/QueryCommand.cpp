#include "tools/db/QueryCommand.h"

#include "data/Failure.h"
#include "data/uData.h"

#include <QFileInfo>

namespace lumora::builder {

int RunQuery(const std::string& databasePath, int scope, int limit, const std::string& keyword,
             std::ostream& out, std::ostream& err) {
    const QString path = QString::fromStdString(databasePath);
    try {
        TdmData data(nullptr, QFileInfo(path).absolutePath());
        data.SetDatabasePath(QFileInfo(path).absoluteFilePath());
        data.Connect();
        TQuery& hits = data.QuerySearch();
        data.Search(SearchScope(scope), QString::fromStdString(keyword), limit, hits);
        for (hits.First(); !hits.Eof(); hits.Next()) {
            out << hits.FieldAsInteger(QStringLiteral("id")) << '\t'
                << hits.FieldAsString(QStringLiteral("name")).toStdString() << '\n';
        }
        out.flush();
        return 0;
    } catch (const Failure& e) {
        err << "lumora-db: " << e.Message().toStdString() << '\n';
        return 1;
    }
}

} // namespace lumora::builder
