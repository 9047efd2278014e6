/*
 * Builds the path of the decryptor stub for a receiver's system. The stub sits in the program
 * folder, or in that system's build-time subfolder when one is set. The file name chosen depends
 * on whether the file is sealed.
 */
#include "ktf_config.h"
#include "ktfengine.h"
#include "platform/program_folder.h"

namespace keytwine {

QString StubPath(ReceiverSystem receiver, bool sealed)
{
    const QString folder =
        QString::fromLatin1(receiver == ReceiverSystem::Windows ? KTF_STUB_FOLDER_WINDOWS : KTF_STUB_FOLDER_LINUX);
    // An empty folder macro puts the stub straight into the program folder.
    const QString stubFolder = folder.isEmpty() ? ProgramFolder() : JoinFolderAndName(ProgramFolder(), folder);
    return JoinFolderAndName(stubFolder,
                             sealed ? QStringLiteral(KTF_SEALED_STUB_FILE_NAME) : QStringLiteral(KTF_STUB_FILE_NAME));
}

} // namespace keytwine
