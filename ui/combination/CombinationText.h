#pragma once

#include "ui/combination/EngineSketch.h"

#include <QString>
#include <QStringList>

namespace lumora {

// The herbs typed into one field of the combination dialog: split at spaces and at the
// separators people type between herbs (、，,；;+), empty pieces dropped, each herb once, in
// the order typed.
QStringList ParseHerbList(const QString& text);
// The field's text for a list of herbs, as the dialog shows it when it reopens.
QString JoinHerbList(const QStringList& herbs);

// The result caption after a combination search, e.g.
// "组方检索：含 桂枝、芍药；不含 大黄 · 找到 12 条". The count is the true count; when more
// were found than are shown, the caption says how many are shown.
QString CombinationCaption(const CombinationQuery& query, int total, int shown);

// True when the query asks for something: a herb, a herb-count bound or the leave-out.
bool IsMeaningful(const CombinationQuery& query);

} // namespace lumora
