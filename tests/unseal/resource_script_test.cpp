// The checked-in resource script of the Windows decryptor is the one the shared tables give: the Windows
// dialogs, menu and identifiers cannot drift from those of the other front ends.
#include "resource_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ResourceScript, CheckedInScriptIsTheOneTheTablesGive)
{
    std::ifstream in(KTF_RESOURCE_SCRIPT, std::ios::binary);
    ASSERT_TRUE(in) << KTF_RESOURCE_SCRIPT;
    const std::string checkedIn{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string generated = ktf::unseal::win32::ResourceScript();
    if (checkedIn == generated)
        return;

    const std::vector<std::string> have = Lines(checkedIn);
    const std::vector<std::string> want = Lines(generated);
    size_t line = 0;
    while (line < have.size() && line < want.size() && have[line] == want[line])
        ++line;
    ADD_FAILURE() << KTF_RESOURCE_SCRIPT << " differs from the tables from line " << line + 1
                  << ":\n  has:    " << (line < have.size() ? have[line] : "(end)")
                  << "\n  tables: " << (line < want.size() ? want[line] : "(end)")
                  << "\nRewrite it with: cmake --build <build folder> --target unseal_resource_script";
}

} // namespace
