#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

class Connection;

// Canonical herb names completing what is typed: the start of a name, an alias or a processed
// form, or pinyin initials (gz → 桂枝). Names first, then by how often formulas use them.
// Empty on a file without the vocabulary. Throws DatabaseError.
QStringList CompleteHerb(Connection& connection, const QString& typed, int limit = 20);

} // namespace lumora
