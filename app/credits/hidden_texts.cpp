#include "credits/hidden_texts.h"

#include "scramble/app_scramblers.h"

namespace keytwine {

namespace {

// Stored forms; Xfar1 of each gives the text shown.
constexpr char kStoredViewMessage[] = "M`,l8'wXmmAum";
constexpr char kStoredCreditLine[] = "+xT4a8$gJ/KQkU(l7";

QString Unscrambled(const char* stored)
{
    return AppXfar1(QString::fromLatin1(stored));
}

} // namespace

QString HiddenViewMessage()
{
    return Unscrambled(kStoredViewMessage);
}

QString HiddenCreditLine()
{
    return Unscrambled(kStoredCreditLine);
}

} // namespace keytwine
