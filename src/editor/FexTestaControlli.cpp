// The header window's box checks with their lookups and automatic fills, its error messages with
// the offer to force them, and the confirmation that saves header and footer.
#include "editor/FexTesta.h"
#include "editor/TotaliTestata.h"
#include "editor/dati/TestataDati.h"

#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/forms.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Orologio.h"
#include "shared/accesso/Clienti.h"
#include "shared/finestre/EleCli.h"
#include "shared/servizi/Controlli.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Forzatura.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

namespace editor {

using model::RTrim;
using model::Trim;
using shared::messaggi;
using shared::ricerche;

namespace {

bool Vuoto(const QString& s) { return Trim(s).isEmpty(); }

} // namespace

// ---- one box or every box from a position -----------------------------------------------------

// The steps of the checks that need this window.
class FexTesta::Passi : public PassiTestata {
public:
    explicit Passi(FexTesta& f) : f_(f) {}

    // Writes to the window what the checks have decided so far, then forgets it: the list is
    // cleared and the optional results are reset, so a later call applies just what came after.
    // ControllaCampo calls it once more when the checks return, for results that no step has
    // brought over yet.
    void allinea(TestiTestata& testi, EsitoTestata& esito) override
    {
        for (CasellaTestata c : esito.riempite)
            f_.setT(c, testi[c]);
        esito.riempite.clear();
        if (esito.tipo18)
            f_.Tipo18.setCaption(*esito.tipo18);
        if (esito.riq29)
            f_.Riq29.setText(*esito.riq29);
        if (esito.pulsantePS)
            f_.CmdT[4].setVisible(*esito.pulsantePS);
        esito.tipo18.reset();
        esito.riq29.reset();
        esito.pulsantePS.reset();
    }
    // Other steps, such as the party search, write to the boxes directly through setT, so the
    // checks' copy of the texts is out of date after them and is taken again from the window.
    void rileggi(TestiTestata& testi) override { testi = Caselle().testi(f_.Txt); }
    void cointestatari() override { f_.GestisciCointestatari(); }
    bool soggetto(CasellaTestata casella, const QString& testo) override { return f_.CercaSoggetto(casella, testo); }
    void ricerca(CasellaTestata casella) override
    {
        f_.ImpostaCampo(casella);
        f_.aperto_.RitornoDaRicerca = true;
        f_.RicercaCampo();
    }
    void cercaFido(model::ModelloAperto& aperto) override
    {
        if (!f_.collegamenti_.cercaFido.assente())
            f_.collegamenti_.cercaFido(aperto);
        else
            PassiTestata::cercaFido(aperto); // no search: the code typed
    }
    void proceduraSemplificata() override { f_.ProcSemplificata(); }
    void datiPS() override { f_.MostraDatiPS(); }

private:
    FexTesta& f_;
};

StatoTestata FexTesta::Stato() const
{
    return {IndirizzoSeparatoEsportatore, IndirizzoSeparatoDestinatario, CodiciOperazione};
}

// Runs the checks over a copy of the box texts and brings the outcome back: the box in error goes
// to CampoInErrore and the message code to messaggi.CodiceErrore, where MostraErrore picks it up.
// The earlier error is cleared first, because InserisciAnagrafica, reached through CercaSoggetto,
// saves NumeroErrore and may put it back.
void FexTesta::ControllaCampo(int Index)
{
    messaggi.CodiceErrore = 0;
    messaggi.NumeroErrore = 0;
    CampoInErrore = 0;
    Passi passi(*this);
    TestiTestata testi = Caselle().testi(Txt);
    EsitoTestata esito = ControllaCaselleTestata(testi, Index, Stato(), passi, aperto_);
    passi.allinea(testi, esito);
    if (esito.carattereControllo)
        CarattereControllo = *esito.carattereControllo;
    CampoInErrore = esito.errore;
    messaggi.CodiceErrore = esito.codice;
}

// The party of a number or first-line box, searched in the registry: a party found fills the
// block; a missing one is offered for insertion. True when the box stays in error.
bool FexTesta::CercaSoggetto(CasellaTestata casella, const QString& testo)
{
    const bool esportatore = casella <= ctSpeditore1;
    const bool perNumero = casella == ctSpeditoreN || casella == ctDestinatarioN;
    // CompilaSoggetto and InserisciAnagrafica read the side from here, 1 for the exporter and 7
    // for the consignee, so it must be set before either runs.
    aperto_.soggetti.TipoSoggetto = esportatore ? 1 : 7;
    // Raised before the lookup, which may show a list, and before the question, as both can take
    // the focus. In this method it is lowered after an insertion.
    SaltaUscitaCampo = true;
    // Three outcomes come back: true when nothing matches, false with a nonzero CliCodice when a
    // party was chosen, false with a zero code when the list was left without a choice.
    const bool nessuno = perNumero ? shared::CercaClientePerPartitaIva(testo) : shared::CercaClientePerAcronimo(testo);
    if (!nessuno && shared::ricerche.ClienteTrovato.CliCodice != 0) {
        CompilaSoggetto(1);
        return false;
    }
    // The box with the focus gets its focus look again; the party stays a free address.
    auto rievidenzia = [this] {
        if (auto* box = dynamic_cast<forms::TextBox*>(ActiveControl()); box && box->Name() == QLatin1String("Txt"))
            EvidenziaCampo(box->Index());
    };
    // Parties were listed and none was chosen: nothing is asked, the party stays as typed.
    if (!nessuno) {
        rievidenzia();
        return false;
    }
    messaggi.RispostaMsgBox =
        forms::MsgBox(esportatore ? QStringLiteral("ANAGRAFICA SPEDITORE INESISTENTE: INSERISCI?")
                                  : QStringLiteral("ANAGRAFICA DESTINATARIO INESISTENTE: INSERISCI?"),
                      forms::vbYesNo | forms::vbDefaultButton2, QStringLiteral("SARVEL  ANAGRAFICA INESISTENTE"));
    if (messaggi.RispostaMsgBox == forms::vbYes) {
        InserisciAnagrafica(perNumero ? 1 : 2);
        SaltaUscitaCampo = false;
        // A party inserted through the entry window passes.
        return shared::ricerche.ClienteTrovato.CliCodice == 0;
    }
    rievidenzia();
    return false;
}

// ---- parties ---------------------------------------------------------------------------------

void FexTesta::CompilaSoggetto(int Modo)
{
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    // Without a party found nothing is touched, so InserisciAnagrafica can call this method before
    // it knows whether one was inserted.
    if (c.CliCodice == 0)
        return;
    model::RecordTestata& t = aperto_.modello.Testata;
    // The tax code is the starting choice; the VAT number replaces it when present and either Modo
    // is 1 or the tax code is blank. With both present, Modo 1 gives the VAT number and another
    // value the tax code.
    QString identificativo = c.CliCodiceFiscale;
    if (!Vuoto(c.CliPartitaIva) && (Modo == 1 || Vuoto(c.CliCodiceFiscale)))
        identificativo = c.CliPartitaIva;
    const int tipo = aperto_.soggetti.TipoSoggetto;
    if (tipo == 1) {
        t.BolSpKmitt = c.CliCodice;
        t.Bol02SpeditorePiva = identificativo;
        t.Bol02Speditore1 = Trim(c.CliRagsoc);
        ImpostaRigheIndirizzo(QStringLiteral("M"));
    } else if (tipo == 7) {
        t.BolSpKdest = c.CliCodice;
        t.Bol08DestinatarioPiva = identificativo;
        t.Bol08Destinatario1 = Trim(c.CliRagsoc);
        ImpostaRigheIndirizzo(QStringLiteral("D"));
    } else {
        return;
    }
    // The block from its number box: N., then the lines 1 to 5.
    const int numero = tipo == 1 ? ctSpeditoreN : ctDestinatarioN;
    setT(CasellaTestata(numero), Trim(identificativo));
    // Postal code and locality are joined with one space, as in "20100 MILANO"; without a postal
    // code the line starts with the locality. A province, when present, is added after the text
    // has been fitted to 32 characters.
    QString citta = Trim(c.CliCap).isEmpty() ? QString() : Trim(c.CliCap) + QLatin1Char(' ');
    citta += RTrim(c.CliLocalita);
    if (!Vuoto(c.CliProvincia))
        citta = model::Adatta(citta, 32) + QLatin1Char(' ') + model::Adatta(c.CliProvincia, 3);
    int riga = numero + 1;
    QString precedente;
    bool prima = true;
    // The line advances just when the value before it was not blank, so a blank value is
    // overwritten by the next one. Without an extended name, the name goes to numero + 1, the
    // address to numero + 2 and the town to numero + 3.
    for (const QString& valore : {Trim(c.CliRagsoc), Trim(c.CliRagsocEstesa), Trim(c.CliIndirizzo), citta}) {
        if (!prima && !Vuoto(precedente))
            ++riga;
        setT(CasellaTestata(riga), valore);
        precedente = valore;
        prima = false;
    }
    for (int r = riga + 1; r <= numero + 4; ++r)
        setT(CasellaTestata(r), QStringLiteral(" "));
    if (tipo == 1 && !Vuoto(c.CliProvincia))
        setT(ctSpedizioneB, Trim(c.CliProvincia));
    ImpostaCampo(riga);
    // Moves from the last line filled to the next box that can be entered, going round from
    // ctMagazzino to ctNostre. It relies on at least one box being accessible.
    do
        ImpostaCampo(CampoCorrente() >= ctMagazzino ? ctNostre : CampoCorrente() + 1);
    while (!CampoAccessibile(CampoCorrente()));
    Fuoco(CampoCorrente());
}

// Opens the entry window on a record prefilled from the boxes and judges the result by
// ClienteTrovato.CliCodice, which CercaSoggetto also tests afterwards: nonzero means inserted.
void FexTesta::InserisciAnagrafica(int origine)
{
    // NumeroErrore is borrowed below to carry the origin, so its value is kept and put back when
    // the window closes without a party.
    const int salvato = messaggi.NumeroErrore;
    ricerche.ComandoInCorso = 9;
    const bool esportatore = aperto_.soggetti.TipoSoggetto == 1;
    shared::PulisciCliente();
    shared::ricerche.ClienteTrovato.CliCodiceFiscale =
        model::Adatta(T(esportatore ? ctSpeditoreN : ctDestinatarioN), 16);
    shared::ricerche.ClienteTrovato.CliRagsoc = model::Adatta(T(esportatore ? ctSpeditore1 : ctDestinatario1), 35);
    messaggi.NumeroErrore = origine;
    shared::ricerche.ClasseAnagrafica.clear();
    const bool mostrata = collegamenti_.inserisciCliente(aperto_);
    if (!mostrata) {
        shared::ricerche.ClienteTrovato.CliCodice = 0;
        ricerche.ComandoInCorso = 0;
        messaggi.NumeroErrore = origine;
        return;
    }
    CompilaSoggetto(1);
    ricerche.ComandoInCorso = 0;
    if (shared::ricerche.ClienteTrovato.CliCodice != 0) {
        messaggi.NumeroErrore = 0;
        ImpostaCampo(esportatore ? ctSpeditore4 : ctDestinatario4); // line 4 of the block
        RiprendiFuoco();
    } else {
        messaggi.NumeroErrore = salvato;
    }
}

// ---- error messages ------------------------------------------------------------------------

void FexTesta::MostraErrore()
{
    // A code left by the checks goes before the box or step number. It is consumed at once, so the
    // same code is not shown twice, while NumeroErrore stays for the caller, to know where to
    // return.
    const int n = messaggi.CodiceErrore != 0 ? messaggi.CodiceErrore : messaggi.NumeroErrore;
    messaggi.CodiceErrore = 0;
    if (n == 0)
        return;
    if (n == ErrUfficioInesistente) {
        messaggi.NumeroErrore = ctUfficioUscita;
        messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("UFFICIO INESISTENTE: INSERISCI?"), forms::vbYesNo | forms::vbDefaultButton2,
                          QStringLiteral("SARVEL  UFFICIO INESISTENTE"));
        if (messaggi.RispostaMsgBox != forms::vbYes)
            return;
        ricerche.CodiceRicerca = Trim(T(ctUfficioUscita));
        collegamenti_.uffici();
        shared::LeggiUfficioUscita(ricerche.CodiceRicerca, model::CampiUfficioModello(aperto_.modello));
        // The walk goes on from its first box, whatever the offices window left behind.
        messaggi.NumeroErrore = 0;
        messaggi.RispostaMsgBox = forms::vbYes;
        return;
    }
    // Zero means that the text names no box of its own; NumeroErrore then keeps the box or
    // completeness step it already had.
    int fuoco = 0;
    const QString testo = TestoErroreTestata(n, Caselle().testi(Txt), CarattereControllo, CodiciOperazione, fuoco);
    if (fuoco)
        messaggi.NumeroErrore = fuoco;
    messaggi.TestoMessaggio = shared::TestoForzatura(testo);
    messaggi.RispostaMsgBox =
        forms::MsgBox(messaggi.TestoMessaggio, forms::vbYesNo | forms::vbCritical,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(n) + QLatin1Char(')'));
}

// ---- confirm and save ------------------------------------------------------------------------

void FexTesta::LeggiDatiCliente(qint32 codice)
{
    shared::LeggiClientePerCodice(codice);
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    if (c.CliCodice == 0) {
        // A party missing from the registry gives four empty values, so each of its completeness
        // steps finds its value missing.
        DatiSoggetto = {QString(), QString(), QString(), QString()};
        return;
    }
    DatiSoggetto = {c.CliRagsoc, c.CliIndirizzo, c.CliCap, c.CliLocalita};
}

// Fills DatiSoggetto from the first source that applies: the registry when the exporter has a
// code, then the case marked by a nonblank BolCFPI1, then the header lines as they stand.
void FexTesta::DatiEsportatore()
{
    const model::RecordTestata& t = aperto_.modello.Testata;
    if (t.BolSpKmitt != 0) {
        LeggiDatiCliente(t.BolSpKmitt);
    } else if (!Vuoto(t.BolCFPI1)) {
        // Without a registry code the second line is split into postal code and locality: "20100
        // MILANO" gives "20100" and, skipping the separator, "MILANO". The asterisk fills the
        // address, so step 81 does not find it missing.
        if (t.BolSpCoint != 0)
            LeggiDatiCliente(t.BolSpCoint);
        else
            DatiSoggetto = {t.Bol02Speditore1, QStringLiteral("*"), t.Bol02Speditore2.str().left(5),
                            t.Bol02Speditore2.str().mid(6)};
    } else {
        DatiSoggetto = {t.Bol02Speditore1, t.Bol02Speditore3, t.Bol02Speditore4, t.Bol02Speditore5};
    }
}

// Overwrites the same DatiSoggetto that held the exporter's values, so it must run after the
// exporter steps.
void FexTesta::DatiDestinatario()
{
    const model::RecordTestata& t = aperto_.modello.Testata;
    if (t.BolSpKdest != 0)
        LeggiDatiCliente(t.BolSpKdest);
    else
        DatiSoggetto = {t.Bol08Destinatario1, t.Bol08Destinatario3, t.Bol08Destinatario4, t.Bol08Destinatario5};
}

// Tests the steps in order from PassoCompletezza on and stops at the first value missing, leaving
// its number in NumeroErrore and PassoCompletezza. The caller can raise PassoCompletezza and call
// again, and the steps already passed or forced are skipped. With nothing missing both return to
// zero.
void FexTesta::ControllaCompletezza()
{
    messaggi.NumeroErrore = 0;
    messaggi.CodiceErrore = 0;
    const model::RecordPiede& p = aperto_.modello.Piede;
    const bool transito = aperto_.modello.Testata.Bol01Transito.str().startsWith(QLatin1Char('T'));
    struct Passo {
        int numero;
        std::function<bool()> manca;
    };
    // Steps 80 to 83 are the exporter's, 84 to 87 the consignee's, 90 to 94 the footer's. The two
    // parties share the same tests because DatiSoggetto is refilled between them. The ascending
    // order matters: the loop leaves at 90 when the declaration is not a transit.
    const std::vector<Passo> passi = {
        {80, [this] { return Vuoto(DatiSoggetto[0]); }},
        {81, [this] { return Vuoto(DatiSoggetto[1]); }},
        {82, [this] { return Vuoto(DatiSoggetto[2]); }},
        {83, [this] { return Vuoto(DatiSoggetto[3]); }},
        {84, [this] { return Vuoto(DatiSoggetto[0]); }},
        {85, [this] { return Vuoto(DatiSoggetto[1]); }},
        {86, [this] { return Vuoto(DatiSoggetto[2]); }},
        {87, [this] { return Vuoto(DatiSoggetto[3]); }},
        {90,
         [&p] {
             double n = 0;
             return !shared::LeggiNumero(p.Bol50Descrizione3.str().left(5), n);
         }},
        {91, [&p] { return Vuoto(p.Bol50Descrizione3.str().mid(6)); }},
        {92, [&p] { return p.Bol50Descrizione2.vuoto(); }},
        {93, [&p] { return p.Bol50Descrizione1.vuoto(); }},
        {94, [&p] { return p.Bol50Rappresentante.vuoto(); }},
    };
    bool destinatario = false;
    for (const Passo& passo : passi) {
        if (passo.numero >= 90 && !transito)
            break;
        if (PassoCompletezza > passo.numero)
            continue;
        // The consignee's data are prepared by the first consignee step that runs.
        if (passo.numero >= 84 && passo.numero <= 87 && !destinatario) {
            DatiDestinatario();
            destinatario = true;
        }
        messaggi.NumeroErrore = passo.numero;
        PassoCompletezza = passo.numero;
        if (passo.manca())
            return;
    }
    messaggi.NumeroErrore = 0;
    PassoCompletezza = 0;
    if (transito)
        collegamenti_.sigilli(aperto_.modello);
}

bool FexTesta::ControllaContoDebito(const QString& codice)
{
    return editor::ControllaContoDebito(aperto_.modello, codice);
}

// Confirms in stages: open article or footer windows first, then the boxes, the totals, the
// completeness steps and the save in one transaction. Each refusal returns before Unload, so the
// header window stays open for a correction.
void FexTesta::ConfermaModello()
{
    if (aperto_.ArticoliAperti) {
        VaiArticoli();
        return;
    }
    if (aperto_.PiedeAperto) {
        VaiPiede();
        return;
    }
    if (!ControllaEMemorizza())
        return;
    // The totals are the stored rows' (a model without a stored article keeps its boxes), shown
    // as they are saved.
    PaesiNoti paesi;
    try {
        bool articoli = false;
        if (const auto totale = TotaliNelRecord(aperto_.modello, Cumulativa(), &articoli, paesi.cerca())) {
            forms::MsgBox(totale->messaggio, forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
            Fuoco(totale->casella);
            return;
        }
        if (articoli)
            AggiornaTotali();
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
        return;
    }
    // A total its field cannot hold is never stored cut.
    if (const auto totale = TotaleNonTenutoDi(aperto_.modello.Testata, Caselle().testi(Txt))) {
        forms::MsgBox(totale->messaggio, forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
        Fuoco(totale->casella);
        return;
    }

    const model::RecordTestata& t = aperto_.modello.Testata;
    // The completeness steps run when TransitoNonSemplificato is S. Otherwise they need BolDFS
    // equal to S, and are still left out when a PS series that does not start with EDI comes with
    // a number above zero: series A with number 5 skips them, series EDI1 with number 5 does not.
    bool completezza = true;
    if (aperto_.modello.TransitoNonSemplificato != QLatin1String("S")) {
        if (t.BolDFS != QLatin1String("S"))
            completezza = false;
        else if (!t.BolSeriePS.isEmpty() && !Trim(t.BolSeriePS).startsWith(QLatin1String("EDI")) && t.BolNumeroPS > 0)
            completezza = false;
    }
    if (completezza) {
        DatiEsportatore();
        for (;;) {
            ControllaCompletezza();
            if (messaggi.NumeroErrore == 0)
                break;
            MostraErrore();
            ricerche.ComandoInCorso = 0;
            if (messaggi.RispostaMsgBox == forms::vbYes) {
                // A Yes forces the whole party, not the single value: from 81 the step becomes 83
                // and then 84, the consignee's first; from 85 it becomes 89 and then 90. In the
                // footer, 92 goes on to 93.
                if (PassoCompletezza >= 80 && PassoCompletezza <= 83)
                    PassoCompletezza = 83;
                else if (PassoCompletezza >= 84 && PassoCompletezza <= 87)
                    PassoCompletezza = 89;
                ++PassoCompletezza;
                continue;
            }
            // Numbers from 90 are footer steps, corrected in the footer window; below that, the
            // number left by MostraErrore is the place the focus returns to.
            if (messaggi.NumeroErrore >= 90) {
                messaggi.NumeroErrore = 0;
                VaiPiede();
            } else {
                CampoRitorno = messaggi.NumeroErrore;
                messaggi.NumeroErrore = 0;
                Fuoco(CampoRitorno);
            }
            return;
        }
    }

    ricerche.FlagAggiornamento = true;
    // The duty lines' payment methods are rewritten in the save's own transaction: a save leaves
    // either the old lines or the new ones, never some of each.
    model::PagamentiTributi pagamenti;
    if (PagamentiDaRiscrivere) {
        shared::ApriConRiprova([this] { return model::ApriTabTributi(aperto_.tabelle); });
        if (!aperto_.tabelle.TabTributiAperta)
            return; // the opener has said why; nothing is written
        pagamenti = {true, aperto_.NumeroArticoli};
    }
    // The totals read again in the save's transaction: the header stored counts the rows stored.
    shared::Errore rifiuto =
        model::SalvaModello(aperto_.modello, aperto_.tabelle, pagamenti, [this, &paesi](model::Modello& m) {
            return TotaliNelRecordInSalvataggio(m, Cumulativa(), paesi.cerca());
        });
    if (pagamenti.riscrivi)
        model::ChiudiTabTributi(aperto_.tabelle);
    if (rifiuto) {
        // One box: what refused the save, and that nothing of the declaration was written.
        rifiuto.testo += QStringLiteral("\nSALVATAGGIO ANNULLATO: LA BOLLA  ") +
                         QString::number(aperto_.modello.ChiaveModello) + QStringLiteral("  NON E' STATA MODIFICATA");
        if (rifiuto.titolo.isEmpty())
            rifiuto.titolo = QStringLiteral("SARVEL: ERRORE UPDATE");
        shared::MostraErrore(rifiuto);
        return;
    }
    // Lowered after a successful save alone: after a refusal the next confirmation rewrites the
    // payment methods again.
    PagamentiDaRiscrivere = false;
    model::ModelloNonPiuInSospeso(aperto_.modello.ChiaveModello);

    // The office of box A is recorded once; any error is ignored.
    RegistraUfficioEdi(t.BolSezioneDoganale.str(), t.BolADescrizione1.trimmed());

    aperto_.ModelloSalvato = true;
    if (aperto_.StampaDopoConferma) {
        collegamenti_.stampa(aperto_);
        // Back from the print dialog the window's activation has cleared the flag: the save stands.
        aperto_.ModelloSalvato = true;
    }
    Unload();
}

} // namespace editor
