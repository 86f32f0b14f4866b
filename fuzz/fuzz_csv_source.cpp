// A user's formula and herb CSV files with arbitrary content. The input is split at its
// first NUL byte into the formula file and the herb file.
#include "tools/db/CsvSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace lumora::builder;

namespace {

// Records written back by FormatCsvRecord must parse to the same fields.
void CheckRoundTrip(const std::string& text) {
    std::string error;
    const auto records = ParseCsv(text, error);
    if (!records)
        return;
    // A record of one empty field is written as an empty line, which reads as no record;
    // the files the builder writes have several columns, so such records are left out.
    std::vector<std::vector<std::string>> kept;
    std::string written;
    for (const CsvRecord& record : *records) {
        if (record.Fields.size() == 1 && record.Fields.front().empty())
            continue;
        kept.push_back(record.Fields);
        written += FormatCsvRecord(record.Fields);
    }
    // A byte-order mark opening the first written field reads back as the file's own mark,
    // even when empty records came before it in the input; the writer only ever starts a
    // file with its header, so that case is left out.
    if (!kept.empty() && !kept.front().empty() &&
        kept.front().front().rfind("\xEF\xBB\xBF", 0) == 0)
        return;
    std::string againError;
    const auto again = ParseCsv(written, againError);
    if (!again || again->size() != kept.size())
        std::abort();
    for (std::size_t i = 0; i < kept.size(); ++i)
        if ((*again)[i].Fields != kept[i])
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string formulas = input.substr(0, cut);
    const std::string herbs = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    CheckRoundTrip(formulas);
    Diagnostics diagnostics;
    ReadCsvSources(formulas, "formulas.csv", herbs, "herbs.csv", diagnostics);
    return 0;
}
