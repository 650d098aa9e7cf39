/*
 * Finds rows of two lookup tables by unique prefix or exact code and leaves the outcome in the
 * shared `ricerche` state, from which an office is copied into the caller's fields. Each public
 * function sets NomeTabella before ApriTabDog is called, and a ModoTabDog of 0 afterwards ends the
 * lookup with the results just cleared. Errors of the table access are caught here, so a caller
 * learns the outcome only from `ricerche`, which the next lookup overwrites.
 */
#include "shared/accesso/Uffici.h"

#include "platform/dao/dao.h"
#include "shared/accesso/Ricerca.h"
#include "platform/os/traccia.h"

namespace shared {

namespace {

// A field read that never fails: a null or unreadable field gives "".
QString Leggi(dao::Recordset& rs, const char* nome)
{
    // Caught per field, so that one unreadable column does not end the prefix walk or lose the
    // rest of the row.
    try {
        return rs[QLatin1String(nome)].text();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        return QString();
    }
}

void PulisciUfficio()
{
    ricerche.UfficioUscita.PASSAGGIO1.clear();
    ricerche.UfficioUscita.PASSAGGIO2.clear();
    ricerche.UfficioUscita.PASSAGGIO3.clear();
    ricerche.UfficioUscita.DESTINAZIONE.clear();
    ricerche.UfficioUscita.MEZZI = QString(8, QLatin1Char(' '));
}

void PrendiUfficio(dao::Recordset& rs)
{
    ricerche.UfficioUscita.PASSAGGIO1 = Leggi(rs, "PASSAGGIO1");
    ricerche.UfficioUscita.PASSAGGIO2 = Leggi(rs, "PASSAGGIO2");
    ricerche.UfficioUscita.PASSAGGIO3 = Leggi(rs, "PASSAGGIO3");
    ricerche.UfficioUscita.DESTINAZIONE = Leggi(rs, "DESTINAZIONE");
    ricerche.UfficioUscita.MEZZI = TestoFisso(Leggi(rs, "MEZZI"), 8);
}

// Copies the office found into the header and the footer, unless the header holds it already.
void CopiaUfficio(const CampiUfficioUscita& c)
{
    const QString attuale = c.BolRiq29C ? *c.BolRiq29C : QString();
    // Finding the same office again writes nothing, so the description, passage and destination
    // fields keep what they hold now.
    if (ricerche.CodiceTrovato == attuale)
        return;
    if (c.BolRiq29C)
        *c.BolRiq29C = ricerche.CodiceTrovato;
    if (c.Bol29UfficioUscita)
        c.Bol29UfficioUscita(TestoFisso(ricerche.DescrizioneTrovata, 17));
    const QString* passaggi[3] = {&ricerche.UfficioUscita.PASSAGGIO1, &ricerche.UfficioUscita.PASSAGGIO2,
                                  &ricerche.UfficioUscita.PASSAGGIO3};
    for (int i = 0; i < 3; ++i)
        if (c.Bol51Ufficio[i])
            c.Bol51Ufficio[i](TestoFisso(*passaggi[i], 12));
    if (c.Bol53UfficioDestinazione)
        c.Bol53UfficioDestinazione(TestoFisso(ricerche.UfficioUscita.DESTINAZIONE, 23));
}

// Unique-prefix walk on CODICE from the first code >= the typed text.
void CercaPrefisso(const QString& testo, bool ufficio)
{
    ricerche.CodiceTrovato.clear();
    ricerche.DescrizioneTrovata.clear();
    ricerche.NumeroTrovati = 0;
    if (ufficio)
        PulisciUfficio();
    ApriTabDog(1);
    if (ricerche.ModoTabDog == 0)
        return;
    const QString chiave = testo.trimmed();
    try {
        dao::Recordset& rs = *ricerche.RsTabDog;
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral(">="), testo);
        if (!rs.noMatch()) {
            while (!rs.eof()) {
                const QString codice = Leggi(rs, "CODICE");
                // The rows come in index order, so the first code without the prefix ends the
                // walk. A blank text gives an empty prefix, which every code matches.
                if (codice.left(chiave.size()) != chiave)
                    break;
                // With AB1, AB2 and AC1 stored, AB stops at the second match with a count of 2,
                // while AC counts 1. The second row is counted but not read into the results.
                if (++ricerche.NumeroTrovati > 1)
                    break;
                ricerche.CodiceTrovato = codice;
                ricerche.DescrizioneTrovata = Leggi(rs, "Descrizione");
                if (ufficio)
                    PrendiUfficio(rs);
                rs.moveNext();
            }
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    // Only the code is blanked here: after several matches the description and office fields still
    // hold the first one, so the count or the code decides.
    if (ricerche.NumeroTrovati != 1)
        ricerche.CodiceTrovato.clear();
}

} // namespace

void CercaLuogoVisita(const QString& testo)
{
    ricerche.NomeTabella = QStringLiteral("LUOGOVISITA");
    CercaPrefisso(testo, false);
    ChiudiTabDog();
}

void CercaUfficioUscita(const QString& testo, const CampiUfficioUscita& campi)
{
    ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
    CercaPrefisso(testo, true);
    if (ricerche.NumeroTrovati == 1)
        CopiaUfficio(campi);
}

void LeggiUfficioUscita(const QString& codice, const CampiUfficioUscita& campi)
{
    ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
    ricerche.CodiceTrovato.clear();
    ricerche.DescrizioneTrovata.clear();
    PulisciUfficio();
    ApriTabDog(1);
    if (ricerche.ModoTabDog == 0)
        return;
    bool trovato = false;
    try {
        dao::Recordset& rs = *ricerche.RsTabDog;
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), codice);
        if (!rs.noMatch()) {
            ricerche.CodiceTrovato = Leggi(rs, "CODICE");
            ricerche.DescrizioneTrovata = Leggi(rs, "Descrizione");
            PrendiUfficio(rs);
            // Set once the row has been read, so a refused seek or a missing code leaves the
            // caller's fields alone.
            trovato = true;
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    if (trovato)
        CopiaUfficio(campi);
    ChiudiTabDog();
}

} // namespace shared
