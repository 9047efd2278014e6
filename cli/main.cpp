// ktf: Keytwine's command line.
#include "run.h"

int main(int argc, char** argv)
{
    return ktf::cli::RunCommandLine(argc, argv);
}
