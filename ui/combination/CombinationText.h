#pragma once

#include "data/herbs/CombinationSearch.h"

#include <QString>
#include <QStringList>

namespace lumora {

// The field's text for a list of herbs, as the dialog shows it when it reopens; read back with
// SplitHerbList, as lumora-db reads its --with and --without.
QString JoinHerbList(const QStringList& herbs);

// The result caption after a combination search, e.g.
// "组方检索：含 桂枝、芍药；不含 大黄 · 找到 12 条". The count is the true count; when more
// were found than are shown, the caption says how many are shown.
QString CombinationCaption(const CombinationQuery& query, int total, int shown);

// True when the query asks for something: a herb, a herb-count bound or the leave-out.
bool IsMeaningful(const CombinationQuery& query);

} // namespace lumora
