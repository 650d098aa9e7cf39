/*
 * Decides which installed printer the program prints on. One shared state holds the list in use
 * and the name chosen. Only the name is kept, and it is looked up again in a freshly read list
 * each time the current printer is asked for.
 */
#include "platform/printer/stampanti.h"

#include <QPrinterInfo>

namespace printer {

namespace {

// The list in use and the printer made current by the program ("" = the default).
struct StatoStampanti {
    ElencoStampanti* elenco = nullptr;
    QString corrente;
};
StatoStampanti stato;

const ElencoStampanti& elencoInUso()
{
    static ElencoSistema sistema;
    return stato.elenco ? *stato.elenco : sistema;
}

Stampante nomeDi(const QPrinterInfo& info)
{
    const QString coda = info.printerName();
    const QString descrizione = info.description().trimmed();
    return {descrizione.isEmpty() ? coda : descrizione, coda};
}

// The result points into `elenco`, so the caller must keep that vector while using it.
const Stampante* trova(const std::vector<Stampante>& elenco, const QString& nome)
{
    for (const auto& s : elenco)
        if (s.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

std::vector<Stampante> ElencoSistema::installate() const
{
    std::vector<Stampante> r;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        r.push_back(nomeDi(info));
    return r;
}

QString ElencoSistema::predefinita() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : nomeDi(info).nome;
}

ElencoFisso::ElencoFisso(std::vector<Stampante> stampanti, QString predefinita)
    : stampanti_(std::move(stampanti)), predefinita_(std::move(predefinita))
{
    // Lists can nest: each remembers the one it replaced, so they must be destroyed in reverse
    // order of creation.
    precedente_ = impostaElenco(this);
}

ElencoFisso::~ElencoFisso()
{
    impostaElenco(precedente_);
}

ElencoStampanti* impostaElenco(ElencoStampanti* elenco)
{
    ElencoStampanti* prima = stato.elenco;
    stato = {elenco, QString()};
    return prima;
}

std::vector<Stampante> Stampanti()
{
    return elencoInUso().installate();
}

Stampante StampanteCorrente()
{
    const auto elenco = Stampanti();
    // A chosen printer that has gone is skipped but not forgotten: it is current again when it
    // comes back.
    if (!stato.corrente.isEmpty())
        if (const Stampante* s = trova(elenco, stato.corrente))
            return *s;
    const QString predefinita = elencoInUso().predefinita();
    if (!predefinita.isEmpty())
        if (const Stampante* s = trova(elenco, predefinita))
            return *s;
    // A system without a default prints on its first queue.
    return elenco.empty() ? Stampante{} : elenco.front();
}

bool SelezionaStampante(const QString& nome)
{
    // A printer current only by default is not stored, so the program keeps following the default.
    // An empty name is excluded because it would match the empty printer returned when none is
    // installed.
    if (StampanteCorrente().nome.compare(nome, Qt::CaseInsensitive) == 0 && !nome.isEmpty())
        return true;
    const auto elenco = Stampanti();
    const Stampante* s = trova(elenco, nome);
    if (!s)
        return false;
    stato.corrente = s->nome;
    return true;
}

} // namespace printer
