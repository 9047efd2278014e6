#include "keyforms/key_rules.h"

#include "key_form_rules.h"

namespace keytwine {
namespace {

// Punctuation of the Japanese keyboard layout: which modifiers a row needs.
enum class Needs { Any, None, ShiftOnly };

struct Punctuation {
    int key;
    Needs needs;
    char character;
};

// clang-format off
constexpr Punctuation kPunctuation[] = {
    {111, Needs::Any, '/'},       {191, Needs::None, '/'},      {191, Needs::ShiftOnly, '?'},
    {192, Needs::None, '@'},      {188, Needs::ShiftOnly, '<'}, {190, Needs::ShiftOnly, '>'},
    {107, Needs::Any, '+'},       {187, Needs::ShiftOnly, '+'}, {109, Needs::Any, '-'},
    {189, Needs::None, '-'},      {189, Needs::ShiftOnly, '='}, {51, Needs::ShiftOnly, '#'},
    {52, Needs::ShiftOnly, '$'},  {53, Needs::ShiftOnly, '%'},  {54, Needs::ShiftOnly, '&'},
    {226, Needs::None, '\\'},     {226, Needs::ShiftOnly, '_'}, {106, Needs::Any, '*'},
    {186, Needs::ShiftOnly, '*'}, {190, Needs::None, '.'},      {110, Needs::Any, '.'},
};
// clang-format on

bool Applies(Needs needs, KeyModifiers modifiers)
{
    switch (needs) {
    case Needs::Any:
        return true;
    case Needs::None:
        return modifiers.None();
    case Needs::ShiftOnly:
        return modifiers.ShiftOnly();
    }
    return false;
}

} // namespace

QChar KeyDownCharacter(int virtualKey, KeyModifiers modifiers)
{
    // The character whose code (in the single-byte code page) is the key code.
    const QChar raw(static_cast<char16_t>(virtualKey & 0xFF));
    QChar ch = modifiers.Any() ? raw.toUpper() : raw.toLower();
    for (const Punctuation& row : kPunctuation) {
        if (row.key == virtualKey && Applies(row.needs, modifiers))
            ch = QLatin1Char(row.character);
    }
    return ch;
}

bool IsAcceptedKeyCharacter(QChar c)
{
    // Letters count in either case, as the forms type them.
    const QChar upper = c.toUpper();
    return upper.unicode() < 0x80 && ktf::IsKeyCharacter(static_cast<unsigned char>(upper.unicode()));
}

} // namespace keytwine
