// The payload transform one byte at a time through the cursor-keeping ways: the slow, plain form that the
// table-driven PayloadTransform must match byte for byte, cursor included.
#pragma once

#include "format.h"
#include "ways.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ktf_test {

// Along with the bytes, the result carries the theory password's cursor after the pass, which
// starts at 1 and must match too.
struct ReferenceResult {
    std::vector<uint8_t> bytes;
    int theoryCursor = 1;
};

// The data is taken by value, changed in place and returned; forward encrypts and otherwise
// decrypts. p walks the keyword from 1 to w.
inline ReferenceResult ReferenceTransform(const std::string& theoryText, const std::string& keywordText, char level,
                                          std::vector<uint8_t> data, bool forward)
{
    ktf::TheoryPassword theory;
    theory.key.Assign(theoryText.c_str());
    ktf::KeyText keyword;
    keyword.Assign(keywordText.c_str());
    const int w = keyword.length;
    int p = 1;
    uint8_t d = ktf::DriftStart(keyword);
    for (auto& b : data) {
        // With an empty keyword, c is 0, so the key step adds or xors nothing.
        const uint8_t c = w == 0 ? 0 : keyword.bytes[p - 1];
        if (level == ktf::kLevelHigh)
            d = static_cast<uint8_t>(static_cast<int8_t>(d) > p ? d - p : d + p);
        if (forward) {
            const uint8_t m = ktf::InXorBand(c) ? static_cast<uint8_t>(b ^ c) : static_cast<uint8_t>(b + c);
            if (level == ktf::kLevelLow)
                b = ktf::CipherWay(theory, m);
            else if (level == ktf::kLevelMiddle)
                b = ktf::KtfWayCom(theory, m);
            else
                b = ktf::KtfWayCom(theory, m ^ d);
        } else {
            // Decryption runs the steps in reverse order: the inverse way first, then the drift
            // xor, then the key byte.
            uint8_t m;
            if (level == ktf::kLevelLow)
                m = ktf::RCipherWay(theory, b);
            else if (level == ktf::kLevelMiddle)
                m = ktf::RKtfWayCom(theory, b);
            else
                m = static_cast<uint8_t>(ktf::RKtfWayCom(theory, b) ^ d);
            b = ktf::InXorBand(c) ? static_cast<uint8_t>(m ^ c) : static_cast<uint8_t>(m - c);
        }
        // After w, p returns to 1. When w is 0, ++p gives 2, which exceeds 0, so p stays at 1.
        if (++p > w)
            p = 1;
    }
    return {data, theory.cursor};
}

} // namespace ktf_test
