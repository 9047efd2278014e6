// A program linked with ktfengine.dll through its import library, as callers that do not load it by name
// are: sets the level and reads it back, and prints the version.
#include "ktfengine.h"

#include <cstdio>

int main()
{
    const int accepted = SetExType('F');
    std::printf("%s %d %c\n", GetVer(), accepted, GetExType());
    return accepted == 1 && GetExType() == 'F' ? 0 : 1;
}
