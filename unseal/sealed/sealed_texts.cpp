/*
 * Builds the sealed receiver's terminal texts. It takes the decryptor's texts for a language and
 * replaces the title, the progress line and the help parts that differ for a sealed file. Both
 * sets are built once, on the first call, in function-local statics, and callers get references
 * that stay valid for the rest of the program.
 */
#include "sealed_texts.h"

namespace ktf::unseal {
namespace {

TerminalTexts English()
{
    // Starts from the decryptor's English texts, so every field not set below keeps the
    // decryptor's wording.
    TerminalTexts texts = TextsFor(Language::English);
    texts.title = "Keytwine: sealed self-decrypting file";
    texts.progress = "Checking the keys and decrypting the file... ";
    texts.helpIntroEnd = ": a sealed self-extracting file made with Keytwine.";
    texts.helpRestores = "  Restores into:  ";
    texts.helpSize = "  Sealed data:    ";
    texts.helpNotReadable = "  This file holds no sealed data: it is damaged or cut short.";
    // Ends with a line break and two spaces, because WriteHelp writes the env command right after
    // this text.
    texts.helpUsage =
        "\nIt asks for the theory password and the encryption keyword that the file was sealed with, checks\n"
        "them and writes the original file, under the name sealed inside, into the folder of this file with\n"
        "the original's times. A file of that name is never replaced. Wrong keys are asked again; a damaged\n"
        "file is found before anything is kept, and nothing is written then.\n"
        "With a graphical display and Qt 6 installed the keys are typed into dialogs; otherwise they are asked\n"
        "on the terminal without being shown, and a desktop without Qt 6 opens a terminal window for them.\n"
        "To use the terminal on a desktop, start it with DISPLAY and WAYLAND_DISPLAY unset:\n  ";
    return texts;
}

TerminalTexts Japanese()
{
    TerminalTexts texts = TextsFor(Language::Japanese);
    texts.title = "Keytwine：認証付き自己解凍ファイル";
    texts.progress = "キーを確認して、ファイルを復号中です。 ";
    texts.helpIntroEnd = "：Keytwineで作成された認証付き自己解凍ファイルです。";
    texts.helpRestores = "  復号先フォルダ： ";
    texts.helpSize = "  暗号データ：     ";
    texts.helpNotReadable = "  このファイルには暗号データがありません。壊れているか、途中で切れています。";
    // Has the same layout as the English usage text and ends in the same indent, which the env
    // command follows.
    texts.helpUsage =
        "\n暗号化に使用した暗号化方式キーワードと暗号化パスワードを入力すると、キーを確認し、このファイルの\n"
        "フォルダにオリジナル・ファイルを暗号データ内の名前と元の日時で書き込みます。同じ名前のファイルは\n"
        "置き換えません。キーが違うときはもう一度入力します。壊れたファイルは何かを残す前に検出され、\n"
        "そのときは何も書き込みません。\n"
        "グラフィカルな画面とQt 6があればダイアログで、なければ端末で（表示せずに）キーを入力します。Qt 6の\n"
        "ないデスクトップでは端末ウィンドウを開きます。デスクトップで端末を使うには DISPLAY と WAYLAND_DISPLAY\n"
        "を外して実行します：\n  ";
    return texts;
}

} // namespace

const TerminalTexts& SealedTextsFor(Language language)
{
    static const TerminalTexts english = English();
    static const TerminalTexts japanese = Japanese();
    // Any language other than Japanese gets the English texts.
    return language == Language::Japanese ? japanese : english;
}

} // namespace ktf::unseal
