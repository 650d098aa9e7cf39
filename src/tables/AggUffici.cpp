/*
 * Edits the exit offices table through the shared record editor, adding checks and lookups that
 * tie several boxes together. Leaving a box runs ControllaCampo, which passes a snapshot of all
 * the texts to ControllaCasellaUfficio and then puts the texts it returns into the boxes. Ricerca
 * does the reverse: it opens a lookup for the current box and spreads the chosen code over its
 * neighbours. Both talk to the lookup code through the global shared::ricerche, so the window
 * keeps the code to hand back in its own member and restores it on closing.
 */
#include "tables/AggUffici.h"
#include "platform/os/columns.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/Etichette.h"
#include "platform/os/traccia.h"

namespace tables {

namespace {

using shared::RigaTabella;

// The number of mode boxes and of MEZZI characters shown; it must match the range cMezzo1 to
// cMezzo8 in the header.
constexpr int LunghezzaMezzi = 8;

bool Paese(int i)
{
    return i == AggUffici::cNazione || i == AggUffici::cNazione1 || i == AggUffici::cNazione2 ||
           i == AggUffici::cNazione3;
}
bool Dogana(int i)
{
    return i == AggUffici::cDogana || i == AggUffici::cDogana1 || i == AggUffici::cDogana2 || i == AggUffici::cDogana3;
}
// Each of these boxes opens a run of three consecutive numbers: description, country, customs
// code. The checks and lookups reach the neighbours by adding or subtracting 1 and 2, so the order
// of the Casella values must not change.
bool DescrizionePassaggio(int i)
{
    return i == AggUffici::cDescrizione || i == AggUffici::cPassaggio1 || i == AggUffici::cPassaggio2 ||
           i == AggUffici::cPassaggio3;
}
bool Mezzo(int i) { return i >= AggUffici::cMezzo1 && i <= AggUffici::cMezzo8; }

// A field box: shown as stored (one blank for none) up to its length, written back trimmed.
shared::RigaRecord Campo(int i, forms::Twips posto, int limite, const char* campo)
{
    // The lambdas below outlive this call, so they capture the field name and the limit by value.
    const QString nome = QString::fromLatin1(campo);
    const bool numeri = i == AggUffici::cDogana;
    // The EDI description and the destination are left out because Ricerca has no branch for them.
    const bool ricerca = i != AggUffici::cDescrizioneEdi && i != AggUffici::cDestinazione;
    return {i,
            posto,
            limite,
            numeri ? shared::TastiNumeri : shared::TastiMaiuscole,
            ricerca,
            [nome, limite](const RigaTabella& r) { return shared::NullStr(r[nome]).left(limite); },
            [nome](RigaTabella& r, const QString& t) { r.imposta(nome, shared::TrimSpazi(t)); },
            nullptr};
}

shared::ParametriRecord ParametriUffici()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("UFFICIUSCITA");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA UFFICIUSCITA");
    p.titolo = QStringLiteral("VARIAZIONE UFFICI DI USCITA");
    p.scorrimento = QStringLiteral("GESTIONE UFFICI DI USCITA");
    p.variazione = QStringLiteral("VARIAZIONE UFFICI DI USCITA");
    p.inserimento = QStringLiteral("INSERIMENTO UFFICI DI USCITA");
    p.lunghezzaChiave = 20;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE DI UFFICIO DI USCITA");
    p.domandaInserimento = QStringLiteral("UFFICIO DI USCITA INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'UFFICIO");
    p.contestoAggiornamento = QStringLiteral("NON MEMORIZZO L'UFFICIO DI USCITA ");
    // The messages are keyed by box number, the same number a failed check returns as its error.
    for (int i : {AggUffici::cNazione, AggUffici::cNazione1, AggUffici::cNazione2, AggUffici::cNazione3})
        p.errori[i] = QStringLiteral("NAZIONALITA' DELL'UFFICIO ERRATA O NON INDICATA");
    for (int i : {AggUffici::cDogana, AggUffici::cDogana1, AggUffici::cDogana2, AggUffici::cDogana3})
        p.errori[i] = QStringLiteral("UFFICIO CEE ERRATO O NON INDICATO");
    const char* ordinali[] = {"PRIMO", "SECONDO", "TERZO", "QUARTO", "QUINTO", "SESTO", "SETTIMO", "OTTAVO"};
    // The word follows the box position: k = 2 gives cMezzo3's place, cMezzo1 + 2, and the text
    // TERZO TIPO MEZZO ERRATO.
    for (int k = 0; k < LunghezzaMezzi; ++k)
        p.errori[AggUffici::cMezzo1 + k] = QString::fromLatin1(ordinali[k]) + QStringLiteral(" TIPO MEZZO ERRATO");
    p.movimento = shared::MovimentoRecord::Caselle;
    p.invioTab = {AggUffici::cMezzo8};
    p.giuDallaChiave = true;
    p.cancellaInTransazione = false;
    p.erroreSeChiusa = false;
    p.flagAggiornamento = true;
    p.preimpostato = true;
    p.comandoInCorso = true;
    p.tabellaRicerca = QStringLiteral("UFFICIUSCITA");

    shared::RigaRecord descrizione = Campo(AggUffici::cDescrizione, {1815, 630, 2265, 360}, 17, "Descrizione");
    // Replaces the writer made by Campo: a description left empty is stored as
    // shared::avvio.Spazio instead of an empty text.
    descrizione.scrivi = [](RigaTabella& r, const QString& t) {
        const QString d = shared::TrimSpazi(t);
        r.imposta(QStringLiteral("Descrizione"), d.isEmpty() ? shared::avvio.Spazio : d);
    };
    p.caselle = {descrizione, Campo(AggUffici::cNazione, {1815, 1035, 510, 360}, 3, "Nazione"),
                 Campo(AggUffici::cDogana, {2310, 1035, 870, 360}, 6, "CODDOGANA"),
                 Campo(AggUffici::cDescrizioneEdi, {4005, 1035, 3750, 360}, 30, "DESCRIZIONEEDI")};
    const char* passaggi[][3] = {{"PASSAGGIO1", "NAZIONE1", "CODDOGANA1"},
                                 {"PASSAGGIO2", "NAZIONE2", "CODDOGANA2"},
                                 {"PASSAGGIO3", "NAZIONE3", "CODDOGANA3"}};
    const int sinistre[] = {1815, 3555, 5310};
    for (int k = 0; k < 3; ++k) {
        // Three numbers per office of passage: cPassaggio1 is 5, so k = 1 gives 8, which is
        // cPassaggio2, with its country at 9 and its customs code at 10.
        const int base = AggUffici::cPassaggio1 + 3 * k;
        p.caselle.push_back(Campo(base, {sinistre[k], 1575, 1635, 360}, 12, passaggi[k][0]));
        p.caselle.push_back(Campo(base + 1, {sinistre[k], 1980, 510, 360}, 3, passaggi[k][1]));
        p.caselle.push_back(Campo(base + 2, {sinistre[k] + 495, 1980, 870, 360}, 6, passaggi[k][2]));
    }
    p.caselle.push_back(Campo(AggUffici::cDestinazione, {1800, 2520, 2985, 360}, 23, "DESTINAZIONE"));
    // The modes: one character each of MEZZI, cut or padded to eight; written by the window.
    for (int k = 0; k < LunghezzaMezzi; ++k)
        p.caselle.push_back({AggUffici::cMezzo1 + k,
                             {1800 + 315 * k, 3105, 330, 360},
                             1,
                             shared::TastiNumeri,
                             true,
                             [k](const RigaTabella& r) {
                                 // A null field counts as an empty text, so all eight boxes come
                                 // out blank. With MEZZI holding 14, box k = 0 shows 1, k = 1
                                 // shows 4 and the others a blank.
                                 const QVariant m = r[QStringLiteral("MEZZI")];
                                 const QString mezzi = m.isNull() ? QString() : m.toString();
                                 return shared::TestoFisso(mezzi, LunghezzaMezzi).mid(k, 1);
                             },
                             nullptr,
                             nullptr});
    return p;
}

shared::DisegnoRecord DisegnoUffici()
{
    shared::DisegnoRecord d;
    d.larghezza = 7830;
    d.altezza = 3900;
    d.lcod = {945, 180, 800, 240};
    d.cod1 = {1815, 90, 2580, 360};
    d.indietro = {4545, 90, 420, 330};
    d.annulla = {4995, 90, 1230, 330};
    d.avanti = {6255, 90, 420, 330};
    d.conferma = {6120, 2430, 1635, 375};
    d.elimina = {6120, 2790, 1635, 375};
    d.uscita = {6120, 3150, 1635, 375};
    d.punti = 9.75;
    return d;
}

} // namespace

// The answer comes in two parts: the return value, and the country left in the shared
// NazioneTrovata. A caller that wants the ISO code must read it before another country lookup
// replaces it.
bool NazioneErrata(const QString& testo)
{
    // The lookup works on a copy, so the text of the caller cannot change.
    QString t = testo;
    shared::CercaNazione(t, 1);
    return shared::TrimSpazi(shared::ricerche.NazioneTrovata.CodiceISO).isEmpty();
}

// Blank boxes add nothing, so gaps close up: 1, blank, 4 and five blanks give 14 and a final
// blank, and the modes show in the first two boxes when the record is read again. With no mode at
// all the result is the single blank.
QString MezziUfficio(const QStringList& modi)
{
    QString mezzi;
    for (const QString& m : modi)
        mezzi += shared::TrimSpazi(m);
    return mezzi + QLatin1Char(' ');
}

// Touches no box itself: it reads the texts by box number and returns either an error or the texts
// to put in. It does change the shared lookup fields, NomeTabella and CodiceRicerca among them,
// which is why the window keeps its own copy of the code to hand back.
EsitoUfficio ControllaCasellaUfficio(int i, const shared::CaselleRecord::Testi& testi)
{
    EsitoUfficio e;
    auto& r = shared::ricerche;
    shared::ChiudiTabDog();
    const QString testo = testi[i];
    if (Paese(i)) {
        // A box emptied of every character passes; one blank is looked up and fails.
        if (shared::ZeriSinistra(testo, 3).isEmpty())
            return e;
        // A country that is found comes back as its ISO code and replaces what was typed. The
        // customs code check needs this, since it uses the country box as the first part of its
        // key.
        if (NazioneErrata(testo))
            e.esito = {i, {}};
        else
            e.caselle[i] = shared::ricerche.NazioneTrovata.CodiceISO;
        return e;
    }
    if (Dogana(i)) {
        // An empty customs code passes without a lookup, even when the country beside it is filled
        // in.
        if (shared::TrimSpazi(testo).isEmpty())
            return e;
        r.NomeTabella = QStringLiteral("UFFICICEE");
        // The key joins the country box just before this one and the code typed here: IT and
        // 123456 look up IT123456. Trimming both keeps blanks out of the middle of the key.
        r.CodiceRicerca = shared::TrimSpazi(testi[i - 1]) + shared::TrimSpazi(testo);
        if (shared::CodiceErrato(0)) {
            e.esito = {i, {}};
            return e;
        }
        const QString descrizione = shared::TrimSpazi(r.DescrizioneTrovata);
        // The office's description only fills an empty box, so a text typed by the user is kept.
        if (!descrizione.isEmpty() && shared::TrimSpazi(testi[i - 2]).isEmpty())
            e.caselle[i - 2] = r.DescrizioneTrovata;
        // The EDI description, unlike the one above, is replaced at each successful check, so that
        // it follows the code.
        if (i == AggUffici::cDogana)
            e.caselle[AggUffici::cDescrizioneEdi] = r.DescrizioneTrovata;
        return e;
    }
    // The comparison is between texts: an empty box, a blank and 0 are not greater than 0 and pass
    // unchecked, while the digits 1 to 9 are looked up.
    if (Mezzo(i) && testo > QLatin1String("0")) {
        r.NomeTabella = QStringLiteral("TIPIMEZZO");
        r.CodiceRicerca = testo;
        if (shared::CodiceErrato(1))
            e.esito = {i, {}};
    }
    return e;
}

// The code handed in is copied here, before the checks and lookups of this window start to
// overwrite CodiceRicerca.
AggUffici::AggUffici()
    : EditorRecord(QStringLiteral("AggUffici"), ParametriUffici(), DisegnoUffici()),
      codiceUscita_(shared::ricerche.CodiceRicerca)
{
    Etichetta(Lcod);
    Etichetta(Ldesc.add(0, {90, 585, 1455, 420}, QStringLiteral("Ufficio di Uscita (Riq. 29)")));
    Etichetta(Ldesc.add(4, {120, 1125, 1620, 195}, QStringLiteral("Codice Doganale")));
    Etichetta(Ldesc.add(5, {3375, 1125, 510, 285}, QStringLiteral("Descr.")));
    Etichetta(Ldesc.add(1, {90, 1530, 1635, 420}, QStringLiteral("Uffici di Passaggio (Riq. 51)")));
    Etichetta(Ldesc.add(6, {135, 2070, 1620, 195}, QStringLiteral("Codici Doganali")));
    Etichetta(Ldesc.add(2, {90, 2520, 1635, 420}, QStringLiteral("Ufficio di Destinaz. (Riq. 53)")));
    Etichetta(Ldesc.add(3, {90, 3105, 1635, 420}, QStringLiteral("Modi di trasporto possibili")));
    // The number of the box clicked is ignored, because Ricerca works on the current box.
    Btxt.DblClick = [this](int) { Ricerca(); };
}

void AggUffici::Metti(int i, const QString& testo)
{
    Btxt[i].setText(os::leftColumns(testo, Btxt[i].MaxLength()).toString());
}

void AggUffici::ControllaCampo(int i)
{
    auto& m = shared::messaggi;
    // While the check runs NumeroErrore holds the number of the box; at the end it takes the
    // outcome of the check.
    m.NumeroErrore = i;
    EsitoUfficio e;
    try {
        e = ControllaCasellaUfficio(i, caselle().testi(Btxt));
    } catch (const dao::Error& scartato) {
        // A table of the checks that cannot be read: the box counts as wrong.
        SARVEL_ERRORE_ATTESO(scartato);
        e.esito = {i, {}};
    }
    // The list of texts is empty after a failed check, so a wrong box stays as typed and its
    // neighbours are untouched.
    for (const auto& [casella, testo] : e.caselle)
        Metti(casella, testo);
    m.NumeroErrore = e.esito.errore;
}

// Opens the lookup suited to the current box and copies the choice back. ComandoInCorso and the
// skipping of the box checks stay set for the whole lookup and are undone on the last lines, so a
// branch added here must not return early.
void AggUffici::Ricerca()
{
    auto& r = shared::ricerche;
    shared::ricerche.ComandoInCorso = 9;
    ImpostaSaltaControllo(true);
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    const int c = CampoCorrente();
    const auto testo = [this](int i) { return shared::TrimSpazi(Btxt[i].Text()); };
    // Read after the lookup has closed: an empty code means nothing was chosen, and the boxes keep
    // their texts.
    const auto scelta = [&r] { return shared::TrimSpazi(r.CodiceRicerca); };
    if (c == 0) {
        if (Cod1.Enabled())
            RicercaChiave();
    } else if (DescrizionePassaggio(c)) {
        r.NomeTabella = QStringLiteral("UFFICICEE");
        r.DescrizioneRicerca = testo(c);
        shared::RicercaTabella();
        if (!scelta().isEmpty()) {
            // A chosen office is split after two characters: IT123456 puts IT in the country box
            // and 123456 in the customs code box. The description the search started from stays as
            // it is.
            Metti(c + 1, scelta().left(2));
            Metti(c + 2, scelta().mid(2));
            if (c == cDescrizione)
                Metti(cDescrizioneEdi, r.DescrizioneRicerca);
        }
    } else if (Paese(c)) {
        r.NomeTabella = QStringLiteral("NAZIONI");
        r.CodiceRicerca = testo(c);
        shared::RicercaTabella();
        if (!scelta().isEmpty())
            Metti(c, scelta());
    } else if (Dogana(c)) {
        r.NomeTabella = QStringLiteral("UFFICICEE");
        r.CodiceRicerca = testo(c - 1) + testo(c);
        shared::RicercaTabella();
        if (!scelta().isEmpty()) {
            Metti(c, scelta().mid(2));
            // As in the check on leaving the box, the description is filled in only where there is
            // none.
            if (testo(c - 2).isEmpty())
                Metti(c - 2, r.DescrizioneRicerca);
        }
    } else if (Mezzo(c)) {
        r.NomeTabella = QStringLiteral("TIPIMEZZO");
        shared::RicercaTabella();
        if (!scelta().isEmpty())
            Metti(c, scelta());
    }
    shared::ricerche.ComandoInCorso = 0;
    ImpostaSaltaControllo(false);
}

// A mode box holding "0" is emptied.
void AggUffici::PreparaConferma()
{
    // An emptied box adds nothing when MezziUfficio joins the modes, whereas a 0 left in place
    // would be stored as a mode.
    for (int i = cMezzo1; i <= cMezzo8; ++i)
        if (Btxt[i].Text() == QLatin1String("0"))
            Btxt[i].setText(QString());
}

// The mode boxes have no writer of their own, since a single field holds all of them; MEZZI is
// therefore composed here in one go, in box order.
void AggUffici::ScriviAltro(RigaTabella& riga, bool)
{
    QStringList modi;
    for (int i = cMezzo1; i <= cMezzo8; ++i)
        modi << Btxt[i].Text();
    riga.imposta(QStringLiteral("MEZZI"), MezziUfficio(modi));
}

void AggUffici::DopoConferma()
{
    // The member is updated as well as the shared field, because a later lookup clears the shared
    // one and closing the window restores it from the member.
    codiceUscita_ = Cod1.Text();
    shared::ricerche.CodiceRicerca = codiceUscita_;
    FineComando();
}

// The caller reads the office named by CodiceRicerca: the one confirmed last, or the one handed
// in, never a code a lookup or a check of this window used.
void AggUffici::Form_Unload(int& Cancel)
{
    // The base class unloads first, so that whatever it does with CodiceRicerca is overridden by
    // the next line.
    EditorRecord::Form_Unload(Cancel);
    shared::ricerche.CodiceRicerca = codiceUscita_;
}

void MostraAggUffici()
{
    AggUffici f;
    f.Show(forms::vbModal);
}

} // namespace tables
