/*
 * Holds the terminal front end's messages and help texts as two fixed tables, one English and one
 * Japanese, and picks between them. ReceiverLanguage looks at the three locale values in turn, and
 * the first one that is set and non-empty decides. TextsFor then returns the matching table, which
 * lives for the whole program. The Japanese table takes its error lines from the shared text
 * constants, so the terminal shows the same wording as the message boxes.
 */
#include "terminal_texts.h"

#include "texts.h"

#include <initializer_list>

namespace ktf::unseal {
namespace {

// Callers pass only non-empty strings. The second byte is read only when the first is 'j', so a
// one-byte value "j" stops at its terminator. The test is case-sensitive: "JA" does not match.
bool StartsWithJa(const char* value)
{
    return value[0] == 'j' && value[1] == 'a';
}

// clang-format off
constexpr TerminalTexts kEnglish{
    "KTF Extracter 3.03: self-decrypting file",
    "Type the theory password used for encryption (up to 16 characters, not shown): ",
    "Type the encryption keyword used for encryption (up to 22 characters, not shown): ",
    "The theory password has at most 16 characters. Type it again.",
    "The encryption keyword has at most 22 characters. Type it again.",
    "Control characters cannot be part of a key. Type it again.",
    "Decrypting the file as the keys say... ",
    "The original file was restored from the encrypted data:\n  ",
    "",
    "Cancelled: no file was written.",
    "The original file name could not be read.",
    "A file read error occurred.",
    "A file write error occurred.",
    "Wrong keys, or the file is damaged. Type the keys again.",
    "The file is damaged: no file was written.",
    "A file of that name is already there and was kept: no file was written.",
    "Press Enter to close this window.",
    "There is no way to ask for the keys here: run this file from a terminal.",
    "No terminal window could be opened: run this file from a terminal.",
    "",
    ": a self-extracting file made with Keytwine.",
    "  Level:          ",
    "  Restores:       ",
    "  Encrypted data: ",
    " bytes",
    "  This file holds no readable encrypted data.",
    "low (.KTF)",
    "middle (.KT2)",
    "high (.KT3)",
    "sealed (.KT4)",
    "unknown: the file's name must end in .KTF.exe, .KT2.exe or .KT3.exe as it was made",
    "\nRun it, for example from a terminal in its folder:\n  ",
    "\nIt asks for the theory password and the encryption keyword that the file was encrypted with and\n"
    "writes the original file into the folder of this file, replacing a file of that name, with the\n"
    "original's times. A wrong key is not detected: the file is then restored with meaningless content.\n"
    "With a graphical display and Qt 6 installed the keys are typed into dialogs; otherwise they are asked\n"
    "on the terminal without being shown, and a desktop without Qt 6 opens a terminal window for them.\n"
    "To use the terminal on a desktop, start it with DISPLAY and WAYLAND_DISPLAY unset:\n  ",
    "Ctrl-C cancels and writes nothing. Exit status: 0 restored, 1 failed, 2 no way to ask for the keys,\n"
    "130 cancelled.\n",
};

// The field order must follow TerminalTexts exactly, because the aggregate is filled by position.
// Unlike in English, restoredEnd is not empty here, because the Japanese sentence closes after the
// path.
constexpr TerminalTexts kJapanese{
    "KTF Extracter 3.03：自己解凍ファイル",
    "暗号化に使用した、「暗号化方式キーワード」を入力してください（16文字まで、表示されません）：",
    "暗号化に使用した、「暗号化パスワード」を入力してください（22文字まで、表示されません）：",
    "暗号化方式キーワードは16文字までです。もう一度入力してください。",
    "暗号化パスワードは22文字までです。もう一度入力してください。",
    "制御文字はキーに使えません。もう一度入力してください。",
    "入力パスワードに従って、ファイルを復号中です。 ",
    "暗号データから、オリジナル・ファイル\n  ",
    "\nに戻しました。",
    "中止しました。ファイルは書き込まれていません。",
    kNameReadError,
    kReadError,
    kWriteError,
    kWrongKeysError,
    kDamagedError,
    kOutputExistsError,
    "Enterキーを押すとこのウィンドウを閉じます。",
    "ここではキーを入力できません。端末から実行してください。",
    "端末ウィンドウを開けませんでした。端末から実行してください。",
    "",
    "：Keytwineで作成された自己解凍ファイルです。",
    "  暗号レベル：     ",
    "  復号先：         ",
    "  暗号データ：     ",
    " バイト",
    "  このファイルには読み込める暗号データがありません。",
    "低 (.KTF)",
    "中 (.KT2)",
    "高 (.KT3)",
    "認証付き (.KT4)",
    "不明：ファイル名は作成時のとおり .KTF.exe、.KT2.exe、.KT3.exe のいずれかで終わる必要があります",
    "\n実行方法（例：ファイルのあるフォルダの端末で）：\n  ",
    "\n暗号化に使用した暗号化方式キーワードと暗号化パスワードを入力すると、このファイルのフォルダに\n"
    "オリジナル・ファイルを元の日時で書き込みます（同じ名前のファイルは置き換えられます）。間違ったキーは\n"
    "検出されず、意味のない内容のファイルが書き込まれます。\n"
    "グラフィカルな画面とQt 6があればダイアログで、なければ端末で（表示せずに）キーを入力します。Qt 6の\n"
    "ないデスクトップでは端末ウィンドウを開きます。デスクトップで端末を使うには DISPLAY と WAYLAND_DISPLAY\n"
    "を外して実行します：\n  ",
    "Ctrl-Cで中止し、何も書き込みません。終了コード：0 復号完了、1 失敗、2 キーを入力する手段がない、130 中止。\n",
};
// clang-format on

} // namespace

Language ReceiverLanguage(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The order gives LC_ALL precedence over LC_MESSAGES, and LC_MESSAGES over LANG. Example: with
    // lcAll null, lcMessages "C" and lang "ja_JP.UTF-8", the result is English, because "C" is the
    // first non-empty value and it stops the search.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0')
            return StartsWithJa(value) ? Language::Japanese : Language::English;
    }
    // All three are unset or empty: English.
    return Language::English;
}

const TerminalTexts& TextsFor(Language language)
{
    // Any value other than Japanese, including an out-of-range enum value, gets the English table.
    return language == Language::Japanese ? kJapanese : kEnglish;
}

} // namespace ktf::unseal
