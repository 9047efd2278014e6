// Shared by the sealed level's tests: keys, a small key cost, and streams sealed in memory.
#pragma once

#include "keys.h"
#include "sealed_format.h"
#include "sealed_reader.h"
#include "sealed_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ktf_test {

inline constexpr char kSealTheory[] = "Ab3x/Q.w";
inline constexpr char kSealKeyword[] = "key word-7";
// The algorithm's least cost: tests derive keys in microseconds. One test runs the default.
inline constexpr ktf::sealed::Cost kTestCost{1, 8};

ktf::KeyText Key(const char* text);

// A whole sealed stream (header included) of a record with name and zero times, then content.
std::vector<uint8_t> SealInMemory(const std::string& name, const std::vector<uint8_t>& content,
                                  const ktf::sealed::Cost& cost = kTestCost, const char* keyword = kSealKeyword);

// What opening a whole stream gave: the reader's status, the record's name and the content.
struct Opened {
    ktf::sealed::SealedReader::Status status = ktf::sealed::SealedReader::Status::Ok;
    bool headerValid = false;
    std::string name;
    std::vector<uint8_t> content;
};

// Opens a stream fed in pieces of piece bytes (0: all at once).
Opened OpenInMemory(const std::vector<uint8_t>& stream, size_t piece = 0, const char* keyword = kSealKeyword);

} // namespace ktf_test
