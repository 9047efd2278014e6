// The name builder, the name restore and the in-place restore, under the POSIX rules and under the rules
// of a Windows system whose ANSI code page is Shift_JIS.
#include "names.h"

#include "format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const ktf::NameRules& Posix()
{
    return ktf::PlatformNameRules();
}

const ktf::NameRules& ShiftJis()
{
    return ktf::ShiftJisWindowsNameRules();
}

std::string Restored(const ktf::NameRules& rules, const std::string& encryptedPath)
{
    ktf::RestoredName restored;
    if (!ktf::RestoreCipherName(rules, encryptedPath.c_str(), restored))
        return "<refused>";
    return restored.outputPath;
}

struct NameCase {
    const char* what;
    const ktf::NameRules& (*rules)();
    std::string source;
    char level;
    bool selfExtracting;
    std::string output; // empty: only the directory split and the round trip are checked
    int lastSeparator;
};

TEST(CipherName, BuildsTheOutputPathAndRestoresTheSourceFromIt)
{
    // clang-format off
    const NameCase cases[] = {
        {"POSIX path", Posix, "/home/u/Report2004.txt", '3', false, "/home/u/Wv0HuGh7JH.USy.KT3", 7},
        {"self-extracting", Posix, "/d/a.b", '2', true, "/d/f.s.KT2.exe", 2},
        {"no separator", Posix, "a.b", 'F', false, "f.s.KTF", -1},
        {"already encrypted once", Posix, "x.KTF", '2', false, "2.bei.KT2", -1},
        {"no extension", Posix, "/tmp/noext", '3', false, "", 4},
        {"backslash and colon are name bytes on POSIX", Posix, "dir/a\\b:c.txt", '3', false, "", 3},
        {"drive-relative Windows path", ShiftJis, "C:file.bin", '3', false, "", 1},
        {"Windows path", ShiftJis, "C:\\data\\Report2004.txt", '3', false, "C:\\data\\Wv0HuGh7JH.USy.KT3", 7},
        {"trail byte 0x5C is no separator", ShiftJis, "C:\\d\\\x95\x5C" "abc\x95\x5C.txt", 'F', false, "", 4},
        {"trail byte that is a letter stays", ShiftJis, "C:\\\x83\x41" "1.txt", '2', false, "", 2},
        {"slash is a name byte on Windows", ShiftJis, "C:\\a/b.txt", '3', false, "", 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ktf::CipherName made;
        ASSERT_TRUE(
            ktf::MakeCipherName(c.rules(), c.source.c_str(), c.level, c.selfExtracting, ktf::kMaxPathBytes, made));
        const std::string output = made.outputPath;
        if (!c.output.empty()) {
            EXPECT_EQ(output, c.output);
        }
        EXPECT_EQ(made.lastSeparator, c.lastSeparator);
        const auto nameStart = static_cast<size_t>(c.lastSeparator + 1);
        EXPECT_EQ(output.substr(0, nameStart), c.source.substr(0, nameStart));
        EXPECT_EQ(std::string(made.convertedName), output.substr(nameStart));
        EXPECT_EQ(output.size(), c.source.size() + (c.selfExtracting ? 8 : 4));
        // Only letters and digits change; every other byte keeps its place.
        for (size_t i = 0; i < c.source.size(); ++i) {
            if (ktf::IsDataRange(static_cast<signed char>(c.source[i])) == 0) {
                EXPECT_EQ(output[i], c.source[i]) << "byte " << i;
            }
        }
        if (!c.selfExtracting) {
            EXPECT_EQ(Restored(c.rules(), output), c.source);
        }
    }
}

TEST(CipherName, DoubleByteCharactersPassWholeUnderShiftJisRules)
{
    ktf::CipherName made;
    ASSERT_TRUE(ktf::MakeCipherName(ShiftJis(),
                                    "C:\\\x83\x41\x83\x41"
                                    "AA.txt",
                                    '3', false, ktf::kMaxPathBytes, made));
    EXPECT_EQ(std::string(made.convertedName, 4), "\x83\x41\x83\x41"); // the trail letters are not scrambled
    EXPECT_NE(std::string(made.convertedName + 4, 2), "AA");
    // The POSIX rules pair nothing, so there the same trail letters are scrambled.
    ASSERT_TRUE(ktf::MakeCipherName(Posix(), "\x83\x41", '3', false, ktf::kMaxPathBytes, made));
    EXPECT_NE(std::string(made.convertedName, 2), "\x83\x41");
}

// A UTF-8 character ends in a byte that Shift_JIS would read as a lead byte; paired with the letter or
// digit after it, a digit scrambled into a letter would come back unrestored. POSIX pairs nothing.
TEST(CipherName, Utf8NamesWithDigitsBesideMultibyteCharactersRestoreExactly)
{
    const std::string ring = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (const std::string multibyte : {"\xE3\x81\x82", "\xE6\x97\xA5", "\xC3\xA9", "\xF0\x9F\x93\x84"}) {
        for (char c : ring) {
            const std::string source = "/srv/" + multibyte + c + "7" + multibyte + "2004" + multibyte + ".txt";
            ktf::CipherName made;
            ASSERT_TRUE(ktf::MakeCipherName(Posix(), source.c_str(), '3', false, ktf::kMaxPathBytes, made));
            ASSERT_EQ(Restored(Posix(), made.outputPath), source);
        }
    }
}

TEST(CipherName, RefusesWhatDoesNotFitAndNeverWritesPastItsBuffers)
{
    const std::string longest(ktf::kMaxPathBytes - 4, 'a');
    ktf::CipherName made;
    EXPECT_TRUE(ktf::MakeCipherName(Posix(), longest.c_str(), '3', false, ktf::kMaxPathBytes, made));
    EXPECT_EQ(std::strlen(made.outputPath), size_t{ktf::kMaxPathBytes});

    struct Case {
        const char* what;
        std::string path;
        char level;
        bool selfExtracting;
        size_t maxOutput;
    };
    const Case refused[] = {
        {"one byte too long", longest + "a", '3', false, ktf::kMaxPathBytes},
        {"far too long", std::string(5000, 'a'), '3', false, ktf::kMaxPathBytes},
        {"self-extracting beyond 255 bytes", std::string(ktf::kMaxExtractPathBytes - 7, 'a'), '3', true,
         ktf::kMaxExtractPathBytes},
        {"limit above the buffer", "a", '3', false, ktf::kMaxFilePathBytes + 1},
        {"no level", "a", 'f', false, ktf::kMaxPathBytes},
    };
    for (const auto& c : refused) {
        made.outputPath[0] = 'x';
        EXPECT_FALSE(ktf::MakeCipherName(Posix(), c.path.c_str(), c.level, c.selfExtracting, c.maxOutput, made))
            << c.what;
        EXPECT_STREQ(made.outputPath, "") << c.what;
        EXPECT_STREQ(made.convertedName, "") << c.what;
    }
    EXPECT_TRUE(ktf::MakeCipherName(Posix(), std::string(ktf::kMaxExtractPathBytes - 8, 'a').c_str(), '3', true,
                                    ktf::kMaxExtractPathBytes, made));
    // Programs that run the jobs themselves take paths up to the buffers' size.
    const std::string deep = std::string(ktf::kMaxFilePathBytes - 10, 'd') + "/a";
    EXPECT_TRUE(ktf::MakeCipherName(Posix(), deep.c_str(), '3', true, ktf::kMaxFilePathBytes, made));
    EXPECT_STREQ(made.convertedName, "f.KT3.exe");
    // The source path may be the previous result itself.
    ASSERT_TRUE(ktf::MakeCipherName(Posix(), "/d/a.b", '3', false, ktf::kMaxPathBytes, made));
    ASSERT_TRUE(ktf::MakeCipherName(Posix(), made.outputPath, '2', false, ktf::kMaxPathBytes, made));
    EXPECT_EQ(Restored(Posix(), made.outputPath), "/d/f.s.KT3");

    EXPECT_EQ(Restored(Posix(), std::string(ktf::kMaxPathBytes - 4, 'b') + ".KT3").size(),
              size_t{ktf::kMaxPathBytes - 4});
    EXPECT_EQ(Restored(Posix(), std::string(ktf::kMaxPathBytes - 3, 'b') + ".KT3"), "<refused>");
    EXPECT_EQ(Restored(Posix(), std::string(5000, 'b') + ".KT3"), "<refused>");
}

TEST(CipherName, RestoreNeedsTheExactLevelExtensionAndReportsTheLevel)
{
    for (const char* path : {"/d/f.s.kt3", "/d/f.s.KT2.exe", "/d/f.s", "/d/f.s.KT", "", "KT3"})
        EXPECT_EQ(Restored(Posix(), path), "<refused>") << path;
    ktf::RestoredName restored;
    ASSERT_TRUE(ktf::RestoreCipherName(Posix(), "/d/2.bei.KT2", restored));
    EXPECT_STREQ(restored.outputPath, "/d/x.KTF");
    EXPECT_STREQ(restored.restoredName, "x.KTF");
    EXPECT_EQ(restored.level, '2');
    // Restoring the restored path again, in place: x.KTF is itself a low-level encrypted name.
    ASSERT_TRUE(ktf::RestoreCipherName(Posix(), restored.outputPath, restored));
    EXPECT_EQ(restored.level, 'F');
    EXPECT_STREQ(restored.outputPath, "/d/s");
    // A scrambled part ending in a point, or a point and K, is recognised like any other.
    EXPECT_EQ(Restored(Posix(), "/d/f..KT3"), "/d/a.");
    EXPECT_EQ(Restored(Posix(), "/d/f.K.KT3"), "/d/a.3");
}

TEST(EncryptFileName, RestoresTheWholeTextUnlessItEndsWithTheLevelExtension)
{
    struct Case {
        const char* text;
        char level;
        const char* expected;
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {"", '3', "", 0},
        {"Wv0HuGh7JH.USy", '3', "Report2004.txt", 0},
        {"2.bei", '3', "x.KTF", 0},
        {"f.s.KT3", '3', "f.s.KT3", '3'},
        {"f.s.KTF", 'F', "f.s.KTF", 'F'},
        {"f", '3', "a", 0},
        {".KT3", '3', ".KT3", '3'},
    };
    // clang-format on
    ktf::NameScrambleStep step;
    for (const auto& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        EXPECT_EQ(ktf::EncryptFileName(Posix(), step, text, c.level), c.result) << c.text;
        EXPECT_STREQ(text, c.expected) << c.text;
    }

    // Another level's extension and the directory are restored like any other letters, from step 0.
    std::string scrambled = "d/x.KTF.KT2";
    ktf::ScrambleName(Posix(), scrambled.data(), scrambled.size());
    ASSERT_NE(scrambled.substr(scrambled.size() - 4), ".KT2");
    EXPECT_EQ(ktf::EncryptFileName(Posix(), step, scrambled.data(), '2'), 0);
    EXPECT_EQ(scrambled, "d/x.KTF.KT2");
}

TEST(EncryptFileName, LooksAtNoMoreThanThePathLimit)
{
    ktf::NameScrambleStep step;
    std::string text(300, 'B');
    EXPECT_EQ(ktf::EncryptFileName(Posix(), step, text.data(), '3'), 0);
    EXPECT_EQ(text.find_first_not_of('B'), size_t{0});
    EXPECT_EQ(text.find_first_of('B'), size_t{ktf::kMaxPathBytes});

    // Under Shift_JIS rules a pair with a backslash trail passes whole and a lone lead byte at the end
    // is restored alone.
    char pair[] = "\x95\x5C"
                  "f\x95";
    EXPECT_EQ(ktf::EncryptFileName(ShiftJis(), step, pair, '3'), 0);
    EXPECT_STREQ(pair, "\x95\x5C"
                       "a\x95");
}

TEST(IsKanji, LeadAndTrailRanges)
{
    struct Case {
        unsigned char lead, trail;
        bool pairs;
    };
    // clang-format off
    const Case cases[] = {
        {0x81, 0x40, true}, {0x9F, 0xFC, true}, {0xE0, 0x40, true}, {0xFC, 0xFC, true}, {0x95, 0x5C, true},
        {0x83, 0x41, true}, {0x81, 0x7E, true}, {0x81, 0x80, true},
        {0x81, 0x7F, false}, {0x81, 0x00, false}, {0x81, 0x3F, false}, {0x81, 0xFD, false},
        {0x80, 0x40, false}, {0xA0, 0x40, false}, {0xDF, 0x40, false}, {0xFD, 0x40, false}, {0x41, 0x41, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const char pair[] = {static_cast<char>(c.lead), static_cast<char>(c.trail)};
        EXPECT_EQ(ktf::IsKanji(pair), c.pairs) << std::hex << int{c.lead} << " " << int{c.trail};
    }
}

} // namespace
