// Quillmere's own start-up, exactly as the program runs it (instance guard, skin, window, fonts,
// banner), measured to the first showing by the clock linked beside it.

#include "Project1.h"

int main(int argc, char** argv) {
    return RunProject1(argc, argv);
}
