/*
 * Writes and empties the texts of a mention through one routine, so a cleared text is full-width
 * blanks, not an empty string.
 */
#include "tariff/RecordMenzione.h"
#include "platform/os/columns.h"

namespace tariff {

void RecordMenzione::impostaTesto(int i, const QString& testo)
{
    const int n = LarghezzeMenzione[size_t(i)];
    TestiMenzione[size_t(i)] = os::fitColumns(testo, n);
}

void RecordMenzione::pulisci()
{
    CodiceMenzione.clear();
    for (int i = 0; i < NumeroTestiMenzione; ++i)
        impostaTesto(i, QString());
}

} // namespace tariff
