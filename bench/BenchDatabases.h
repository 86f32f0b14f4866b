#pragma once

#include <QString>
#include <cstddef>

namespace lumora::bench {

// The folder that holds a synthetic tcm.sqlite of the given size (seed 1, every 50th
// formula a favourite), built on first use under the system's temporary folder.
QString DatabaseFolder(std::size_t formulas);

} // namespace lumora::bench
