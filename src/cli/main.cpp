/*
 * Hands the arguments to RunCli, whose result becomes the exit code.
 */
#include "cli/cli_app.h"

int main(int argc, char** argv)
{
    return kiro::cli::RunCli(argc, argv);
}
