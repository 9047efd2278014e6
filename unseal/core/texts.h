// The decryptor's texts as it shows them, in UTF-8; a front end converts them to its own strings.
#pragma once

namespace ktf::unseal {

inline constexpr char kTitle[] = "KTF Extracter 3.03";                     // main window and message box caption
inline constexpr char kWindowClassName[] = "KTFUNSEAL";                    // string 109
inline constexpr char kVersionText[] = "KTF Extracter 3.03\nVersion 3.03"; // command 104's box

// Menu 109.
inline constexpr char kMenuFile[] = "ﾌｧｲﾙ(&F)";
inline constexpr char kMenuExit[] = "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)";
inline constexpr char kMenuHelp[] = "ﾍﾙﾌﾟ(&H)";
inline constexpr char kMenuAbout[] = "ﾊﾞｰｼﾞｮﾝ情報(&A) ...";

// Message boxes.
inline constexpr char kTimerFailed[] = "タイマー起動失敗！";
inline constexpr char kSubTimerFailed[] = "サブ・タイマー起動失敗！";
inline constexpr char kNameReadError[] = "オリジナルファイル名読込みエラーが発生しました。";
inline constexpr char kReadError[] = "ファイル読込みエラーが発生しました。";
inline constexpr char kWriteError[] = "ファイル書込みエラーが発生しました。";
inline constexpr char kErrorTitle[] = "Error";
// A sealed receiver's: its content is checked, so a wrong key or a changed byte is found before anything is kept.
inline constexpr char kWrongKeysError[] = "キーが違うか、ファイルが壊れています。もう一度キーを入力してください。";
inline constexpr char kDamagedError[] = "ファイルが壊れています。ファイルは書き込まれていません。";
inline constexpr char kOutputExistsError[] = "同じ名前のファイルがあります。ファイルは書き込まれていません。";

// Shared by the dialogs.
inline constexpr char kDialogFont[] = "ＭＳ Ｐゴシック"; // 9 points: key dialogs and the progress dialog
inline constexpr int kDialogFontPoints = 9;
inline constexpr char kCompletionFont[] = "System"; // 8 points
inline constexpr int kCompletionFontPoints = 8;
inline constexpr char kAuthor[] = "by Orlend";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "ｷｬﾝｾﾙ";

// Key dialogs.
inline constexpr char kTheoryCaption[] = "暗号化方式キーワード入力画面";
inline constexpr char kTheoryPrompt[] = "暗号化に使用した、「暗号化方式キーワード」を入力してください。";
inline constexpr char kKeywordCaption[] = "暗号化パスワード入力画面";
inline constexpr char kKeywordPrompt[] = "暗号化に使用した、「暗号化パスワード」を入力してください。";

// Progress dialog 129.
inline constexpr char kProgressCaption[] = "ファイル復号中．．．";
inline constexpr char kProgressLine1[] = "入力パスワードに従って、ファイルを復号中です。";
inline constexpr char kProgressLine2[] = "しばらくお待ちください。";
inline constexpr char kPercentSign[] = "%";

// Completion dialog 103.
inline constexpr char kCompletionCaption[] = "ファイル復号化完了";
inline constexpr char kCompletionLine1[] = "暗号データから、オリジナル・ファイル";
inline constexpr char kCompletionLine2[] = "に戻しました。";

} // namespace ktf::unseal
