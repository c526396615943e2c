// orbcore: calendar, position, horizon, precession and photometric routines
// of the comet programs, as pure functions on numbers.
#pragma once

namespace orbcore {

}  // namespace orbcore
