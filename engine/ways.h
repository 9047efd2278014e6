// The keyed one-byte ways, their inverses and the selector that picks one per theory-password position.
//
// Two layers: pure functions of (front byte F, back byte B, x) for table building, and the cursor-keeping
// forms that the exports and the byte-at-a-time callers use. Every way needs a non-empty password.
#pragma once

#include "keys.h"

#include <cstdint>

namespace ktf {

// ---- Pure ways at one position: front = T[k-1], back = T[n-k] ----
uint8_t WayC(uint8_t front, uint8_t x);
uint8_t InverseWayC(uint8_t front, uint8_t x);
uint8_t WayA(uint8_t front, uint8_t back, uint8_t x);
uint8_t InverseWayA(uint8_t front, uint8_t back, uint8_t x);
uint8_t WayB(uint8_t front, uint8_t back, uint8_t x);
uint8_t InverseWayB(uint8_t front, uint8_t back, uint8_t x);

// Selector value 0..3 at 1-based position k (1 <= k <= n) of a non-empty password.
int SelectorAt(const KeyText& theory, int k);
// The combined forward / inverse way at position k, as the selector picks it there.
uint8_t CombinedWayAt(const KeyText& theory, int k, uint8_t x);
uint8_t InverseCombinedWayAt(const KeyText& theory, int k, uint8_t x);
// Way C at position k.
uint8_t WayCAt(const KeyText& theory, int k, uint8_t x);
uint8_t InverseWayCAt(const KeyText& theory, int k, uint8_t x);

// ---- Cursor-keeping ways: normalise the cursor, run at it, advance it by one ----
uint8_t CipherWay(TheoryPassword& theory, int x);
uint8_t RCipherWay(TheoryPassword& theory, int x);
uint8_t KtfWayA(TheoryPassword& theory, int x);
uint8_t RKtfWayA(TheoryPassword& theory, int x);
uint8_t KtfWayB(TheoryPassword& theory, int x);
uint8_t RKtfWayB(TheoryPassword& theory, int x);
int KtfWaySel(TheoryPassword& theory); // normalises, does not advance
uint8_t KtfWayCom(TheoryPassword& theory, int x);
uint8_t RKtfWayCom(TheoryPassword& theory, int x);

} // namespace ktf
