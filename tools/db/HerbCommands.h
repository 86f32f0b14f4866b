#pragma once

#include <ostream>
#include <string>

namespace lumora::builder {

// A combination query as the command line gives it: herb lists as typed ("桂枝,芍药") and a
// range of the number of herbs ("4..8"), each empty when not given.
struct CombinationArguments {
    std::string With;
    std::string Without;
    std::string Herbs;
    int Limit = 200;
};

// Runs a combination query on a database file and writes one hit a line: the id, a tab, the
// name. Returns the exit code; a failure is written to err, and so is a note when the file has
// no herb vocabulary (an older file), whose herb names are then matched as written.
int RunCombinationQuery(const std::string& databasePath, const CombinationArguments& arguments,
                        std::ostream& out, std::ostream& err);

// Writes the formulas nearest to formula id, one a line: the id, a tab, the name, a tab, the
// score with three decimals. Returns the exit code; a failure is written to err.
int RunSimilar(const std::string& databasePath, int id, int limit, std::ostream& out,
               std::ostream& err);

} // namespace lumora::builder
