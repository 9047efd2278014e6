#include "resource_script.h"

#include "dialog_layouts.h"
#include "key_boxes.h"
#include "resource_ids.h"
#include "texts.h"

namespace ktf::unseal::win32 {
namespace {

constexpr char kHeader[] = R"(// Resources of the Windows self-extracting decryptor. UTF-8; the texts are Japanese.
// Generated from unseal/core/resource_ids.h, dialog_layouts.h and texts.h: do not edit. After changing
// those tables run: cmake --build build --target unseal_resource_script
#pragma code_page(65001)
#include <windows.h>

LANGUAGE LANG_JAPANESE, SUBLANG_DEFAULT
)";

constexpr char kKeyDialogStyle[] = "DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU";
// The progress dialog has no way out but the end of the pass, the completion dialog only its OK button: no
// close box.
constexpr char kStatusDialogStyle[] = "DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION";
// One-character key boxes: single-line, bordered, tab stop, centred, horizontal auto-scroll.
constexpr char kKeyBoxStyle[] = "ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP";
constexpr char kPathFieldStyle[] = "ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP";
constexpr char kHidden[] = "NOT WS_VISIBLE";
constexpr int kNoId = -1;

// The script is built by appending pieces in turn, each to the one string.
class Script {
public:
    Script& operator<<(const char* text)
    {
        text_ += text;
        return *this;
    }
    Script& operator<<(int number)
    {
        text_ += std::to_string(number);
        return *this;
    }
    Script& operator<<(const DialogRect& r)
    {
        return *this << r.x << ", " << r.y << ", " << r.width << ", " << r.height;
    }
    // A quoted string of the script: quotes inside are doubled.
    Script& Quoted(const char* text)
    {
        text_ += '"';
        for (const char* c = text; *c != '\0'; ++c)
            text_ += *c == '"' ? "\"\"" : std::string(1, *c);
        text_ += '"';
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// One control statement: KIND ["text",] id, x, y, width, height[, style].
void Control(Script& out, const char* kind, const char* text, int id, const DialogRect& r, const char* style = nullptr)
{
    out << "    " << kind << " ";
    if (text != nullptr)
        out.Quoted(text) << ", ";
    out << id << ", " << r;
    if (style != nullptr)
        out << ", " << style;
    out << "\n";
}

void Icon(Script& out, const DialogRect& r)
{
    out << "    ICON " << kIconLarge << ", " << kNoId << ", " << r << "\n";
}

void DialogHead(Script& out, const DialogRect& size, const char* style, const char* caption, int fontPoints,
                const char* font)
{
    out << " DIALOGEX " << size << "\nSTYLE " << style << "\nCAPTION ";
    out.Quoted(caption) << "\nFONT " << fontPoints << ", ";
    out.Quoted(font) << "\nBEGIN\n";
}

void KeyDialog(Script& out, KeyDialogKind kind)
{
    const KeyDialogLayout& layout = LayoutOf(kind);
    const bool theory = kind == KeyDialogKind::Theory;
    out << "\n" << layout.templateName;
    DialogHead(out, layout.dialog, kKeyDialogStyle, theory ? kTheoryCaption : kKeywordCaption, kDialogFontPoints,
               kDialogFont);
    Icon(out, layout.icon);
    Control(out, "LTEXT", theory ? kTheoryPrompt : kKeywordPrompt, kNoId, layout.prompt);
    for (int box = 1; box <= layout.boxCount; ++box)
        Control(out, "EDITTEXT", nullptr, kFirstBoxId + box - 1, {kBoxLefts[box - 1], kBoxTop, kBoxWidth, kBoxHeight},
                kKeyBoxStyle);
    Control(out, "LTEXT", kAuthor, kNoId, layout.author);
    Control(out, "DEFPUSHBUTTON", kOk, kIdOk, layout.ok);
    Control(out, "PUSHBUTTON", kCancel, kIdCancel, layout.cancel);
    out << "END\n";
}

void ProgressDialog(Script& out)
{
    const ProgressDialogLayout& layout = kProgressDialogLayout;
    out << "\n" << kProgressDialogId;
    DialogHead(out, layout.dialog, kStatusDialogStyle, kProgressCaption, kDialogFontPoints, kDialogFont);
    Icon(out, layout.icon);
    Control(out, "LTEXT", kProgressLine1, kNoId, layout.line1);
    Control(out, "LTEXT", kProgressLine2, kNoId, layout.line2);
    Control(out, "LTEXT", kAuthor, kNoId, layout.author);
    Control(out, "RTEXT", "0", kIdPercentText, layout.percent, kHidden);
    Control(out, "LTEXT", kPercentSign, kNoId, layout.percentSign, kHidden);
    out << "END\n";
}

void CompletionDialog(Script& out)
{
    const CompletionDialogLayout& layout = kCompletionDialogLayout;
    out << "\n" << kCompletionDialogId;
    DialogHead(out, layout.dialog, kStatusDialogStyle, kCompletionCaption, kCompletionFontPoints, kCompletionFont);
    Icon(out, layout.icon);
    Control(out, "LTEXT", kCompletionLine1, kNoId, layout.line1);
    Control(out, "EDITTEXT", nullptr, kIdCompletionPath, layout.path, kPathFieldStyle);
    Control(out, "LTEXT", kCompletionLine2, kNoId, layout.line2);
    Control(out, "DEFPUSHBUTTON", kOk, kIdOk, layout.ok);
    Control(out, "LTEXT", kAuthor, kNoId, layout.author);
    out << "END\n";
}

void MainResources(Script& out)
{
    out << "\n" << kIconLarge << " ICON \"ktfunseal.ico\"\n" << kIconSmall << " ICON \"ktfunseal_small.ico\"\n";
    out << "\nSTRINGTABLE\nBEGIN\n    " << kClassNameString << " ";
    out.Quoted(kWindowClassName) << "\nEND\n";
    out << "\n" << kMainMenu << " MENU\nBEGIN\n    POPUP ";
    out.Quoted(kMenuFile) << "\n    BEGIN\n        MENUITEM ";
    out.Quoted(kMenuExit) << ", " << kCommandExit << "\n    END\n    POPUP ";
    out.Quoted(kMenuHelp) << "\n    BEGIN\n        MENUITEM ";
    out.Quoted(kMenuAbout) << ", " << kCommandAbout << "\n    END\nEND\n";
    out << "\n" << kAccelerators << " ACCELERATORS\nBEGIN\n";
    for (const char* key = kAboutAcceleratorKeys; *key != '\0'; ++key) {
        const char keyText[2] = {*key, '\0'};
        out << "    ";
        out.Quoted(keyText) << ", " << kCommandAbout << ", ASCII, ALT\n";
    }
    out << "END\n";
}

} // namespace

std::string ResourceScript()
{
    Script out;
    out << kHeader;
    MainResources(out);
    KeyDialog(out, KeyDialogKind::Theory);
    KeyDialog(out, KeyDialogKind::Keyword);
    ProgressDialog(out);
    CompletionDialog(out);
    return out.Text();
}

} // namespace ktf::unseal::win32
