/*
 * Passes the command line to RunProject1, whose result becomes the exit code.
 */
#include "Project1.h"

int main(int argc, char** argv) {
    return RunProject1(argc, argv);
}
