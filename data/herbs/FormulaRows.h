#pragma once

#include "data/Formula.h"

#include <QHash>
#include <vector>

namespace lumora {

class Connection;

// The list texts of the formulas with these ids, by id; ids without a formula are missing.
// Throws DatabaseError.
QHash<qint32, SearchHit> ReadFormulaRows(Connection& connection, const std::vector<qint32>& ids);

} // namespace lumora
