#pragma once

namespace lumora::bench {

// When the program was started as a child of the process benchmarks, runs that child
// (the real start-up of the program, beside a synthetic database) and returns its exit
// code; otherwise returns -1 at once.
int RunWindowChild(int argc, char** argv);

} // namespace lumora::bench
