// Fuzzes the application's readers of what it stores between runs: the per-user store, the settings
// record, "KTF.CFG" and "PASS.DI", each fed arbitrary contents, and checks that what the application
// writes it reads back unchanged wherever the format can hold it.
//
// Input: one byte choosing the reader, then the contents. The per-user folder is a fresh temporary folder
// (in memory where /dev/shm exists), set up once and removed when the fuzzer exits.
#include "keyforms/key_records.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "settings/folder_memory.h"
#include "settings/settings_record.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace keytwine;

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(bytes) == bytes.size());
}

bool PrintableAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

void UserStore(const QByteArray& bytes)
{
    // Whatever the store file holds, reading it gives some value or none.
    WriteRaw(DataFilePath(QStringLiteral("user-store")), bytes);
    QString value;
    if (ReadUserValue(SettingsValuePath(), value))
        ReadSettingsRecord(AppRXfar1(value));
    bool readable = false;
    ReadTheoryRecord(&readable);

    // A value written is read back whole, newlines, backslashes and equals signs included.
    const QString written = QString::fromUtf8(bytes);
    QString error;
    Check(WriteUserValue(SettingsValuePath(), written, &error));
    QString read;
    Check(ReadUserValue(SettingsValuePath(), read) && read == written);
    Check(DeleteUserValue(SettingsValuePath(), &error));
}

void SettingsRecord(const QByteArray& bytes)
{
    ReadSettingsRecord(QString::fromUtf8(bytes));
    ReadSettingsRecord(AppRXfar1(QString::fromUtf8(bytes)));
    if (bytes.size() < 4)
        return;
    // A record built from values gives those values back.
    SettingsValues values;
    values.EraseFlag = static_cast<qint16>(bytes[0] & 1);
    values.keepPasswords = (bytes[0] & 2) != 0;
    values.LockFlag = static_cast<qint16>((bytes[0] >> 2) & 1);
    values.selfExtracting = (bytes[0] & 8) != 0;
    const QString levels[] = {QStringLiteral(".KTF"), QStringLiteral(".KT2"), QStringLiteral(".KT3")};
    values.LevelExt = levels[static_cast<uint8_t>(bytes[1]) % 3];
    const unsigned code = static_cast<uint8_t>(bytes[2]) | (static_cast<unsigned>(static_cast<uint8_t>(bytes[3])) << 8);
    values.AuthCode = QString::number(code % 10000).rightJustified(4, QLatin1Char('0'));
    const SettingsRecordFields fields = ReadSettingsRecord(AppRXfar1(AppXfar1(BuildSettingsRecord(values))));
    Check(fields.EraseFlag == values.EraseFlag && fields.LockFlag == values.LockFlag);
    Check(fields.AuthCode == values.AuthCode && fields.LevelExt == values.LevelExt);
    Check(fields.keepPasswords == values.keepPasswords && fields.selfExtracting == values.selfExtracting);
}

void FolderMemoryFile(const QByteArray& bytes)
{
    const QString path = FolderMemoryPath();
    WriteRaw(path, bytes);
    ReadFolderMemory(path);

    // Drive and folder written are read back, unless a line break inside one splits its line.
    const qsizetype half = bytes.size() / 2;
    const QString drive = QString::fromUtf8(bytes.left(half));
    const QString folder = QString::fromUtf8(bytes.mid(half));
    QString error;
    Check(WriteFolderMemory(path, drive, folder, &error));
    const FolderMemory memory = ReadFolderMemory(path);
    const auto breaks = [](const QString& text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    };
    if (!breaks(drive) && !breaks(folder)) {
        Check(memory.drive.value_or(QString()) == drive);
        Check(memory.folder.value_or(QString()) == folder);
    }
}

void KeywordFile(const QByteArray& bytes)
{
    const qsizetype split = bytes.isEmpty() ? 0 : static_cast<uint8_t>(bytes[0]) % 17;
    const QString theory = QString::fromUtf8(bytes.mid(1, split));
    const QByteArray contents = bytes.mid(1 + split);
    WriteRaw(KeywordFilePath(), contents);
    ReadKeywordFile(theory);

    // A keyword and a theory password of printable characters survive the file and the theory record.
    const QString keyword = QString::fromUtf8(contents.left(22));
    if (theory.isEmpty() || !PrintableAscii(theory) || !PrintableAscii(keyword))
        return;
    QString error;
    Check(WriteKeywordFile(keyword, theory, &error));
    Check(ReadKeywordFile(theory) == keyword);
    Check(TheoryPasswordOfRecord(TheoryRecordText(theory)) == theory);
}

std::string& UserFolder()
{
    static std::string folder;
    return folder;
}

void RemoveUserFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(UserFolder(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string& home = UserFolder();
    home = base + "/ktf-app-fuzz-XXXXXX";
    Check(mkdtemp(home.data()) != nullptr);
    std::atexit(RemoveUserFolder);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    QString error;
    Check(EnsureDataFolder(&error));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 4) {
    case 0:
        UserStore(bytes);
        break;
    case 1:
        SettingsRecord(bytes);
        break;
    case 2:
        FolderMemoryFile(bytes);
        break;
    default:
        KeywordFile(bytes);
        break;
    }
    return 0;
}
