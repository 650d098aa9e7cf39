#include "tariff/dati/RecordMenzione.h"
#include "platform/os/columns.h"

namespace tariff {

void RecordMenzione::impostaTesto(int i, const QString& testo)
{
    const int n = LarghezzeMenzione[size_t(i)];
    TestiMenzione[size_t(i)] = os::padColumns(testo, n);
}

namespace {

// "LA RIGA n DEL RIQUADRO b CONTIENE PIU' DI limite CARATTERI:" and a line feed, for text k.
QString RigaPiuLunga(int k, int limite)
{
    const bool riga31 = k < 8;
    return QStringLiteral("LA RIGA %1 DEL RIQUADRO %2 CONTIENE PIU' DI %3 CARATTERI:\n")
        .arg(riga31 ? k + 1 : k - 7)
        .arg(riga31 ? 31 : 44)
        .arg(limite);
}

} // namespace

QString TestoRigaResta(int k, int limite)
{
    return RigaPiuLunga(k, limite) + QStringLiteral("NON PUO' TORNARE AL CARATTERE NORMALE");
}

QString TestoRigaTroppoLunga(int k, int limite)
{
    return RigaPiuLunga(k, limite) + QStringLiteral("ACCORCIARLA PER POTERLA MEMORIZZARE");
}

void RecordMenzione::pulisci()
{
    CodiceMenzione.clear();
    for (int i = 0; i < NumeroTestiMenzione; ++i)
        impostaTesto(i, QString());
}

} // namespace tariff
