#pragma once

#include "tools/db/Formula.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::builder {

// One CSV record with the line on which it starts.
struct CsvRecord {
    std::size_t Line = 0;
    std::vector<std::string> Fields;
};

// RFC 4180: comma-separated, fields in double quotes may hold commas, line breaks and
// doubled quotes; CR LF or LF ends a record; a leading byte-order mark is skipped.
// Returns nothing and sets error on a malformed file.
std::optional<std::vector<CsvRecord>> ParseCsv(const std::string& text, std::string& error);

// Writes one record, quoting every field that needs it; lines end in CR LF.
std::string FormatCsvRecord(const std::vector<std::string>& fields);

// Reads a user's formula file and herb file (see tools/README.md for the columns).
std::vector<Formula> ReadCsvSources(const std::string& formulasText,
                                    const std::string& formulasName, const std::string& herbsText,
                                    const std::string& herbsName, Diagnostics& diagnostics);

std::vector<Formula> ReadCsvFiles(const std::filesystem::path& formulasFile,
                                  const std::filesystem::path& herbsFile, Diagnostics& diagnostics);

// Writes formulas as the two CSV files the import reads.
void WriteCsvSources(const std::vector<Formula>& formulas, std::string& formulasText,
                     std::string& herbsText);

} // namespace lumora::builder
