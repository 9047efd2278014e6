#include "ui/font_faces.h"

#include <QFont>
#include <QString>

namespace keytwine {
namespace {

struct FaceSubstitute {
    const char* face; // as the text table or a form names it (UTF-8)
    const char* substitute;
};

// The substitutes are chosen for their advance widths: the Latin faces by the width of the captions they
// carry, the Japanese ones being metric-compatible. The texts keep the original names.
// clang-format off
constexpr FaceSubstitute kSubstitutes[] = {
    {"MS Sans Sherif", "Liberation Sans Narrow"},  // texts 334 and 337 in English
    {"MS Sans Serif", "Liberation Sans Narrow"},   // the preview cells and the authentication dialog
    {"ＭＳ Ｐ明朝", "IPAPMincho"},                   // texts 334 and 337 in Japanese
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"Garamond", "Liberation Serif"},             // the bold italic title and credits, in both languages
};
// clang-format on

} // namespace

void InstallFaceSubstitutes()
{
    for (const FaceSubstitute& entry : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf8(entry.face), QString::fromUtf8(entry.substitute));
}

} // namespace keytwine
