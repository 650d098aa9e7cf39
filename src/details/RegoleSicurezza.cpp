/*
 * Pure functions behind the safety data: they build and search list items, turn a party into an
 * EORI number and back into the form that is checked, word the box errors, and describe and size
 * the code-table windows. Nothing here touches a database or a widget. The item builders and
 * CercaVoce depend on each other, because the search compares the fixed-width code at the start of
 * each item.
 */
#include "details/RegoleSicurezza.h"

#include "model/Testo.h"
#include "shared/servizi/Controlli.h"
#include "shared/accesso/Ricerca.h"

#include <QRegularExpression>
#include <algorithm>

namespace details {

QString VoceCodice(const QString& codice, const QString& descrizione)
{
    return model::Adatta(codice, 4) + QStringLiteral(" - ") + model::Adatta(descrizione, 80);
}

QString VoceNazione(const QString& iso, const QString& descrizione)
{
    return model::Adatta(iso, 2) + QStringLiteral("  ") + model::Adatta(descrizione, 80);
}

int CercaVoce(const QStringList& voci, const QString& codice, int n)
{
    // `codice` is compared with exactly `n` characters, so a code shorter than `n` misses items
    // that are long enough; with duplicates the lowest index wins.
    for (int i = 0; i < voci.size(); ++i)
        if (voci.at(i).left(n) == codice)
            return i;
    return -1;
}

QString NumeroEORI(const shared::RecordCliente& cliente, const QString& nazioneNazionale)
{
    QString codice = cliente.CliCodiceFiscale.trimmed();
    if (codice.isEmpty() && !cliente.CliPartitaIva.trimmed().isEmpty())
        codice = cliente.CliPartitaIva.trimmed();
    // Only an all-number code of a national party gets the prefix: with "IT", 01234567890 becomes
    // IT01234567890, while a fiscal code containing letters stays as it is.
    if (cliente.CliNazione.trimmed() == nazioneNazionale && shared::TestoNumerico(codice))
        codice = nazioneNazionale + codice;
    return codice;
}

QString PartitaIvaDaControllare(const QString& testo, const QString& nazioneNazionale)
{
    static const QRegularExpression undiciCifre(QStringLiteral("^\\d{11}$"));
    const QString t = testo.trimmed();
    // The prefix goes only when exactly 11 digits follow: with "IT", IT01234567890 gives
    // 01234567890, but IT123 comes back whole.
    if (!nazioneNazionale.isEmpty() && t.startsWith(nazioneNazionale)) {
        const QString resto = t.mid(nazioneNazionale.size());
        if (undiciCifre.match(resto).hasMatch())
            return resto;
    }
    return t;
}

QString TestoErroreSicurezza(int numero, const QString& esito)
{
    QString chi;
    QString nome;
    // 7, 13 and 19 only choose the party and go on to the wording by `esito`; 8, 14 and 20 return
    // a finished text and ignore `esito`.
    switch (numero) {
    case 7: chi = QStringLiteral("DELLO SPEDITORE"); break;
    case 13: chi = QStringLiteral("DELLO DESTINATARIO"); break;
    case 19: chi = QStringLiteral("DEL TRASPORTATORE"); break;
    case 8: return QStringLiteral("SPEDITORE INESISTENTE O NON INDICATO");
    case 14: return QStringLiteral("DESTINATARIO INESISTENTE");
    case 20: return QStringLiteral("TRASPORTATORE INESISTENTE");
    default: return QString();
    }
    const QString inizio = QStringLiteral("PARTITA IVA ") + chi;
    // "!" and the empty result must be sorted out first, since whatever remains is printed as the
    // check character: 7 with "5" ends in "DELLO SPEDITORE ERRATA: CHECK-DIGIT=5".
    if (esito == QLatin1String("!"))
        return inizio + QStringLiteral(" FORMALMENTE ERRATA");
    if (esito.isEmpty())
        return inizio + QStringLiteral(" NON INDICATA");
    return inizio + QStringLiteral(" ERRATA: CHECK-DIGIT=") + esito;
}

const QStringList& TabelleSicurezza()
{
    static const QStringList nomi = {QStringLiteral("SicCircPart"), QStringLiteral("SicPagTrasp"),
                                     QStringLiteral("SicCodUN")};
    return nomi;
}

std::optional<QString> DescrizioneTabellaSicurezza(const QString& nome)
{
    // Paired by position with TabelleSicurezza: a table added or moved there needs the same change
    // here, or the descriptions shift and at(i) can run past the end.
    static const QStringList descrizioni = {QStringLiteral("CIRCOSTANZE PARTICOLARI"),
                                            QStringLiteral("METODO DI PAGAMENTO SPESE DI TRASPORTO"),
                                            QStringLiteral("CODICE UN MERCI PERICOLOSE")};
    for (int i = 0; i < TabelleSicurezza().size(); ++i)
        if (TabelleSicurezza().at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return descrizioni.at(i);
    return std::nullopt;
}

MisureCodici CalcolaMisure(int larghezzaCodice, int larghezzaDescrizione)
{
    MisureCodici m;
    // Widths of 4 and 80 give 620 and 9780, and a window of 1350 + 9780 + 300 = 11430. The 4000
    // minimum applies to the window only: a description of 30 keeps its box at 3780 while the
    // window takes 5650.
    m.codice = 120 * larghezzaCodice + 140;
    m.descrizione = 120 * larghezzaDescrizione + 180;
    m.finestra = 1350 + std::max(m.descrizione, 4000) + 300;
    return m;
}

} // namespace details
