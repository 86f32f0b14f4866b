#include "app/PdfExport.h"

#include "data/Failure.h"
#include "data/FormulaStore.h"
#include "ui/export/SafeFileWrite.h"
#include "ui/print/FormulaPage.h"
#include "ui/print/ReadFormula.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <exception>

namespace lumora {

namespace {

void PrintError(const QString& message) {
    QString text = QStringLiteral("Lumora: ") + message + u'\n';
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

// The id of the requested formula, 0 when the request names none that exists.
qint32 RequestedId(FormulaStore& store, const PdfRequest& request) {
    if (request.Id)
        return *request.Id;
    const std::vector<SearchHit> hits = store.Search(SearchScope::All, request.Keyword, 1);
    return hits.empty() ? 0 : hits.front().Id;
}

} // namespace

int RunPdfExport(int argc, char* argv[], const PdfRequest& request) {
    // No display is needed, nor wanted: the run must work in a terminal without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    FormulaStore store(request.ProgramDir);
    std::optional<FormulaSheet> sheet;
    try {
        store.Connect();
        const qint32 id = RequestedId(store, request);
        if (id > 0)
            sheet = ReadFormulaSheet(store, id);
    } catch (const std::exception& failure) {
        PrintError(QStringLiteral("无法读取数据库：") + FailureMessage(failure));
        return PdfNoDatabase;
    }
    if (!sheet) {
        PrintError(request.Id ? QStringLiteral("没有编号为 %1 的方剂。").arg(*request.Id)
                              : QStringLiteral("没有找到与“%1”相符的方剂。").arg(request.Keyword));
        return PdfUnknownFormula;
    }
    try {
        const std::unique_ptr<QTextDocument> page =
            FormulaPageDocument(sheet->Recipe, sheet->Herbs);
        WriteFileReplacing(request.OutPath, FormulaPdfBytes(*page));
    } catch (const Failure& failure) {
        PrintError(failure.Message());
        return PdfNoDatabase;
    }
    return PdfWritten;
}

PdfArguments PdfRequestFromArguments(const QStringList& arguments) {
    PdfArguments result;
    const qsizetype at = arguments.indexOf(QStringLiteral("--pdf"));
    if (at < 0)
        return result;
    PdfRequest request;
    QStringList words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--pdf") || argument == QStringLiteral("--id")) {
            if (i + 1 >= arguments.size()) {
                result.Error = argument + QStringLiteral(" 需要一个值。");
                return result;
            }
            const QString value = arguments[++i];
            if (argument == QStringLiteral("--pdf")) {
                request.OutPath = value;
                continue;
            }
            bool number = false;
            const qint32 id = value.toInt(&number);
            if (!number || id <= 0) {
                result.Error = QStringLiteral("--id 需要一个正整数：") + value;
                return result;
            }
            request.Id = id;
        } else {
            words << argument;
        }
    }
    request.Keyword = words.join(u' ');
    if (request.Id && !request.Keyword.isEmpty()) {
        result.Error = QStringLiteral("--id 与关键词只能给出其一。");
        return result;
    }
    if (!request.Id && request.Keyword.trimmed().isEmpty()) {
        result.Error = QStringLiteral("--pdf 需要 --id N 或关键词。");
        return result;
    }
    result.Request = request;
    return result;
}

} // namespace lumora
