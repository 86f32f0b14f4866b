#pragma once

namespace lumora {

// The whole life of the program: application object, database, main window, message loop.
int RunLumora(int argc, char* argv[]);

} // namespace lumora
