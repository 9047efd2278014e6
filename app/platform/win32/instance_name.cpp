#include "platform/instance_name.h"

#include "platform/program_folder.h"

#include <QCryptographicHash>

namespace keytwine {

QString InstanceSocketName(QString*)
{
    // A pipe name per user and settings folder; the server admits only its own user.
    const QString owner = qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\') + qEnvironmentVariable("USERNAME");
    const QByteArray tag =
        QCryptographicHash::hash((owner + QLatin1Char('|') + DataFolder()).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QStringLiteral("keytwine-") + QString::fromLatin1(tag);
}

} // namespace keytwine
