/*
 * Keeps one connection object, built on first use.
 */
#include "tariff/CollegamentiTariffa.h"

namespace tariff {

CollegamentiTariffa& collegamenti()
{
    static CollegamentiTariffa c;
    return c;
}

} // namespace tariff
