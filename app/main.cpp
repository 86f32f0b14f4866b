#include "app/MainWindow.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
    return lumora::RunLumora(argc, argv, lumora::CreateMainWindow);
}
