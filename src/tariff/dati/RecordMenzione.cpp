#include "tariff/dati/RecordMenzione.h"
#include "platform/os/columns.h"

namespace tariff {

void RecordMenzione::impostaTesto(int i, const QString& testo)
{
    const int n = LarghezzeMenzione[size_t(i)];
    TestiMenzione[size_t(i)] = os::padColumns(testo, n);
}

namespace {

// "LA RIGA riga DEL RIQUADRO riquadro CONTIENE PIU' DI limite CARATTERI:" and a line feed.
QString RigaPiuLunga(int riga, const QString& riquadro, int limite)
{
    return QStringLiteral("LA RIGA %1 DEL RIQUADRO %2 CONTIENE PIU' DI %3 CARATTERI:\n")
        .arg(riga)
        .arg(riquadro)
        .arg(limite);
}

// The same for text k (0 to 7 box 31, 8 to 12 box 44).
QString RigaPiuLunga(int k, int limite)
{
    const bool riga31 = k < 8;
    return RigaPiuLunga(riga31 ? k + 1 : k - 7, QString::number(riga31 ? 31 : 44), limite);
}

const QString NonTorna = QStringLiteral("NON PUO' TORNARE AL CARATTERE NORMALE");

} // namespace

QString TestoRigaResta(int k, int limite) { return RigaPiuLunga(k, limite) + NonTorna; }

QString TestoRigaResta(int riga, const QString& riquadro, int limite)
{
    return RigaPiuLunga(riga, riquadro, limite) + NonTorna;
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
