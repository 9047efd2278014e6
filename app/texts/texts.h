// The numbered texts of the user interface, in English and in Japanese. Every caption, message, title,
// tool tip, manual file name and font choice is looked up by its number in the current language.
#pragma once

#include <QString>

class QLocale;

namespace keytwine {

enum class Language { English, Japanese };

// Japanese for a Japanese interface language, English for every other.
Language LanguageForLocale(const QLocale& locale);

// The language in use: chosen from the system's interface languages until SetLanguage is called.
Language CurrentLanguage();
void SetLanguage(Language language);

// Text number in the current language; empty for a number the table does not hold.
QString LoadText(int number);
QString LoadText(int number, Language language);

// One entry of a language's table.
struct NumberedText {
    int number;
    const char* utf8;
};

// The tables, sorted by number.
const NumberedText* EnglishTexts(int& count);
const NumberedText* JapaneseTexts(int& count);

} // namespace keytwine
