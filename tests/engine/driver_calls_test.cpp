// GoCipher and RtnCipher call by call: results, rates and processed bytes after every call, for the sizes
// where the slice rules show, plain and self-extracting, at every level; and the continuation rules.
#include "driver_fixture.h"

#include <cstdlib>

namespace ktf_test {
namespace {

constexpr char kLevels[] = {'F', '2', '3'};

// Invariants of every job: rates within 0..100 and never falling, byte counts never falling.
void ExpectSteadyProgress(const std::vector<Call>& calls)
{
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_GE(calls[i].rate, 0) << "call " << i;
        EXPECT_LE(calls[i].rate, 100) << "call " << i;
        if (i > 0) {
            EXPECT_GE(calls[i].rate, calls[i - 1].rate) << "call " << i;
            EXPECT_GE(calls[i].bytes, calls[i - 1].bytes) << "call " << i;
        }
    }
}

// The first call, the call before the last (when there is one) and the last call of a job.
struct Outline {
    size_t calls;
    Call first;
    Call beforeLast;
    Call last;
};

void ExpectOutline(const std::vector<Call>& calls, const Outline& want)
{
    ASSERT_EQ(calls.size(), want.calls);
    EXPECT_EQ(calls.front(), want.first);
    if (calls.size() >= 2) {
        EXPECT_EQ(calls[calls.size() - 2], want.beforeLast);
    }
    EXPECT_EQ(calls.back(), want.last);
    ExpectSteadyProgress(calls);
}

struct PlainCase {
    size_t size;
    Outline encrypt;
    Outline decode;
};

// clang-format off
// Encryption counts the read that meets the end as one byte of the slice, so 999 bytes fill a 1000-byte
// slice; decoding finishes in the slice that meets the end, and its rate counts one byte more.
const PlainCase kPlainCases[] = {
    {0,      {1,   {1, 100, 0},      {},                 {1, 100, 0}},
             {1,   {1, 100, 0},      {},                 {1, 100, 0}}},
    {999,    {2,   {0, 100, 999},    {0, 100, 999},      {1, 100, 999}},
             {1,   {1, 100, 999},    {},                 {1, 100, 999}}},
    {1000,   {2,   {0, 100, 1000},   {0, 100, 1000},     {1, 100, 1000}},
             {2,   {0, 100, 1000},   {0, 100, 1000},     {1, 100, 1000}}},
    {1001,   {2,   {0, 99, 1000},    {0, 99, 1000},      {1, 100, 1001}},
             {2,   {0, 100, 1000},   {0, 100, 1000},     {1, 100, 1001}}},
    {100000, {101, {0, 1, 1000},     {0, 100, 100000},   {1, 100, 100000}},
             {101, {0, 1, 1000},     {0, 100, 100000},   {1, 100, 100000}}},
    {100001, {21,  {0, 4, 5000},     {0, 99, 100000},    {1, 100, 100001}},
             {21,  {0, 5, 5000},     {0, 100, 100000},   {1, 100, 100001}}},
};
// clang-format on

class PlainCalls : public DriverTest {};

TEST_F(PlainCalls, SlicesRatesAndCountsAtEveryLevel)
{
    for (const PlainCase& c : kPlainCases) {
        for (char level : kLevels) {
            SCOPED_TRACE(::testing::Message() << c.size << " bytes, level " << level);
            const auto source = PatternBytes(c.size, static_cast<uint32_t>(c.size));
            WriteBytes(dir_ / "data.bin", source);
            Options(level);

            ExpectOutline(DriveEncrypt((dir_ / "data.bin").string()), c.encrypt);
            const fs::path encrypted = dir_ / GetConvName();
            ASSERT_EQ(fs::file_size(encrypted), c.size);
            fs::remove(dir_ / "data.bin");

            ExpectOutline(DriveDecode(encrypted.string()), c.decode);
            EXPECT_STREQ(GetConvName(), "data.bin");
            EXPECT_EQ(ReadBytes(dir_ / "data.bin"), source);
            fs::remove(encrypted);
        }
    }
}

struct ExtractCase {
    size_t stubSize;
    size_t sourceSize;
    std::vector<Call> calls; // all of them when short; else the outline below
    Outline outline;
};

// clang-format off
// Stub bytes go 0..1000 in the first call, then 1000 per call; the rate divides by the source size plus
// the fixed 282981, whatever the stub copied. The call that finds the stub's end goes on with the name
// block and a payload slice.
const ExtractCase kExtractCases[] = {
    {2500,   0,    {{0, 0, 1000}, {0, 0, 2000}, {1, 100, 2756}}, {}},
    {2500,   999,  {{0, 0, 1000}, {0, 0, 2000}, {0, 1, 3755}, {1, 100, 3755}}, {}},
    {2001,   1001, {{0, 0, 1000}, {0, 0, 2000}, {0, 1, 3257}, {1, 100, 3258}}, {}},
    {0,      1000, {{0, 0, 1256}, {1, 100, 1256}}, {}},
    {282725, 0,    {}, {283, {0, 0, 1000}, {0, 99, 282000}, {1, 100, 282981}}},
    // A stub larger than the delivered one would push the rate past 100; it stays at 100.
    {300000, 100000, {}, {400, {0, 0, 1000}, {0, 100, 400256}, {1, 100, 400256}}},
};
// clang-format on

class ExtractCalls : public DriverTest {};

TEST_F(ExtractCalls, StubSlicesThenPayloadAtEveryLevel)
{
    for (const ExtractCase& c : kExtractCases) {
        for (char level : kLevels) {
            SCOPED_TRACE(::testing::Message()
                         << "stub " << c.stubSize << ", source " << c.sourceSize << ", level " << level);
            PutStub(c.stubSize);
            WriteBytes(dir_ / "data.bin", PatternBytes(c.sourceSize, 5));
            Options(level, true);

            const auto calls = DriveEncrypt((dir_ / "data.bin").string());
            if (c.calls.empty()) {
                ExpectOutline(calls, c.outline);
            } else {
                EXPECT_EQ(calls, c.calls);
            }
            ExpectSteadyProgress(calls);
            EXPECT_EQ(fs::file_size(dir_ / GetConvName()), c.stubSize + 256 + c.sourceSize);
            fs::remove(dir_ / GetConvName());
        }
    }
}

class Continuation : public DriverTest {};

TEST_F(Continuation, WithoutAnyJobEncryptionReportsDoneAndDecodingRefuses)
{
    // Needs a process in which no job ever ran.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int encrypt = GoCipher("");
            const int rate = GetRate();
            const int decode = RtnCipher("", 0);
            const int decodeAgain = RtnCipher("", 0);
            std::exit(encrypt == 1 && rate == 100 && decode == -1 && decodeAgain == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Continuation, AfterTheEndFurtherCallsRepeatTheResultAndTouchNothing)
{
    WriteBytes(dir_ / "data.bin", PatternBytes(1500, 1));
    Options('3');
    ASSERT_EQ(DriveEncrypt((dir_ / "data.bin").string()).back().result, KTF_JOB_DONE);
    const fs::path encrypted = dir_ / GetConvName();
    const auto written = fs::last_write_time(encrypted);
    const auto entries = Entries(dir_);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GoCipher(""), KTF_JOB_DONE);
        EXPECT_EQ(GetRate(), 100);
        EXPECT_EQ(GetProcBytes(), 1500);
    }
    EXPECT_EQ(fs::last_write_time(encrypted), written);
    EXPECT_EQ(Entries(dir_), entries);

    // Resetting the engine clears progress and the name, but not the finished job's result.
    ktfinit();
    EXPECT_EQ(GetRate(), 0);
    EXPECT_EQ(GetProcBytes(), 0);
    EXPECT_STREQ(GetConvName(), "");
    EXPECT_EQ(GoCipher(""), KTF_JOB_DONE);

    SetKey("Theory#Pass-16ch");
    SetPass("keyword of twenty-two!");
    ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RtnCipher("", 0), KTF_JOB_DONE);
}

TEST_F(Continuation, AfterARefusalFurtherCallsRepeatIt)
{
    WriteBytes(dir_ / "a.KT2", PatternBytes(10, 1));
    Options('2');
    EXPECT_EQ(GoCipher((dir_ / "a.KT2").string().c_str()), KTF_JOB_REFUSED);
    EXPECT_EQ(RtnCipher((dir_ / "a.bin").string().c_str(), 8), KTF_JOB_REFUSED);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GoCipher(""), KTF_JOB_REFUSED);
        EXPECT_EQ(RtnCipher("", 0), KTF_JOB_REFUSED);
    }
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"a.KT2"});
}

} // namespace
} // namespace ktf_test
