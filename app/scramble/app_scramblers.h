// The application's copies of the name and text scramblers: the engine's algorithm templates run over the
// application's own character codes (a character's code, 0..255 for the single-byte characters the keys
// and settings use). Characters outside the alphanumeric ring pass the shifts unchanged.
#pragma once

#include "scramble.h"

#include <QString>

namespace keytwine {

// Xfar1 / RXfar1: additive text scramble over every character.
QString AppXfar1(const QString& text);
QString AppRXfar1(const QString& text);

// XfarW / RXfarW: alphanumeric shift keyed by the theory password (unchanged with an empty password).
QString AppXfarW(const QString& text, const QString& theoryPassword);
QString AppRXfarW(const QString& text, const QString& theoryPassword);

// Xfar2 / RXfar2 with the application's own step; Xfar2ini() restarts it.
class AppNameScrambler {
public:
    void Xfar2ini() { step_.step = 0; }
    QChar Xfar2(QChar c) { return QChar(static_cast<char16_t>(ktf::Xfar2(step_, c.unicode()))); }
    QChar RXfar2(QChar c) { return QChar(static_cast<char16_t>(ktf::RXfar2(step_, c.unicode()))); }

private:
    ktf::NameScrambleStep step_;
};

} // namespace keytwine
