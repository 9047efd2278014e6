#include "commands/self_extracting_pass.h"

#include "commands/off_thread.h"
#include "engine/engine_library.h"
#include "files/file_ops.h"
#include "keys.h"
#include "unseal_pass.h"

#include <QFileInfo>

#include <atomic>

namespace keytwine {
namespace {

using ktf::unseal::PassOutcome;

PassResult ResultOf(const ktf::unseal::PassReport& report)
{
    switch (report.outcome) {
    case PassOutcome::Restored:
        return PassResult::Restored;
    case PassOutcome::OwnFileUnreadable:
        return PassResult::Unreadable;
    case PassOutcome::ReadFailed:
        return PassResult::CutShort;
    case PassOutcome::NoUsableName:
        return PassResult::NoUsableName;
    case PassOutcome::OutputExists:
        return PassResult::NameTaken;
    // The levels read here cannot tell wrong keys or damage; a sealed receiver's outcomes only.
    case PassOutcome::WrongKeys:
    case PassOutcome::Damaged:
    case PassOutcome::WriteFailed:
    case PassOutcome::Cancelled:
        break;
    }
    return report.nameTaken ? PassResult::NameTaken : PassResult::WriteFailed;
}

// The pass reports its percent on its own thread; the window reads the last one on its thread.
bool StorePercent(int percent, void* context)
{
    static_cast<std::atomic<int>*>(context)->store(percent);
    return true;
}

} // namespace

QString SelfExtractingRestoredName(const QString& path)
{
    const QByteArray own = ToEngineText(path);
    const ktf::unseal::SfxDescription file =
        ktf::unseal::DescribeSelfExtracting(ktf::PlatformFileOps(), own.constData());
    if (file.problem != PassOutcome::Restored)
        return {};
    return QFileInfo(FromEngineText(file.restoredPath)).fileName();
}

PassRun RunSelfExtractingPass(const QString& path, const QString& theoryPassword, const QString& keyword,
                              const std::function<void(int percent)>& percent)
{
    ktf::KeyText theory;
    ktf::KeyText word;
    theory.Assign(ToEngineText(theoryPassword).constData());
    word.Assign(ToEngineText(keyword).constData());
    const QByteArray own = ToEngineText(path);
    ktf::unseal::PassCommit commit;
    // The name comes from whoever made the file: it never takes the place of a file the user has.
    commit.replace = false;
    std::atomic<int> done{0};
    ktf::unseal::PassReport report;
    RunOffThread(
        [&] {
            report = ktf::unseal::RunUnsealPass(ktf::PlatformFileOps(), own.constData(), theory, word, StorePercent,
                                                &done, commit);
            return 0;
        },
        [&] { percent(done.load()); });
    return {ResultOf(report), FromEngineText(report.restoredPath)};
}

} // namespace keytwine
