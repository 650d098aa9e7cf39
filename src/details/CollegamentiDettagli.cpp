/*
 * Holds the one connection object, made on the first call.
 */
#include "details/CollegamentiDettagli.h"

namespace details {

CollegamentiDettagli& collegamenti()
{
    static CollegamentiDettagli c;
    return c;
}

} // namespace details
