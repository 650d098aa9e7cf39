// Every box of the party windows against the column it is written to: the most the box takes
// never passes the column's width.
#include "parties/AggAutorizzEDI.h"
#include "parties/AggFido.h"
#include "parties/AggFiliali.h"
#include "parties/AggOperatori.h"
#include "parties/CercaFido.h"
#include "parties/Cercacli.h"
#include "parties/InsClie.h"
#include "support/Ditta.h"
#include "support/larghezze.h"

using namespace parties;
using testsupport::Abbinamento;
using testsupport::ControllaFinestra;
using testsupport::LarghezzeColonne;

namespace {

// The columns a maintenance window writes, from its own rows: each row writes its fullest text
// into an empty row, and the first field it set is its column when that is a text column; a row
// that writes a number, or none (a date's day, month and year, read together), writes no text
// column. The code box is the key.
template <class Caselle>
Abbinamento ColonneManutenzione(const Caselle& caselle, const QString& tabella, const QString& chiave,
                                const QString& schema, std::map<QString, QString> altre = {})
{
    const std::map<QString, int> testi = LarghezzeColonne(tabella, schema);
    std::map<int, QString> righe;
    for (const auto& r : caselle.righe()) {
        QString colonna;
        if (r.scrivi) {
            ValoriRiga riga;
            r.scrivi(riga, QString(std::max(r.limite, 1), QLatin1Char('7')));
            if (!riga.campi().empty() && testi.count(riga.campi().front().first) > 0)
                colonna = tabella + QLatin1Char('.') + riga.campi().front().first;
        }
        righe[int(r.casella)] = colonna;
    }
    return testsupport::AbbinaRighe(tabella + QLatin1Char('.') + chiave, std::move(righe), std::move(altre));
}

using LarghezzeParti = testsupport::ConDitta;

TEST_F(LarghezzeParti, OgniCasellaDelleFinestreDelleParti)
{
    {
        InsClie w;
        ControllaFinestra("anagrafica", w, "Completo", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome != QLatin1String("Txt"))
                return std::nullopt;
            switch (i) {
            case cNazione: return QStringLiteral("Clienti.CliNazione");
            case cCodice: return QStringLiteral("Clienti.CliPartitaIva"); // or CliCodiceFiscale, as wide
            case cRagione1: return QStringLiteral("Clienti.CliRagsoc");
            case cRagione2: return QStringLiteral("Clienti.CliRagsocEstesa");
            case cIndirizzo: return QStringLiteral("Clienti.CliIndirizzo");
            case cLocalita: return QStringLiteral("Clienti.CliLocalita");
            case cCap: return QStringLiteral("Clienti.CliCap");
            case cProvincia: return QStringLiteral("Clienti.CliProvincia");
            default: return std::nullopt;
            }
        });
        EXPECT_EQ(LarghezzeColonne("Clienti", "Completo")["CliCodiceFiscale"],
                  LarghezzeColonne("Clienti", "Completo")["CliPartitaIva"]);
    }
    {
        AggFiliali w;
        ControllaFinestra("filiali", w, "Completo",
                          ColonneManutenzione(CaselleAggFiliali(), "TabellaFiliale", "FilFiliale", "Completo",
                                              {{"txtSede", ""}})); // the seat's description, shown
    }
    {
        AggOperatori w;
        ControllaFinestra("operatori", w, "Completo",
                          ColonneManutenzione(CaselleAggOperatori(), "TabellaOperatore", "OpeCodice", "Completo"));
    }
    {
        AggAutorizzEDI w;
        ControllaFinestra("autorizzazioni EDI", w, "tabdog",
                          ColonneManutenzione(CaselleAggAutorizzEDI(), "TabellaAutorizzEDI", "CODICE", "tabdog"));
    }
    {
        // The six characters of a schedule's code and its letter are one CodFido; a period row's
        // three days are one Scadenza.
        AggFido w;
        EXPECT_LE(w.Txt[fCodiceG].MaxLength() + w.Txt[fLetteraG].MaxLength(),
                  LarghezzeColonne("TabellaFidi")["CodFidoG"]);
        EXPECT_LE(3 * w.Txt[CasellaPeriodo(false, 1, 0)].MaxLength(), LarghezzeColonne("TabellaFidi")["ScadenzaG1"]);
        ControllaFinestra("fidi", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("Cod1"))
                return QStringLiteral("TabellaFidi.CODICE");
            if (nome != QLatin1String("Txt"))
                return std::nullopt;
            const QString fidi = QStringLiteral("TabellaFidi.");
            for (const bool dazio : {false, true}) {
                const QString g = dazio ? QStringLiteral("F") : QStringLiteral("G");
                if (i == (dazio ? fCodiceF : fCodiceG) || i == (dazio ? fLetteraF : fLetteraG))
                    return fidi + QStringLiteral("CodFido") + g;
                if (i == (dazio ? fGiorniF : fGiorniG))
                    return QString(); // days, a number
                for (int j = 1; j <= 6; ++j)
                    for (int k = 0; k <= 2; ++k)
                        if (i == CasellaPeriodo(dazio, j, k))
                            return fidi + QStringLiteral("Scadenza%1%2").arg(g).arg(j);
            }
            switch (i) {
            case fPassa: return QStringLiteral("-"); // takes and shows nothing
            case fDescrizione: return fidi + QStringLiteral("Descrizione");
            case fClienteCodice:
            case fClienteNome: return QString(); // the owner looked up: its number is stored
            case fObbligatoCodice: return fidi + QStringLiteral("ObbligPI");
            case fObbligato1: return fidi + QStringLiteral("ObbligR1");
            case fObbligato2: return fidi + QStringLiteral("ObbligR2");
            case fObbligato3: return fidi + QStringLiteral("ObbligR3");
            case fRappresentante: return fidi + QStringLiteral("ObbligRap");
            case fInizioGiorno:
            case fInizioMese:
            case fInizioAnno:
            case fFineGiorno:
            case fFineMese:
            case fFineAnno:
            case fMassimale: return QString(); // dates and the ceiling: numbers
            default: return std::nullopt;
            }
        });
    }
    {
        // The search windows write nothing: every box is a filter.
        Cercacli c;
        ControllaFinestra("ricerca parti", c, "Completo", [](const QString& nome, int) -> std::optional<QString> {
            return nome == QLatin1String("Btxt") ? std::optional<QString>(QString()) : std::nullopt;
        });
        CercaFido f;
        ControllaFinestra("ricerca fidi", f, "dogana", [](const QString& nome, int) -> std::optional<QString> {
            return nome == QLatin1String("Btxt") ? std::optional<QString>(QString()) : std::nullopt;
        });
    }
}

} // namespace
