/*
 * Checks the cursor-driven ways a byte at a time, and the payload transform against the
 * byte-at-a-time reference. Each forward way, paired with its inverse, must restore every byte
 * value at the cursors tested, for passwords of every length from 1 to 255. Every way moves the
 * cursor on by one, a cursor past the end acts as position 1, and the selector only normalises the
 * cursor. Further tests pin which byte the selector reads, a one-byte password's fixed bytes, way
 * C for high front bytes, and sliced Encrypt and Decrypt against one reference pass.
 */
#include "format.h"
#include "reference_transform.h"
#include "ways.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Only the reference's bytes are returned; its cursor is not checked here.
std::vector<uint8_t> ReferenceEncrypt(const std::string& theoryText, const std::string& keywordText, char level,
                                      std::vector<uint8_t> data)
{
    return ktf_test::ReferenceTransform(theoryText, keywordText, level, std::move(data), true).bytes;
}

TEST(Ways, EachInverseRestoresEveryByteAtEveryPosition)
{
    std::mt19937 rng(7);
    for (int n : {1, 2, 3, 16, 255}) {
        ktf::TheoryPassword fwd, inv;
        std::string key;
        for (int i = 0; i < n; ++i)
            key += static_cast<char>(1 + rng() % 255);
        fwd.key.Assign(key.c_str());
        inv.key.Assign(key.c_str());
        for (int k = 1; k <= n; ++k) {
            for (int x = 0; x < 256; ++x) {
                // Both cursors are reset before each pair, because each call moves its own cursor
                // on; without the reset, the next pair would run at k + 1.
                fwd.cursor = inv.cursor = k;
                EXPECT_EQ(ktf::RCipherWay(inv, ktf::CipherWay(fwd, x)), x);
                fwd.cursor = inv.cursor = k;
                EXPECT_EQ(ktf::RKtfWayA(inv, ktf::KtfWayA(fwd, x)), x);
                fwd.cursor = inv.cursor = k;
                EXPECT_EQ(ktf::RKtfWayB(inv, ktf::KtfWayB(fwd, x)), x);
                fwd.cursor = inv.cursor = k;
                EXPECT_EQ(ktf::RKtfWayCom(inv, ktf::KtfWayCom(fwd, x)), x);
            }
        }
    }
}

std::string RandomPassword(std::mt19937& rng, int length)
{
    std::string key;
    for (int i = 0; i < length; ++i)
        key += static_cast<char>(1 + rng() % 255); // any byte but the terminator, high bytes included
    return key;
}

TEST(Ways, InversesHoldForEveryPasswordLengthAtTheCursorsThatMatter)
{
    using CursorWay = uint8_t (*)(ktf::TheoryPassword&, int);
    const std::pair<CursorWay, CursorWay> pairs[] = {
        {ktf::CipherWay, ktf::RCipherWay},
        {ktf::KtfWayA, ktf::RKtfWayA},
        {ktf::KtfWayB, ktf::RKtfWayB},
        {ktf::KtfWayCom, ktf::RKtfWayCom},
    };
    std::mt19937 rng(3);
    for (int n = 1; n <= 255; ++n) {
        ktf::TheoryPassword fwd, inv;
        fwd.key.Assign(RandomPassword(rng, n).c_str());
        inv.key = fwd.key;
        // n + 1 is where a finished turn leaves the cursor: it must wrap to the first position.
        for (int k : {1, n / 2, n / 2 + 1, n, n + 1}) {
            // For n = 1, n / 2 is 0, which is no position, so the cursors tested are 1, 1, 1 and
            // 2.
            if (k < 1)
                continue;
            for (const auto& [forward, inverse] : pairs) {
                for (int x = 0; x < 256; ++x) {
                    fwd.cursor = inv.cursor = k;
                    ASSERT_EQ(inverse(inv, forward(fwd, x)), x) << "n " << n << " k " << k;
                }
            }
        }
    }
}

TEST(Ways, EveryWayAdvancesTheCursorAndWrapsAfterTheLastPosition)
{
    using CursorWay = uint8_t (*)(ktf::TheoryPassword&, int);
    const CursorWay ways[] = {ktf::CipherWay, ktf::RCipherWay, ktf::KtfWayA,   ktf::RKtfWayA,
                              ktf::KtfWayB,   ktf::RKtfWayB,   ktf::KtfWayCom, ktf::RKtfWayCom};
    for (const std::string key : {"q", "pass", "\xF0\x9F\x94\x91key"}) {
        const int n = static_cast<int>(key.size());
        for (CursorWay way : ways) {
            ktf::TheoryPassword theory, fresh;
            theory.key.Assign(key.c_str());
            fresh.key = theory.key;
            for (int i = 1; i <= n; ++i) {
                way(theory, 0x5A);
                // The cursor counts from 1: for "pass", the four calls leave it at 2, 3, 4 and
                // then 5, one past the last byte.
                EXPECT_EQ(theory.cursor, i + 1);
            }
            // The next call works at position 1, exactly as a call from a fresh cursor does.
            for (int x = 0; x < 256; ++x) {
                theory.cursor = n + 1;
                fresh.cursor = 1;
                ASSERT_EQ(way(theory, x), way(fresh, x)) << key << " x " << x;
                ASSERT_EQ(theory.cursor, 2);
            }
        }
    }
}

TEST(Ways, SelectorNormalisesTheCursorWithoutAdvancingIt)
{
    ktf::TheoryPassword theory;
    theory.key.Assign("abcdef");
    theory.cursor = 7;
    // On this 6-byte key, cursor 7 is past the end, so the selector wraps it to 1; a second call
    // then gives the same selector.
    const int s = ktf::KtfWaySel(theory);
    EXPECT_EQ(theory.cursor, 1);
    EXPECT_EQ(ktf::KtfWaySel(theory), s);
    EXPECT_EQ(theory.cursor, 1);
    // A password shortened under a cursor that stood further on also wraps at the next call.
    theory.cursor = 5;
    theory.key.Assign("xy");
    // Cursor 5 is past the 2-byte key, so the call works at position 1 and leaves the cursor at 2.
    ktf::KtfWayCom(theory, 0);
    EXPECT_EQ(theory.cursor, 2);
}

// Flipping bit 0 of T[0] or T[1] shows which of the two the selector read at position k.
int SelectorReadsByte(std::string key, int k)
{
    ktf::KeyText t;
    t.Assign(key.c_str());
    const int base = ktf::SelectorAt(t, k);
    key[0] = static_cast<char>(key[0] ^ 1);
    t.Assign(key.c_str());
    const bool readsFirst = ktf::SelectorAt(t, k) != base;
    key[0] = static_cast<char>(key[0] ^ 1);
    key[1] = static_cast<char>(key[1] ^ 1);
    t.Assign(key.c_str());
    const bool readsSecond = ktf::SelectorAt(t, k) != base;
    // Returns the index of the byte whose flip alone changed the selector, or -1 when both flips
    // or neither did.
    return readsFirst == readsSecond ? -1 : (readsFirst ? 0 : 1);
}

TEST(Ways, SelectorRoundsHalfDownToTheFirstByte)
{
    std::mt19937 rng(5);
    for (int n : {4, 6, 16, 254}) {
        // Positions 1 and n / 2 must read T[0], and n / 2 + 1 and n must read T[1]; for n = 6,
        // that means positions 1 and 3, then 4 and 6.
        const std::string key = "@A" + std::string(static_cast<size_t>(n - 2), 'z');
        EXPECT_EQ(SelectorReadsByte(key, 1), 0) << n;
        EXPECT_EQ(SelectorReadsByte(key, n / 2), 0) << n;
        EXPECT_EQ(SelectorReadsByte(key, n / 2 + 1), 1) << n;
        EXPECT_EQ(SelectorReadsByte(key, n), 1) << n;
    }
    // Odd lengths show that the half rounds down: for n = 5, position 2 reads T[0] and position 3
    // reads T[1].
    for (int n : {3, 5, 255}) {
        const std::string key = "@A" + RandomPassword(rng, n - 2);
        EXPECT_EQ(SelectorReadsByte(key, n / 2), 0) << n;
        EXPECT_EQ(SelectorReadsByte(key, n / 2 + 1), 1) << n;
    }
}

TEST(Ways, OneBytePasswordUsesTheSameBytesEveryTimeAndReadsZeroPastIt)
{
    for (int t = 1; t < 256; ++t) {
        const char key[] = {static_cast<char>(t), '\0'};
        ktf::TheoryPassword theory;
        theory.key.Assign(key);
        // T[1] is the terminator and counts as 0: the selector sees T[0] only as the last byte.
        EXPECT_EQ(ktf::KtfWaySel(theory), (0 ^ t ^ 1 ^ ktf::kSelectorMask) & 3);
        const uint8_t first = ktf::KtfWayCom(theory, 0x33);
        for (int i = 0; i < 4; ++i) {
            // Each call wraps cursor 2 back to 1 and advances it again, so every call uses the
            // same key byte and gives the same output.
            EXPECT_EQ(theory.cursor, 2);
            EXPECT_EQ(ktf::KtfWayCom(theory, 0x33), first);
        }
    }
}

TEST(Ways, NegativeFrontByteRotatesByOneInWayC)
{
    for (int f = 0x80; f < 0x100; ++f) {
        for (int x = 0; x < 256; ++x) {
            // A left rotation by one bit: x = 0x81 gives 0x03.
            const auto rotated = static_cast<uint8_t>(((x << 1) | (x >> 7)) & 0xFF);
            ASSERT_EQ(ktf::WayC(static_cast<uint8_t>(f), static_cast<uint8_t>(x)), rotated ^ f);
        }
    }
}

TEST(PayloadTransform, MatchesByteAtATimeReferenceAndRoundTrips)
{
    // One transform serves every case, so each Begin must clear what the previous job left behind.
    auto transform = std::make_unique<ktf::PayloadTransform>();
    std::mt19937 rng(11);
    std::vector<uint8_t> source(5000);
    for (auto& b : source)
        b = static_cast<uint8_t>(rng());
    for (char level : {'F', '2', '3'}) {
        for (const auto& [theory, keyword] : std::vector<std::pair<std::string, std::string>>{
                 {"a", ""}, {"Secret16chars!!x", "keyword-of-22-chars..."}, {"\xE3\x81\x82zz", "\x80\xff!O"}}) {
            ktf::KeyText t, w;
            t.Assign(theory.c_str());
            w.Assign(keyword.c_str());
            transform->Begin(t, w, level);
            std::vector<uint8_t> data = source;
            // Uneven slices must give the same result as one pass.
            transform->Encrypt(data.data(), 7);
            transform->Encrypt(data.data() + 7, 1000);
            transform->Encrypt(data.data() + 1007, data.size() - 1007);
            EXPECT_EQ(data, ReferenceEncrypt(theory, keyword, level, source)) << level << " " << theory;
            // Begin resets the cursor to where encryption started; the decrypt slices (333 bytes,
            // then the rest) differ on purpose from the encrypt slices.
            transform->Begin(t, w, level);
            transform->Decrypt(data.data(), 333);
            transform->Decrypt(data.data() + 333, data.size() - 333);
            EXPECT_EQ(data, source);
        }
    }
}

} // namespace
