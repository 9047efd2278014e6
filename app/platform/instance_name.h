// Where the running application listens for later launches of the same user.
#pragma once

#include <QString>

namespace keytwine {

// The local socket name of the instance that uses this user's settings: one per data folder, in a place
// only the user can reach. Empty when there is no such place (the application then runs on its own); when
// that is because the place is another user's or open to others, unusableFolder receives it, so that the
// user can be told.
QString InstanceSocketName(QString* unusableFolder = nullptr);

} // namespace keytwine
