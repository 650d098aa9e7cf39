#include "model/Colonne.h"

namespace model::campi {

namespace {
template <class... F>
struct Visita : F... {
    using F::operator()...;
};
} // namespace

void LeggiCampo(dao::Recordset& rs, const char* nome, const CampoRecord& campo, Conversione, bool nullStr)
{
    auto testo = [&] {
        const QVariant v = ValoreONull(rs, nome);
        return nullStr ? shared::NullStr(v) : TestoDi(v);
    };
    std::visit(Visita{
                   [&](VistaTesto t) { t.assegna(testo()); },
                   [&](QString* s) { *s = testo(); },
                   [&](double* d) { Leggi(rs, nome, *d); },
                   [&](qint32* n) { Leggi(rs, nome, *n); },
                   [&](qint16* n) { Leggi(rs, nome, *n); },
                   [&](quint8* n) { Leggi(rs, nome, *n); },
                   [&](QDate* d) { Leggi(rs, nome, *d); },
               },
               campo);
}

QVariant ValoreDa(const CampoRecord& campo, Conversione conversione)
{
    auto testo = [conversione](const QString& s) -> QVariant {
        switch (conversione) {
        case Conversione::TestoRidotto: return RTrim(s);
        case Conversione::TestoPulito: return Trim(s);
        case Conversione::Numero: return NumeroDaTesto(s);
        case Conversione::NumeroIniziale: return ValIniziale(Trim(s));
        default: return s;
        }
    };
    return std::visit(Visita{
                          [&](VistaTesto t) { return testo(t.str()); },
                          [&](QString* s) { return testo(*s); },
                          [](double* d) { return QVariant(*d); },
                          [](qint32* n) { return QVariant(*n); },
                          [](qint16* n) { return QVariant(int(*n)); },
                          [](quint8* n) { return QVariant(int(*n)); },
                          [](QDate* d) { return QVariant(*d); },
                      },
                      campo);
}

void PulisciCampo(const CampoRecord& campo)
{
    const QString& spazio = shared::avvio.Spazio;
    std::visit(Visita{
                   [&](VistaTesto t) { t.assegna(spazio); },
                   [&](QString* s) { *s = spazio; },
                   [](double* d) { *d = 0; },
                   [](qint32* n) { *n = 0; },
                   [](qint16* n) { *n = 0; },
                   [](quint8* n) { *n = 0; },
                   [](QDate* d) { *d = DataZero(); },
               },
               campo);
}

} // namespace model::campi
