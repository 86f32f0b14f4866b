#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lumora {

// Herbs typed as one text: separated by commas, 、, semicolons or white space (full-width
// forms too); empty parts dropped, each herb once, in the order typed.
QStringList SplitHerbList(const QString& text);

// A range of the number of herbs: "4..8", "4-8", "4～8", "4.." (at least 4), "..8" (at most 8)
// or "6" (exactly 6). Bounds 1 to 999; 0 stands for an open end.
struct HerbCountRange {
    int min = 0;
    int max = 0;
};
std::optional<HerbCountRange> ParseHerbCountRange(const QString& text);

} // namespace lumora
