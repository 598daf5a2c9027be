/*
 * Splits a time into its UTC date, undoing tm's offsets: years count from 1900, months from 0.
 */
#include "keep/daily_seed.h"

namespace dravenix::keep {

CivilDate utcDate(std::time_t when) {
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    return CivilDate{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

}  // namespace dravenix::keep
