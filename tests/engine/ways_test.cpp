#include "format.h"
#include "ways.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Byte-at-a-time forward transform written straight from the cursor-keeping ways, as the reference.
std::vector<uint8_t> ReferenceEncrypt(const std::string& theoryText, const std::string& keywordText, char level,
                                      std::vector<uint8_t> data)
{
    ktf::TheoryPassword theory;
    theory.key.Assign(theoryText.c_str());
    ktf::KeyText keyword;
    keyword.Assign(keywordText.c_str());
    const int w = keyword.length;
    int p = 1;
    uint8_t d = ktf::DriftStart(keyword);
    for (auto& b : data) {
        const uint8_t c = w == 0 ? 0 : keyword.bytes[p - 1];
        uint8_t m = ktf::InXorBand(c) ? static_cast<uint8_t>(b ^ c) : static_cast<uint8_t>(b + c);
        if (level == 'F') {
            b = ktf::CipherWay(theory, m);
        } else if (level == '2') {
            b = ktf::KtfWayCom(theory, m);
        } else {
            d = static_cast<uint8_t>(static_cast<int8_t>(d) > p ? d - p : d + p);
            b = ktf::KtfWayCom(theory, m ^ d);
        }
        if (++p > w)
            p = 1;
    }
    return data;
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

TEST(PayloadTransform, MatchesByteAtATimeReferenceAndRoundTrips)
{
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
            transform->Begin(t, w, level);
            transform->Decrypt(data.data(), 333);
            transform->Decrypt(data.data() + 333, data.size() - 333);
            EXPECT_EQ(data, source);
        }
    }
}

}  // namespace
