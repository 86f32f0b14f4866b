#pragma once

#include "DataFixture.h"
#include "RecordingSideEffects.h"
#include "data/FormulaStore.h"

#include <QString>
#include <memory>

namespace lumora::test {

// A program folder with a small formula database, a connected FormulaStore for the window
// and the recording side effects, for tests that build the main window.
class MainFixture {
public:
    // formulas: how many formulas 1..n to create (name "方剂n", three herb rows each).
    explicit MainFixture(int formulas = 3, const QString& extraSql = QString());

    FixtureDir Dir;
    RecordingSideEffects Effects;
    std::unique_ptr<FormulaStore> Data;
    QString SetupError;
};

} // namespace lumora::test
