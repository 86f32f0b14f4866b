#include "app/Startup.h"
#include "app/WindowFactory.h"

int main(int argc, char* argv[]) {
    return lumora::RunLumora(argc, argv, lumora::CreateMainWindow);
}
