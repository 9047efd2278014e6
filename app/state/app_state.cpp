/*
 * Returns one process-wide ApplicationState, created on the first call.
 */
#include "state/app_state.h"

namespace keytwine {

ApplicationState& AppState()
{
    static ApplicationState state;
    return state;
}

} // namespace keytwine
