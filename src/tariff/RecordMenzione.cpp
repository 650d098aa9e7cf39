#include "tariff/RecordMenzione.h"

namespace tariff {

void RecordMenzione::impostaTesto(int i, const QString& testo)
{
    const int n = LarghezzeMenzione[size_t(i)];
    TestiMenzione[size_t(i)] = testo.size() >= n ? testo.left(n) : testo + QString(n - testo.size(), QLatin1Char(' '));
}

void RecordMenzione::pulisci()
{
    CodiceMenzione.clear();
    for (int i = 0; i < NumeroTestiMenzione; ++i)
        impostaTesto(i, QString());
}

} // namespace tariff
