/*
 * Adapts the engine's scramble templates to QString. Each function scrambles a copy of its text
 * and returns it. The templates rewrite the copy's UTF-16 code units in place.
 */
#include "scramble/app_scramblers.h"

namespace keytwine {
namespace {

// QChar is one UTF-16 code unit; the templates work on the code units themselves.
char16_t* CodesOf(QString& text)
{
    // data() detaches the string from any shared buffer, so writing through the pointer never
    // changes the caller's original string.
    return reinterpret_cast<char16_t*>(text.data());
}

// The lambda yields key code units by an index j below key.size(). XfarW passes direction -1 and
// RXfarW passes +1.
QString KeyedShift(const QString& text, const QString& key, int direction)
{
    QString out = text;
    ktf::KeyedShift(
        CodesOf(out), static_cast<size_t>(out.size()), static_cast<size_t>(key.size()),
        [&key](size_t j) { return static_cast<int>(key[static_cast<qsizetype>(j)].unicode()); }, direction);
    return out;
}

} // namespace

QString AppXfar1(const QString& text)
{
    QString out = text;
    ktf::AddScramble(CodesOf(out), static_cast<size_t>(out.size()));
    return out;
}

QString AppRXfar1(const QString& text)
{
    QString out = text;
    ktf::AddUnscramble(CodesOf(out), static_cast<size_t>(out.size()));
    return out;
}

QString AppXfarW(const QString& text, const QString& theoryPassword)
{
    return KeyedShift(text, theoryPassword, -1);
}

QString AppRXfarW(const QString& text, const QString& theoryPassword)
{
    return KeyedShift(text, theoryPassword, +1);
}

} // namespace keytwine
