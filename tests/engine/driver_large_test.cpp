// A source past 2 GiB: sizes and positions are 64-bit, the rate stays within 0..100, GetProcBytes saturates
// while GetProcBytes64 counts on. The source is sparse, so only the outputs take disk space.
#include "driver_fixture.h"

#include <climits>
#include <fstream>

namespace ktf_test {
namespace {

class LargeFile : public DriverTest {};

bool AllZero(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            if (block[static_cast<size_t>(i)] != 0)
                return false;
    }
    return true;
}

TEST_F(LargeFile, PastTwoGibibytesEncryptsAndDecodesExactly)
{
    const uintmax_t size = (uintmax_t{1} << 31) + 25001;
    const fs::path source = dir_ / "large.img";
    {
        std::ofstream(source, std::ios::binary);
    }
    fs::resize_file(source, size);
    Options('3');

    const auto encrypt = DriveEncrypt(source.string());
    ASSERT_EQ(encrypt.back().result, KTF_JOB_DONE);
    EXPECT_EQ(GetProcBytes(), INT_MAX);
    EXPECT_EQ(GetProcBytes64(), static_cast<long long>(size));
    const fs::path encrypted = dir_ / GetConvName();
    EXPECT_EQ(fs::file_size(encrypted), size);
    fs::remove(source);

    const auto decode = DriveDecode(encrypted.string());
    ASSERT_EQ(decode.back().result, KTF_JOB_DONE);
    EXPECT_EQ(GetProcBytes64(), static_cast<long long>(size));
    fs::remove(encrypted);
    EXPECT_EQ(fs::file_size(source), size);
    EXPECT_TRUE(AllZero(source));

    for (const auto* calls : {&encrypt, &decode}) {
        for (size_t i = 0; i < calls->size(); ++i) {
            ASSERT_GE((*calls)[i].rate, 0) << i;
            ASSERT_LE((*calls)[i].rate, 100) << i;
            if (i > 0) {
                ASSERT_GE((*calls)[i].rate, (*calls)[i - 1].rate) << i;
                ASSERT_GT((*calls)[i].bytes, (*calls)[i - 1].bytes - 1) << i;
            }
        }
        // 10000-byte slices on past the 32-bit boundary, then the rest in the last call.
        ASSERT_EQ(calls->size(), 214751u);
        EXPECT_EQ((*calls)[214748].bytes, 2147490000LL);
        EXPECT_EQ((*calls)[214749].bytes, 2147500000LL);
        EXPECT_EQ((*calls)[214750].bytes, static_cast<long long>(size));
    }
}

} // namespace
} // namespace ktf_test
