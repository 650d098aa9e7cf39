#include "tariff/dati/RecordMenzione.h"
#include "platform/os/columns.h"

namespace tariff {

void RecordMenzione::impostaTesto(int i, const QString& testo)
{
    const int n = LarghezzeMenzione[size_t(i)];
    TestiMenzione[size_t(i)] = os::padColumns(testo, n);
}

QString TestoRigaResta(int k, int limite)
{
    const bool riga31 = k < 8;
    return TestoRigaResta(riga31 ? k + 1 : k - 7, QString::number(riga31 ? 31 : 44), limite);
}

QString TestoRigaResta(int riga, const QString& riquadro, int limite)
{
    return QStringLiteral("LA RIGA %1 DEL RIQUADRO %2 CONTIENE PIU' DI %3 CARATTERI:\n"
                          "NON PUO' TORNARE AL CARATTERE NORMALE")
        .arg(riga)
        .arg(riquadro)
        .arg(limite);
}

void RecordMenzione::pulisci()
{
    CodiceMenzione.clear();
    for (int i = 0; i < NumeroTestiMenzione; ++i)
        impostaTesto(i, QString());
}

} // namespace tariff
