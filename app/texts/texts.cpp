/*
 * Looks up interface texts by number. The language comes from the system locale on first use,
 * unless SetLanguage has set it. Each lookup binary-searches the table for that language.
 */
#include "texts/texts.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace keytwine {
namespace {

std::optional<Language>& ChosenLanguage()
{
    static std::optional<Language> language;
    return language;
}

} // namespace

Language LanguageForLocale(const QLocale& locale)
{
    const QStringList languages = locale.uiLanguages();
    const QString first = languages.isEmpty() ? locale.name() : languages.first();
    // The match is case-insensitive: "ja-JP" gives Japanese and "en-US" gives English. An empty
    // language list falls back to locale.name().
    return first.startsWith(QStringLiteral("ja"), Qt::CaseInsensitive) ? Language::Japanese : Language::English;
}

Language CurrentLanguage()
{
    // The choice is cached, so later changes to the system locale are not picked up.
    if (!ChosenLanguage())
        ChosenLanguage() = LanguageForLocale(QLocale::system());
    return *ChosenLanguage();
}

void SetLanguage(Language language)
{
    ChosenLanguage() = language;
}

QString LoadText(int number)
{
    return LoadText(number, CurrentLanguage());
}

QString LoadText(int number, Language language)
{
    int count = 0;
    const NumberedText* table = language == Language::Japanese ? JapaneseTexts(count) : EnglishTexts(count);
    const NumberedText* end = table + count;
    // lower_bound relies on the table being sorted by ascending number. A number that is absent,
    // or lies past the last entry, returns an empty QString.
    const NumberedText* found =
        std::lower_bound(table, end, number, [](const NumberedText& entry, int n) { return entry.number < n; });
    if (found == end || found->number != number)
        return {};
    return QString::fromUtf8(found->utf8);
}

} // namespace keytwine
