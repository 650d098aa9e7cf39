/*
 * Holds the search's single connection object, built on the first call.
 */
#include "search/CollegamentiRicerca.h"

namespace search {

CollegamentiRicerca& collegamenti()
{
    static CollegamentiRicerca c;
    return c;
}

} // namespace search
