/*
 * Builds the message shown when the engine ends a job with a failure code. Sealed-job failures map
 * to numbered texts naming either the source or the output. The three general failures carry
 * inline English and Japanese wordings that name the source, output or stub. An output path taken
 * by a non-file, such as a folder, gets its own numbered text instead.
 */
#include "commands/job_failure.h"

#include "texts/texts.h"

#include <ktfengine.h>

#include <QFileInfo>

namespace keytwine {

namespace {

// One failure code with a wording per language; "%1" in each is replaced by the file the failure
// concerns.
struct FailureText {
    int result;
    const char* english;
    const char* japanese;
};

// clang-format off
constexpr FailureText kFailureTexts[] = {
    {KTF_JOB_SOURCE_UNREADABLE,
     "The source file cannot be read:\n%1\n\nNothing was written.",
     "元のファイルを読み込めません：\n%1\n\n何も書き込まれていません。"},
    {KTF_JOB_OUTPUT_UNWRITABLE,
     "The output file cannot be written:\n%1\n\nThe folder may be write-protected or the disk full. "
     "No output was left behind and the source file is kept.",
     "出力ファイルを書き込めません：\n%1\n\nフォルダが書き込み禁止か、ディスクがいっぱいです。"
     "書きかけのファイルは残っていません。元のファイルもそのままです。"},
    {KTF_JOB_STUB_MISSING,
     "The self-decrypting program is missing:\n%1\n\nReinstall Keytwine. No output was left behind.",
     "自己解凍プログラムが見つかりません：\n%1\n\nKeytwine をインストールし直してください。"
     "書きかけのファイルは残っていません。"},
};
// clang-format on

// The sealed jobs' own failures: the numbered text and whether it names the output rather than the source.
struct SealedFailure {
    int result;
    int text;
    bool namesOutput;
};

// clang-format off
constexpr SealedFailure kSealedFailures[] = {
    {KTF_JOB_NOT_SEALED,    410, false},
    {KTF_JOB_WRONG_KEYS,    408, false},
    {KTF_JOB_DAMAGED,       409, false},
    {KTF_JOB_OUTPUT_EXISTS, 411, true},
};
// clang-format on

const SealedFailure* SealedFailureOf(int result)
{
    // Linear scan of the four entries; the returned pointer is into the static table. Any other
    // code, including 1 and -1, gives nullptr.
    for (const SealedFailure& failure : kSealedFailures) {
        if (failure.result == result)
            return &failure;
    }
    return nullptr;
}

} // namespace

bool IsJobFailure(int result)
{
    // Exactly the codes of the two tables count as failures, so a new failure code must be added
    // both here and to a table.
    return result == KTF_JOB_SOURCE_UNREADABLE || result == KTF_JOB_OUTPUT_UNWRITABLE ||
           result == KTF_JOB_STUB_MISSING || SealedFailureOf(result) != nullptr;
}

QString JobFailureMessage(int result, const JobFiles& files)
{
    // A folder (or a pipe, a device) of the output's name is a cause the user can see and remove.
    if (const SealedFailure* sealed = SealedFailureOf(result))
        return LoadText(sealed->text).arg(sealed->namesOutput ? files.output : files.source);
    // Reached only for results that are not sealed failures.
    const QFileInfo output(files.output);
    // QFileInfo follows links for exists and isFile, so a link is excluded first; a link to a
    // folder gets the general wording instead of text 376.
    if (result == KTF_JOB_OUTPUT_UNWRITABLE && !output.isSymLink() && output.exists() && !output.isFile())
        return LoadText(376).arg(files.output);
    for (const FailureText& text : kFailureTexts) {
        if (text.result != result)
            continue;
        // The file depends on the code; for example KTF_JOB_STUB_MISSING names files.stub.
        const QString file = result == KTF_JOB_SOURCE_UNREADABLE   ? files.source
                             : result == KTF_JOB_OUTPUT_UNWRITABLE ? files.output
                                                                   : files.stub;
        // Every language other than Japanese gets the English wording.
        const char* wording = CurrentLanguage() == Language::Japanese ? text.japanese : text.english;
        return QString::fromUtf8(wording).arg(file);
    }
    // Results in neither table, such as 1 or -1, give an empty string.
    return {};
}

} // namespace keytwine
