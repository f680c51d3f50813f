/*
 * Hands the arguments after the program name to the archive command and returns its exit status.
 */
#include "archive/cli/ArchiveCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return archive::runArchiveCommand(archive::parseArchiveCommand(args), std::cout, std::cerr);
}
