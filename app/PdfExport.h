#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lumora {

// A formula to be written as a PDF without a window: by id, or the first hit of the
// whole-database search for the keyword.
struct PdfRequest {
    QString OutPath;
    std::optional<qint32> Id;
    QString Keyword;
    // The folder of tcm.sqlite; empty: the program's own folder.
    QString ProgramDir;
};

// Exit codes of the PDF run.
enum PdfExit : int { PdfWritten = 0, PdfUnknownFormula = 1, PdfNoDatabase = 2 };

// Writes the formula's page as an A4 PDF and gives the exit code; messages go to stderr,
// never to a box, and nothing is recorded (no history, no log). Creates its own application
// object on the offscreen platform, so it runs before any other exists and without a display.
int RunPdfExport(int argc, char* argv[], const PdfRequest& request);

// The PDF run asked for by the command line (--pdf OUT.pdf [--id N | KEYWORD…]), if any;
// a malformed one gives an error message instead.
struct PdfArguments {
    std::optional<PdfRequest> Request;
    QString Error;
};
PdfArguments PdfRequestFromArguments(const QStringList& arguments);

} // namespace lumora
