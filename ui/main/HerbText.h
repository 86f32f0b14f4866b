#pragma once

#include <QString>
#include <array>

namespace lumora {

// The text of one herb-list item: herb, dose and remark joined by "|" as they are stored,
// with nothing quoted or escaped.
QString JoinHerbItem(const QString& AHerb, const QString& ADose, const QString& ARemark);

// Herb, dose and remark read back from an item text. Fields are split at every "|" and
// never trimmed; missing fields are empty and fields after the third are dropped. A
// field that begins with a double quote runs to the closing quote ("" inside stands for
// one quote), text after the closing quote up to the next "|" is a field of its own, and
// without a closing quote the rest of the text, bars included, is that field.
std::array<QString, 3> SplitHerbItem(const QString& AText);

} // namespace lumora
