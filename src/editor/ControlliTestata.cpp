/*
 * Checks the boxes of a customs header, either one box or a walk over many, correcting and
 * completing their texts as it goes. ControllaCaselleTestata runs a ControlloTestata over the
 * caller's texts: for a box in range, esaminata decides whether it is looked at and casella
 * whether it fails, and the first failure ends the run. Table lookups talk through the shared
 * `ricerche` object, set before the search and read after it, so results must be used before
 * another lookup replaces them. Steps that need the window go through finestra, which keeps the
 * texts and the window in agreement. TestoErroreTestata turns the resulting number into a message.
 */
#include "editor/ControlliTestata.h"

#include "editor/dati/TestataDati.h"
#include "model/Modello.h"
#include "platform/os/traccia.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <functional>

namespace editor {

namespace {

using model::RTrim;
using model::Trim;
using shared::ricerche;

// Cleared fields are stored here as a single space, so a plain isEmpty() would take them for
// filled.
bool VuotoTestata(const QString& s) { return Trim(s).isEmpty(); }

// A code-table check that accepts a blank code.
bool CodiceTabellaErratoTestata(const char* tabella, const QString& codice)
{
    // CodiceErrato receives neither the table nor the code as an argument, so both must be in
    // `ricerche` before the call. Callers then read the found description, kind or state from the
    // same object.
    ricerche.NomeTabella = QLatin1String(tabella);
    ricerche.CodiceRicerca = codice;
    return shared::CodiceErrato(0);
}

// The walk over the boxes: the texts, the outcome being built and the window's steps.
struct ControlloTestata {
    // These are references to the caller's objects: a fill made by one check is at once visible to
    // the checks that follow and stays with the caller even when the walk ends in error.
    TestiTestata& testi;
    const StatoTestata& stato;
    PassiTestata& passi;
    model::ModelloAperto& aperto;
    EsitoTestata esito;

    QString T(CasellaTestata c) const { return testi[c]; }
    // A box can be listed more than once, since nothing removes duplicates: a blank departure
    // country is filled with the national code and then again with the code found.
    void riempi(CasellaTestata c, const QString& testo)
    {
        testi.imposta(c, testo);
        esito.riempite.push_back(c);
    }
    // A step of the window: it sees the fills so far, and the boxes are read again after it.
    template <class F>
    auto finestra(F passo)
    {
        passi.allinea(testi, esito);
        // A void result cannot be held in a variable, hence the two branches. A step with a result
        // keeps it aside while the boxes are read again, so the reread happens in both cases
        // before the check goes on.
        if constexpr (std::is_void_v<decltype(passo())>) {
            passo();
            passi.rileggi(testi);
        } else {
            auto r = passo();
            passi.rileggi(testi);
            return r;
        }
    }

    // The country of box `c`, by code (modo 1) or by name: true when wrong. A blank box passes.
    bool nazione(CasellaTestata c, int modo)
    {
        // The search leaves its result in this shared record, where paese and casella pick it up.
        // The field that is not searched by is blanked, so that no name or code of an earlier
        // country survives.
        shared::RecordNazione& n = shared::ricerche.NazioneTrovata;
        QString testo = T(c);
        if (modo == 1) {
            n.CodiceISO = testo;
            n.Descrizione = QStringLiteral(" ");
        } else {
            n.CodiceISO = QStringLiteral(" ");
            n.Descrizione = testo;
        }
        // The return comes after the record has been set, because callers copy from it on success:
        // a blank box leaves a blank name and code there, so blanking the code of box 15 a also
        // blanks the name beside it.
        if (VuotoTestata(testo))
            return false;
        shared::messaggi.NumeroErrore = 0;
        shared::CercaNazione(testo, modo == 1 ? 1 : 2);
        // A blank code means not found. In modo 1 the record starts with the typed code, so this
        // test relies on the search blanking it when no country matches.
        return VuotoTestata(n.CodiceISO);
    }

    // The country of box c; when found its name goes to box `nome` and its code to box `codice`.
    static constexpr int Nessuna = -1;
    // `nome` and `codice` may be box c itself, which then gets the table's spelling in place of
    // the typed text. Searching ctPaeseSpedizione by name, for example, rewrites the name and puts
    // its code in ctSpedizioneA. On error neither box changes.
    bool paese(CasellaTestata c, int modo, int nome, int codice)
    {
        const bool errore = nazione(c, modo);
        if (!errore && nome != Nessuna)
            riempi(CasellaTestata(nome), RTrim(shared::ricerche.NazioneTrovata.Descrizione));
        if (!errore && codice != Nessuna)
            riempi(CasellaTestata(codice), Trim(shared::ricerche.NazioneTrovata.CodiceISO));
        return errore;
    }

    // Box 2's number no longer names co-holders: their own fields go, so that none is stored or
    // printed beside the party that takes their place. The five lines stay as the broker sees
    // them, until the party found or typed fills them.
    void lasciaCointestatari()
    {
        model::RecordTestata& t = aperto.modello.Testata;
        // The two fiscal codes alone tell whether there are co-holders to drop; BolCFFatt and
        // BolSpCoint are not consulted, and stay as they are on this return.
        if (VuotoTestata(t.BolCFPI1) && VuotoTestata(t.BolCFPI2))
            return; // none, or cleared already
        t.BolCFPI1 = QStringLiteral(" ");
        t.BolCFPI2 = QStringLiteral(" ");
        t.BolCFFatt = 0;
        t.BolSpCoint = 0;
    }

    // Exporter (number, first line) and consignee (number, first line).
    bool soggetto(CasellaTestata c)
    {
        const model::RecordTestata& t = aperto.modello.Testata;
        // The comparison relies on the enum placing the exporter's two boxes before the
        // consignee's; casella sends no other boxes here.
        const bool esportatore = c <= ctSpeditore1;
        const CasellaTestata base = esportatore ? ctSpeditoreN : ctDestinatarioN;
        const CasellaTestata riga1 = esportatore ? ctSpeditore1 : ctDestinatario1;
        const QString numero = esportatore ? t.Bol02SpeditorePiva.trimmed() : t.Bol08DestinatarioPiva.trimmed();
        const QString riga = esportatore ? t.Bol02Speditore1.trimmed() : t.Bol08Destinatario1.trimmed();
        // The boxes are compared with the party in the model. Both number and first line must
        // agree for the search to be skipped, so changing either one starts it again.
        if (Trim(T(base)) == numero && Trim(T(riga1)) == riga)
            return false;

        const bool perNumero = c == base;
        // The number box is read even when c is the first line: with a special code there, the
        // first line passes without a registry search, and the co-holders' step is asked for just
        // once, from the number box.
        if (esportatore && CodiceSpeciale(T(ctSpeditoreN))) {
            if (perNumero)
                finestra([this] { passi.cointestatari(); });
            esito.errore = 0;
            return false;
        }
        // From here the party differs from the model. BolSpKmitt or BolSpKdest is zeroed ahead of
        // the early returns below, so that a failed or skipped search leaves no value of the
        // earlier party behind.
        esito.errore = c;
        (esportatore ? aperto.modello.Testata.BolSpKmitt : aperto.modello.Testata.BolSpKdest) = 0;
        if (esportatore && perNumero)
            lasciaCointestatari();
        const QString testo = Trim(T(c));
        if (perNumero) {
            if (esportatore)
                esito.carattereControllo = QString();
            // A blank or zero number is not an error of the number box: the party may be given by
            // its first line instead. If that is blank too, the first-line check fails for the
            // exporter and passes for the consignee.
            if (testo.isEmpty() || testo == QLatin1String("0"))
                return false;
            // Only the exporter's number has its check character verified. A wrong one returns
            // before the window step, so no registry search is started on it.
            if (esportatore) {
                esito.carattereControllo = shared::ControllaPivaCf(testo);
                if (!esito.carattereControllo->isEmpty())
                    return true;
            }
        } else if (testo.isEmpty()) {
            return esportatore;
        }
        return finestra([&] { return passi.soggetto(c, testo); });
    }

    // Box 25, mode of transport at the border: the kind of transport, and the mode among the
    // modes of the office of exit in box 29.
    void mezzo()
    {
        const QString mezzo = Trim(T(ctTrasportoFrontiera));
        ricerche.NomeTabella = QStringLiteral("TIPIMEZZO");
        ricerche.CodiceRicerca = T(ctTrasportoFrontiera);
        // Set before the blank test, so that a blank mode also empties the caption instead of
        // leaving the previous one on show.
        esito.tipo18 = QString();
        // A blank mode of transport is its own error, which the walk offers for forcing.
        esito.errore = ctTrasportoFrontiera;
        if (mezzo.isEmpty())
            return;
        shared::CercaCodiceTabella(T(ctTrasportoFrontiera), 1);
        if (!ricerche.CodiceTrovato.isEmpty() && ricerche.RsTabDog)
            esito.tipo18 = RTrim(TestoCampoTabDog("tipo"));
        // The field has to be read before this close, and the close comes before the same lookup
        // is used again for the office table.
        shared::ChiudiTabDog();
        ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
        QString mezzi;
        shared::CercaCodiceTabella(Trim(T(ctUfficioUscita)), 1);
        if (!ricerche.CodiceTrovato.isEmpty() && ricerche.RsTabDog)
            mezzi = TestoCampoTabDog("MEZZI");
        shared::ChiudiTabDog();
        esito.errore = 0;
        // The office's modes are one string searched for the typed mode: with "134", mode "3"
        // passes and "5" gives error 72. An office that is not found or lists no modes sets no
        // limit.
        if (!VuotoTestata(mezzi) && !mezzi.contains(mezzo)) {
            esito.errore = ctTrasportoFrontiera;
            esito.codice = ErrMezzoUfficio;
        }
    }

    // Box 29, office of exit: a prefix of its code, several matches picked from the list.
    void ufficio()
    {
        model::RecordTestata& t = aperto.modello.Testata;
        const QString mezzo = Trim(T(ctTrasportoFrontiera));
        const QString testo = Trim(T(ctUfficioUscita));
        // BolRiq29C holds the code accepted last, so an unchanged box passes without a lookup and
        // without touching riq29 or the office record.
        if (testo == Trim(t.BolRiq29C)) {
            esito.errore = 0;
            return;
        }
        esito.errore = ctUfficioUscita;
        ricerche.CodiceRicerca = testo;
        if (testo.isEmpty())
            return;
        ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
        shared::CercaUfficioUscita(testo, model::CampiUfficioModello(aperto.modello));
        // An empty CodiceTrovato has two meanings, told apart by NumeroTrovati: with zero the
        // office does not exist, otherwise several match the prefix and one has to be picked.
        if (ricerche.CodiceTrovato.isEmpty()) {
            if (ricerche.NumeroTrovati == 0) {
                shared::ChiudiTabDog();
                esito.codice = ErrUfficioInesistente;
                return;
            }
            shared::ChiudiTabDog();
            finestra([this] { passi.ricerca(ctUfficioUscita); });
            // The list leaves just a code, so the office is read again by that code to bring its
            // full data into the model's fields, as the single match has already done.
            shared::LeggiUfficioUscita(ricerche.CodiceRicerca, model::CampiUfficioModello(aperto.modello));
        }
        shared::ChiudiTabDog();
        // `t` refers to the same model the lookup has just written, so these are the new office's
        // description and code. The fill replaces a typed prefix with the whole code.
        esito.riq29 = t.Bol29UfficioUscita.rtrimmed();
        riempi(ctUfficioUscita, RTrim(t.BolRiq29C));
        esito.errore = 0;
        // The mode is tested again from the office's side: in a walk box 25 comes earlier and
        // looks the office up by the text then in the box, which may still be a prefix. On error
        // the office already stays in the model and in the box.
        if (!VuotoTestata(shared::ricerche.UfficioUscita.MEZZI) &&
            !shared::ricerche.UfficioUscita.MEZZI.contains(mezzo)) {
            esito.errore = ctUfficioUscita;
            esito.codice = ErrMezzoUfficio;
        }
    }

    // Box 30, location of goods: a prefix of the place of inspection, several picked from the list.
    void localizzazione()
    {
        model::RecordTestata& t = aperto.modello.Testata;
        esito.errore = ctLocalizzazione;
        const QString testo = Trim(T(ctLocalizzazione));
        if (testo == t.Bol30Localizzazione.trimmed()) {
            esito.errore = 0;
            return;
        }
        if (testo.isEmpty()) {
            // A blank location is accepted unless the transit code begins with "T": with "T1" the
            // error set above stands, with a blank transit code it is cleared.
            if (!T(ctTransito).startsWith(QLatin1Char('T')))
                esito.errore = 0;
            return;
        }
        ricerche.NomeTabella = QStringLiteral("LUOGOVISITA");
        shared::CercaLuogoVisita(testo);
        if (ricerche.NumeroTrovati == 0)
            return;
        if (ricerche.NumeroTrovati > 1) {
            finestra([this] { passi.ricerca(ctLocalizzazione); });
            // After a choice from the list the code is in CodiceRicerca, while a single match
            // leaves it in CodiceTrovato. Copying it lets both cases share the lines below.
            ricerche.CodiceTrovato = ricerche.CodiceRicerca;
        }
        riempi(ctLocalizzazione, ricerche.CodiceTrovato);
        // The accepted place goes into the model as well, so the next check of an unchanged box
        // ends at the comparison above instead of searching again.
        t.Bol30Localizzazione = Trim(T(ctLocalizzazione));
        esito.errore = 0;
    }

    // Box 48, the deferred-payment account: looked for when it changed.
    bool conto()
    {
        model::ModelloAperto::Soggetti& soggetti = aperto.soggetti;
        if (Trim(T(ctConto)) == Trim(soggetti.CodiceFidoScelto))
            return false;
        // The old account is dropped before the search, from both places that hold it. A box that
        // was blanked therefore ends with no account, and a search without a choice cannot bring
        // the previous one back.
        soggetti.CodiceFidoScelto.clear();
        aperto.modello.Testata.BolContoDebito.pulisci();
        if (!VuotoTestata(T(ctConto))) {
            ricerche.CodiceRicerca = Trim(T(ctConto));
            ricerche.DescrizioneRicerca.clear();
            finestra([this] { passi.cercaFido(aperto); });
            riempi(ctConto, soggetti.CodiceFidoScelto);
        }
        // The check runs for a blank box too, with an empty account. Its result is true when the
        // account is good, the reverse of what casella returns.
        return !ControllaContoDebito(aperto.modello, Trim(soggetti.CodiceFidoScelto));
    }

    // Box 49: one of the operation codes, "S" exactly for the declaration kind "Z"; the
    // simplified procedure asked for when it is new.
    void operazione()
    {
        model::RecordTestata& t = aperto.modello.Testata;
        esito.errore = ctOperazione;
        const QString testo = T(ctOperazione);
        bool trovato = false;
        for (const QString& c : stato.codiciOperazione)
            if (testo == c) {
                trovato = true;
                break;
            }
        if (!trovato)
            return;
        bool cambiato = false;
        // The model takes the new code before the pairing test below, which reads it from there.
        // `cambiato` remembers the difference, which can no longer be seen after the assignment.
        if (testo != t.BolDFS.str()) {
            t.BolDFS = testo;
            cambiato = true;
        }
        const bool semplificata = t.BolDFS == QLatin1String("S");
        // Both sides must be true or both false: "Z" with "S" passes, "A" with another listed code
        // passes, while "Z" without "S" or "A" with "S" leaves the error on box 49. pulsantePS
        // then stays unset.
        if ((RTrim(T(ctDichiarazione)) == QLatin1String("Z")) != semplificata)
            return;
        esito.errore = 0;
        esito.pulsantePS = semplificata;
        // An unchanged "S" that already has a series asks for nothing, so repeated walks do not
        // reopen the window. A blank series goes to the full procedure, one starting with "EDI"
        // only to its panel.
        if (semplificata && (VuotoTestata(t.BolSeriePS) || cambiato)) {
            if (!Trim(t.BolSeriePS).startsWith(QLatin1String("EDI")))
                finestra([this] { passi.proceduraSemplificata(); });
            else
                finestra([this] { passi.datiPS(); });
        }
    }

    // The check of box i with its fills: true on failure (the box or a cross-box code).
    bool casella(CasellaTestata i, bool tutti)
    {
        // Checks that return a value leave `errore` at the box index the caller has set. The void
        // ones report through `errore` and `codice`, hence the test on both after them.
        switch (i) {
        case ctSpeditoreN:
        case ctSpeditore1:
        case ctDestinatarioN:
        case ctDestinatario1: return soggetto(i);
        case ctDichiaranteN: return VuotoTestata(T(ctDichiaranteN));
        case ctNazionePartenza: {
            // A blank departure country defaults to the national one, which is then looked up like
            // a typed code. Once valid it also serves a blank border country, which comes later in
            // the walk and so sees the fill.
            if (VuotoTestata(T(ctNazionePartenza)))
                riempi(ctNazionePartenza, shared::avvio.NazioneNazionale);
            const bool errore = nazione(ctNazionePartenza, 1);
            if (!errore) {
                riempi(ctNazionePartenza, Trim(shared::ricerche.NazioneTrovata.CodiceISO));
                if (VuotoTestata(T(ctNazioneFrontiera)))
                    riempi(ctNazioneFrontiera, T(ctNazionePartenza));
            }
            return errore;
        }
        case ctContenitori: {
            const QString c = Trim(T(ctContenitori));
            return !(c.isEmpty() || c == QLatin1String("0") || c == QLatin1String("1"));
        }
        case ctNazioneFrontiera: {
            if (VuotoTestata(T(ctNazioneFrontiera)))
                return false;
            const bool errore = nazione(ctNazioneFrontiera, 1);
            if (!errore) {
                riempi(ctNazioneFrontiera, Trim(shared::ricerche.NazioneTrovata.CodiceISO));
                // This matters when the border box is checked alone: a walk that passed through
                // the departure box has already filled it.
                if (VuotoTestata(T(ctNazionePartenza)))
                    riempi(ctNazionePartenza, T(ctNazioneFrontiera));
            }
            return errore;
        }
        case ctTrasportoFrontiera: mezzo(); return esito.errore != 0 || esito.codice != 0;
        case ctUfficioUscita: ufficio(); return esito.errore != 0 || esito.codice != 0;
        case ctTrasportoInterno: return CodiceTabellaErratoTestata("TIPIMEZZO", T(ctTrasportoInterno));
        case ctLocalizzazione: localizzazione(); return esito.errore != 0 || esito.codice != 0;
        case ctUfficioA: {
            // The description is cut to the limit of its own box. For a blank code, which passes,
            // a space clears the old description instead of reading one from the lookup object.
            const bool errore = CodiceTabellaErratoTestata("DOGANE", T(ctUfficioA));
            if (!errore)
                // The office's description as line 1 keeps it: no longer than the box takes.
                riempi(ctUfficioA1, VuotoTestata(T(ctUfficioA))
                                        ? QStringLiteral(" ")
                                        : RTrim(ricerche.DescrizioneTrovata.left(CasellaDi(ctUfficioA1).limite)));
            return errore;
        }
        case ctFormulario: {
            bool errore = CodiceTabellaErratoTestata("DICHIARAZIONI", T(ctFormulario));
            // Being in the table is not enough: the form's kind, left by the lookup, must be the
            // import or export kind the program was started with. A blank form has no kind to
            // compare and passes.
            if (!errore && !VuotoTestata(T(ctFormulario)))
                errore = Trim(ricerche.TipoDichiarazione) != Trim(shared::avvio.TipoImEx);
            return errore;
        }
        case ctDichiarazione: {
            const QString d = RTrim(T(ctDichiarazione));
            return d != QLatin1String("A") && d != QLatin1String("D") && d != QLatin1String("Z");
        }
        case ctTransito: return CodiceTabellaErratoTestata("TIPITRANSITO", T(ctTransito));
        case ctArticoli: {
            // Text that is not a number, or zero, counts as 1 for this test alone, and the box is
            // not rewritten. So a blank box and 40 pass, while 41 fails.
            double n = 0;
            if (!shared::LeggiNumero(Trim(T(ctArticoli)), n) || n == 0)
                n = 1;
            return n > 40;
        }
        case ctPrimaDestinazione:
        case ctPaeseTransazione:
        case ctMoneta: return paese(i, 1, Nessuna, i);
        case ctPaeseSpedizione: {
            // In the walk a blank name with a code (the national country shown for a blank code)
            // is filled from the code when box 15 a is examined: the code shown is the code kept.
            if (tutti && VuotoTestata(T(ctPaeseSpedizione)) && !VuotoTestata(T(ctSpedizioneA)))
                return false;
            return paese(ctPaeseSpedizione, 2, ctPaeseSpedizione, ctSpedizioneA);
        }
        case ctSpedizioneA: return paese(ctSpedizioneA, 1, ctPaeseSpedizione, ctSpedizioneA);
        case ctSpedizioneB:
            // Outside the national country the province must be blank, and one given there is
            // reported as error 71. Inside it the code must be in the table, though a blank one
            // passes.
            if (Trim(T(ctSpedizioneA)) != shared::avvio.NazioneNazionale) {
                if (VuotoTestata(T(ctSpedizioneB)))
                    return false;
                esito.codice = ErrProvinciaSpedizione;
                return true;
            }
            return CodiceTabellaErratoTestata("PROVINCIE", T(ctSpedizioneB));
        case ctDestinazioneA: {
            // The name is replaced when the code found differs from TestoIniziale. A walk takes
            // the present text as the start, so "FR" found as "FR" keeps the name already there,
            // and only a blank name is filled.
            if (tutti)
                shared::tastiera.TestoIniziale = T(ctDestinazioneA);
            const bool errore = nazione(ctDestinazioneA, 1);
            if (!errore) {
                const QString iso = Trim(shared::ricerche.NazioneTrovata.CodiceISO);
                riempi(ctDestinazioneA, iso);
                if (iso != Trim(shared::tastiera.TestoIniziale) || VuotoTestata(T(ctPaeseDestinazione)))
                    riempi(ctPaeseDestinazione, RTrim(shared::ricerche.NazioneTrovata.Descrizione));
            }
            return errore;
        }
        case ctDestinazioneB: return !VuotoTestata(T(ctDestinazioneB));
        case ctPaeseOrigine: return paese(ctPaeseOrigine, 2, ctPaeseOrigine, Nessuna);
        case ctPaeseDestinazione: return paese(ctPaeseDestinazione, 2, ctPaeseDestinazione, ctDestinazioneA);
        case ctResa: {
            // Cleared so that states left by an earlier lookup are not taken for this code's. A
            // single state, such as "2", fills its box directly; with "23" the box is left for a
            // choice between the two.
            ricerche.StatoResa.clear();
            const bool errore = CodiceTabellaErratoTestata("RESE", T(ctResa));
            if (!errore && RTrim(ricerche.StatoResa).size() == 1)
                riempi(ctResaStato, RTrim(ricerche.StatoResa));
            return errore;
        }
        case ctResaStato:
            // The terms are looked up again because this box may be checked alone. The lookup must
            // stay the first operand below, as it supplies the states the last one reads. It
            // accepts blank terms, so these need their own test.
            ricerche.StatoResa.clear();
            return CodiceTabellaErratoTestata("RESE", T(ctResa)) || VuotoTestata(T(ctResa)) ||
                   !ricerche.StatoResa.contains(Trim(T(ctResaStato)));
        case ctTransazione: return CodiceTabellaErratoTestata("TRANSAZIONI", T(ctTransazione));
        case ctConto: return conto();
        case ctOperazione: operazione(); return esito.errore != 0 || esito.codice != 0;
        default: return false;
        }
    }

    // Whether box i is examined at all.
    bool esaminata(CasellaTestata i, bool tutti, bool parziale) const
    {
        switch (i) {
        case ctSpeditoreN:
        case ctSpeditore1:
        case ctDestinatarioN:
        case ctDestinatario1: {
            const bool separato = i <= ctSpeditore1 ? stato.separatoEsportatore : stato.separatoDestinatario;
            // In a walk the parties are checked only when ModoControllo is "B". Alone, a party box
            // is skipped when its text is unchanged and its address is in the separated layout; in
            // the other layout it is examined even if unchanged.
            return tutti ? shared::avvio.ModoControllo == QLatin1String("B")
                         : !(T(i) == shared::tastiera.TestoIniziale && separato);
        }
        case ctDichiaranteN:
        case ctTrasportoInterno:
        case ctUfficioUscita:
        case ctResa:
        case ctMoneta:
        // A partial model may leave these boxes blank, but a value given in them is still checked.
        case ctTransazione: return !(parziale && VuotoTestata(T(i)));
        case ctResaStato: return !VuotoTestata(T(ctResaStato));
        default: return true;
        }
    }
};

// The boxes that have a check, in the order of the walk.
const CasellaTestata Esaminate[] = {
    ctSpeditoreN,
    ctSpeditore1,
    ctDestinatarioN,
    ctDestinatario1,
    ctDichiaranteN,
    ctNazionePartenza,
    ctContenitori,
    ctNazioneFrontiera,
    ctTrasportoFrontiera,
    ctTrasportoInterno,
    ctUfficioUscita,
    ctLocalizzazione,
    ctUfficioA,
    ctFormulario,
    ctDichiarazione,
    ctTransito,
    ctArticoli,
    ctPrimaDestinazione,
    ctPaeseTransazione,
    ctPaeseSpedizione,
    ctSpedizioneA,
    ctSpedizioneB,
    ctDestinazioneA,
    ctDestinazioneB,
    ctPaeseOrigine,
    ctPaeseDestinazione,
    ctResa,
    ctResaStato,
    ctMoneta,
    ctTransazione,
    ctConto,
    ctOperazione,
};

} // namespace

void PassiTestata::cercaFido(model::ModelloAperto& aperto)
{
    // conto puts the trimmed box text in CodiceRicerca just before this step, so the default hands
    // it back as the choice. ControllaContoDebito still decides whether it is accepted.
    aperto.soggetti.CodiceFidoScelto = ricerche.CodiceRicerca;
}

bool CodiceSpeciale(const QString& numero)
{
    // The text is compared, not its numeric value: "07" is not a special code.
    const QString n = Trim(numero);
    return n == QLatin1String("7") || n == QLatin1String("8") || n == QLatin1String("9");
}

EsitoTestata ControllaCaselleTestata(TestiTestata& testi, int posizione, const StatoTestata& stato, PassiTestata& passi,
                                     model::ModelloAperto& aperto)
{
    ControlloTestata k{testi, stato, passi, aperto, {}};
    if (posizione == 0)
        return k.esito;
    shared::ricerche.ClasseAnagrafica = QStringLiteral(" ");
    // A position of 118 walks the boxes of index 18 and above, while 18 checks that box alone.
    const bool tutti = posizione >= 100;
    const int inizio = tutti ? posizione - 100 : posizione;
    const bool parziale = aperto.modello.ModelloParziale == QLatin1String("S");

    for (CasellaTestata i : Esaminate) {
        // The box index is compared, not the place in the list, so the list may follow an order
        // other than that of the indexes. A position with no check matches nothing and gives an
        // outcome without error.
        if (tutti ? i < inizio : i != posizione)
            continue;
        if (!k.esaminata(i, tutti, parziale)) {
            // A partial model without an office of exit keeps no modes of transport.
            if (i == ctUfficioUscita) {
                // ufficio does not run for a skipped office, so the shared modes and the
                // description are blanked here; otherwise those of an earlier office would remain.
                shared::ricerche.UfficioUscita.MEZZI = QString(8, QLatin1Char(' '));
                k.esito.riq29 = QStringLiteral(" ");
            }
            continue;
        }
        k.esito.errore = i;
        if (k.casella(i, tutti)) {
            // Keeps a failure from being returned with 0, which callers read as no error.
            if (k.esito.errore == 0)
                k.esito.errore = i;
            // A non-empty check character stops the walk at the exporter's number, so a failure of
            // a later box carries an empty detail.
            k.esito.dettaglio = k.esito.carattereControllo.value_or(QString());
            return k.esito;
        }
        // Passing checks often leave the index set above in place, so it is cleared before the
        // next box and for the final return.
        k.esito.errore = 0;
    }
    return k.esito;
}

QString TestoErroreTestata(int n, const TestiTestata& testi, const QString& carattereControllo,
                           const std::array<QString, 10>& codiciOperazione, int& focus)
{
    focus = 0;
    switch (n) {
    case ctSpeditoreN:
        if (carattereControllo == QLatin1String("!"))
            return QStringLiteral("PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA");
        if (!carattereControllo.isEmpty())
            return QStringLiteral("PARTITA IVA DELLO SPEDITORE ERRATA: CHECK-DIGIT=") + carattereControllo;
        return QStringLiteral("PARTITA IVA DELLO SPEDITORE NON INDICATA");
    case ctSpeditore1: return QStringLiteral("SPEDITORE INESISTENTE O NON INDICATO");
    case ctDestinatarioN: return QStringLiteral("PARTITA IVA DEL DESTINATARIO ERRATA");
    case ctDestinatario1: return QStringLiteral("DESTINATARIO INESISTENTE");
    case ctDichiaranteN: return QStringLiteral("PARTITA IVA DEL DICHIARANTE ERRATA O NON INDICATA");
    case ctNazionePartenza: return QStringLiteral("NAZIONALITA' MEZZO ALLA PARTENZA ERRATA O NON INDICATA");
    case ctContenitori: return QStringLiteral("INDICAZIONE CONTENITORI ERRATA O ASSENTE");
    case ctNazioneFrontiera: return QStringLiteral("NAZIONALITA' MEZZO ALLA FRONTIERA ERRATA O NON INDICATA");
    case ctTrasportoFrontiera: return QStringLiteral("MODO DI TRASPORTO ALLA FRONTIERA ERRATO O NON INDICATO");
    case ctTrasportoInterno: return QStringLiteral("MODO DI TRASPORTO INTERNO ERRATO O NON INDICAT0");
    case ctUfficioUscita: return QStringLiteral("UFFICIO DI USCITA ERRATO O NON INDICATO");
    case ctLocalizzazione: return QStringLiteral("LOCALIZZAZIONE MERCI ERRATO O NON INDICATO");
    case ctUfficioA: return QStringLiteral("UFFICIO DI SPEDIZIONE ERRATO O NON INDICATO");
    case ctFormulario: return QStringLiteral("TIPO FORMULARIO ERRATO");
    case ctDichiarazione: return QStringLiteral("TIPO DICHIARAZIONE ERRATO");
    case ctTransito: return QStringLiteral("TIPO SPEDIZIONE ERRATO");
    case ctArticoli: return QStringLiteral("INDICARE IL NUMERO DEGLI ARTICOLI\nValori ammessi: da 1 a 40");
    case ctPrimaDestinazione: return QStringLiteral("CODICE PAESE PRIMA DESTINAZIONE ERRATO");
    case ctPaeseTransazione: return QStringLiteral("CODICE PAESE TRANSAZIONE ERRATO");
    case ctPaeseSpedizione: return QStringLiteral("PAESE DI ESPORTAZIONE ERRATO O NON INDICATO");
    case ctSpedizioneA: return QStringLiteral("CODICE PAESE DI SPEDIZIONE ERRATO O NON INDICATO");
    case ctSpedizioneB: return QStringLiteral("PROVINCIA DI SPEDIZIONE ERRATA O NON INDICATA");
    case ctDestinazioneA: return QStringLiteral("CODICE PAESE DI DESTINAZIONE ERRATO O NON INDICATO");
    case ctDestinazioneB: return QStringLiteral("NON INDICARE LA PROVINCIA DI DESTINAZIONE");
    case ctPaeseOrigine: return QStringLiteral("PAESE DI ORIGINE ERRATO");
    case ctPaeseDestinazione: return QStringLiteral("PAESE DI DESTINAZIONE ERRATO O NON INDICATO");
    case ctResa: return QStringLiteral("CODICE RESA ERRATO O NON INDICATO");
    case ctResaStato:
        // The states shown are those of the latest terms lookup, so the message has to be built
        // before another lookup changes them.
        return QStringLiteral("STATISTICO LUOGO RESA ERRATO O NON INDICATO (") + ricerche.StatoResa + QLatin1Char(')');
    case ctMoneta: return QStringLiteral("MONETA TOTALE FATTURATO ERRATA");
    case ctTransazione: return QStringLiteral("NATURA DELLA TRANSAZIONE ERRATA O NON INDICATA");
    case ctConto: return QStringLiteral("DATA SCADENZA TEMPORANEA ERRATA O NON INDICATA");
    case ctOperazione: {
        QString testo = QStringLiteral("TIPO DICHIARAZIONI ERRATO O INCONGRUENTE: ");
        // With kind "Z" the one code accepted is "S", so it is named alone. For other kinds "S" is
        // left out of the list: codes A, B, S and blanks give "A/B".
        if (Trim(testi[ctDichiarazione]) == QLatin1String("Z"))
            return testo + QStringLiteral("(S)");
        testo += codiciOperazione[0];
        for (size_t k = 1; k < codiciOperazione.size(); ++k)
            if (!VuotoTestata(codiciOperazione[k]) && codiciOperazione[k] != QLatin1String("S"))
                testo += QLatin1Char('/') + codiciOperazione[k];
        return testo;
    }
    case ErrProvinciaSpedizione: return QStringLiteral("NON INDICARE LA PROVINCIA DI ESPORTAZIONE");
    case ErrMezzoUfficio:
        // Both the mode and the office check raise this error. The focus goes to the mode of
        // transport in either case, even when the failing box is the office.
        focus = ctTrasportoFrontiera;
        return QStringLiteral("TIPO MEZZO INCONGRUENTE CON UFFICIO USCITA");
    // Errors 80 to 83 share the exporter's first line as focus, while 84 to 87 each lead to a
    // different line of the consignee.
    case 80:
    case 81:
    case 82:
    case 83: focus = ctSpeditore1; return QStringLiteral("DATI DELL'ESPORTATORE INCOMPLETI");
    case 84: focus = ctDestinatario1; return QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
    case 85: focus = ctDestinatario3; return QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
    case 86: focus = ctDestinatario4; return QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
    case 87: focus = ctDestinatario5; return QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
    case 90: return QStringLiteral("INDICARE IL CAP DELL'OBBLIGATO");
    case 91: return QStringLiteral("INDICARE LA LOCALITA' DELL'OBBLIGATO");
    case 92: return QStringLiteral("INDICARE L'INDIRIZZO DELL'OBBLIGATO");
    case 93: return QStringLiteral("INDICARE IL NOME DELL'OBBLIGATO");
    case 94: return QStringLiteral("INDICARE IL NOME DEL RAPPRESENTANTE");
    // A number without a case gives an empty text and leaves the focus at 0.
    default: return QString();
    }
}

} // namespace editor
