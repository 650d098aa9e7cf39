// The header window's box checks with their lookups and automatic fills, its error messages with
// the offer to force them, and the confirmation that saves header and footer.
#include "editor/FexTesta.h"

#include "model/Modello.h"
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
#include "shared/servizi/programma.h"

namespace editor {

using model::modello;
using model::RTrim;
using model::Trim;
using shared::editor;
using shared::messaggi;
using shared::ricerche;

namespace {

// Boxes that the check examines, in order.
const int Esaminati[] = {1,  2,  7,  8,  13, 18, 19, 21, 22, 23, 26, 27, 28, 33, 34, 35,
                         39, 45, 46, 49, 50, 51, 52, 53, 54, 55, 56, 58, 59, 62, 66, 67};

bool Vuoto(const QString& s) { return Trim(s).isEmpty(); }

// A code-table check that accepts a blank code.
bool CodiceTabellaErrato(const char* tabella, const QString& codice)
{
    ricerche.NomeTabella = QLatin1String(tabella);
    ricerche.CodiceRicerca = codice;
    return shared::CodiceErrato(0);
}

QString CampoTesto(dao::Recordset& rs, const char* nome)
{
    try {
        return shared::NullStr(rs[QLatin1String(nome)]);
    } catch (const dao::Error&) {
        return QStringLiteral(" ");
    }
}

} // namespace

// ---- one box or every box from a position -----------------------------------------------------

void FexTesta::ControllaCampo(int Index)
{
    messaggi.CodiceErrore = 0;
    messaggi.NumeroErrore = 0;
    CampoInErrore = 0;
    if (Index == 0)
        return;
    shared::ClasseAnagrafica = QStringLiteral(" ");
    const bool tutti = Index >= 100;
    const int inizio = tutti ? Index - 100 : Index;
    const bool parziale = modello.ModelloParziale == QLatin1String("S");

    for (int i : Esaminati) {
        if (tutti ? i < inizio : i != Index)
            continue;
        switch (i) {
        case 1:
        case 2:
        case 7:
        case 8: {
            const bool separato = i <= 2 ? IndirizzoSeparatoEsportatore : IndirizzoSeparatoDestinatario;
            if (tutti ? shared::avvio.ModoControllo != QLatin1String("B")
                      : (T(i) == shared::tastiera.TestoIniziale && separato))
                continue;
            break;
        }
        case 13:
        case 23:
        case 26:
        case 56:
        case 59:
        case 62:
            if (parziale && Vuoto(T(i))) {
                if (i == 26) {
                    shared::UfficioUscita.MEZZI = QString(8, QLatin1Char(' '));
                    Riq29.setText(QStringLiteral(" "));
                }
                continue;
            }
            break;
        case 58:
            if (Vuoto(T(58)))
                continue;
            break;
        default: break;
        }

        CampoInErrore = i;
        bool errore = false;
        switch (i) {
        case 1:
        case 2:
        case 7:
        case 8: errore = ControllaSoggetto(i); break;
        case 13: errore = Vuoto(T(13)); break;
        case 18:
            if (Vuoto(T(18)))
                setT(18, shared::avvio.NazioneNazionale);
            errore = ControllaNazione(0, 1);
            if (!errore) {
                setT(18, Trim(shared::NazioneTrovata.CodiceISO));
                if (Vuoto(T(21)))
                    setT(21, T(18));
            }
            break;
        case 19: {
            const QString c = Trim(T(19));
            errore = !(c.isEmpty() || c == QLatin1String("0") || c == QLatin1String("1"));
            break;
        }
        case 21:
            if (Vuoto(T(21)))
                break;
            errore = ControllaNazione(0, 1);
            if (!errore) {
                setT(21, Trim(shared::NazioneTrovata.CodiceISO));
                if (Vuoto(T(18)))
                    setT(18, T(21));
            }
            break;
        case 22:
        case 26: ControllaMezzoUfficio(i); break;
        case 23: errore = CodiceTabellaErrato("TIPIMEZZO", T(23)); break;
        case 27: ControllaLocalizzazione(); break;
        case 28:
            errore = CodiceTabellaErrato("DOGANE", T(28));
            if (!errore)
                // The office's description as line 1 keeps it: no longer than the box takes.
                setT(29, Vuoto(T(28)) ? QStringLiteral(" ")
                                      : RTrim(ricerche.DescrizioneTrovata.left(Txt[29].MaxLength())));
            break;
        case 33:
            errore = CodiceTabellaErrato("DICHIARAZIONI", T(33));
            if (!errore && !Vuoto(T(33)))
                errore = Trim(ricerche.TipoDichiarazione) != Trim(shared::avvio.TipoImEx);
            break;
        case 34: {
            const QString d = RTrim(T(34));
            errore = d != QLatin1String("A") && d != QLatin1String("D") && d != QLatin1String("Z");
            break;
        }
        case 35: errore = CodiceTabellaErrato("TIPITRANSITO", T(35)); break;
        case 39: {
            double n = 0;
            if (!shared::LeggiNumero(Trim(T(39)), n) || n == 0)
                n = 1;
            errore = n > 40;
            break;
        }
        case 45:
        case 46:
        case 59:
            errore = ControllaNazione(0, 1);
            if (!errore)
                setT(i, Trim(shared::NazioneTrovata.CodiceISO));
            break;
        case 49:
            // In the walk a blank name with a code (the national country shown for a blank code)
            // is filled from the code when box 15 a is examined: the code shown is the code kept.
            if (tutti && Vuoto(T(49)) && !Vuoto(T(50)))
                break;
            errore = ControllaNazione(0, 2);
            if (!errore) {
                setT(49, RTrim(shared::NazioneTrovata.Descrizione));
                setT(50, Trim(shared::NazioneTrovata.CodiceISO));
            }
            break;
        case 50:
            errore = ControllaNazione(0, 1);
            if (!errore) {
                setT(49, RTrim(shared::NazioneTrovata.Descrizione));
                setT(50, Trim(shared::NazioneTrovata.CodiceISO));
            }
            break;
        case 51:
            if (Trim(T(50)) != shared::avvio.NazioneNazionale) {
                if (!Vuoto(T(51))) {
                    messaggi.CodiceErrore = 71;
                    errore = true;
                }
            } else {
                errore = CodiceTabellaErrato("PROVINCIE", T(51));
            }
            break;
        case 52:
            if (tutti)
                shared::tastiera.TestoIniziale = T(52);
            errore = ControllaNazione(0, 1);
            if (!errore) {
                const QString iso = Trim(shared::NazioneTrovata.CodiceISO);
                setT(52, iso);
                if (iso != Trim(shared::tastiera.TestoIniziale) || Vuoto(T(55)))
                    setT(55, RTrim(shared::NazioneTrovata.Descrizione));
            }
            break;
        case 53: errore = !Vuoto(T(53)); break;
        case 54:
            errore = ControllaNazione(0, 2);
            if (!errore)
                setT(54, RTrim(shared::NazioneTrovata.Descrizione));
            break;
        case 55:
            errore = ControllaNazione(0, 2);
            if (!errore) {
                setT(55, RTrim(shared::NazioneTrovata.Descrizione));
                setT(52, Trim(shared::NazioneTrovata.CodiceISO));
            }
            break;
        case 56:
            ricerche.StatoResa.clear();
            errore = CodiceTabellaErrato("RESE", T(56));
            if (!errore && RTrim(ricerche.StatoResa).size() == 1)
                setT(58, RTrim(ricerche.StatoResa));
            break;
        case 58:
            ricerche.StatoResa.clear();
            errore = CodiceTabellaErrato("RESE", T(56)) || Vuoto(T(56)) || !ricerche.StatoResa.contains(Trim(T(58)));
            break;
        case 62: errore = CodiceTabellaErrato("TRANSAZIONI", T(62)); break;
        case 66:
            if (Trim(T(66)) == Trim(soggetti.CodiceFidoScelto))
                break;
            soggetti.CodiceFidoScelto.clear();
            modello.Testata.BolContoDebito.pulisci();
            if (!Vuoto(T(66))) {
                ricerche.CodiceRicerca = Trim(T(66));
                ricerche.DescrizioneRicerca.clear();
                if (!collegamenti_.cercaFido.assente()) {
                    collegamenti_.cercaFido();
                } else {
                    soggetti.CodiceFidoScelto = ricerche.CodiceRicerca; // no search: the code typed
                }
                setT(66, soggetti.CodiceFidoScelto);
            }
            errore = !ControllaContoDebito(Trim(soggetti.CodiceFidoScelto));
            break;
        case 67: ControllaBox49(); break;
        default: break;
        }
        // The steps with failures of their own leave CampoInErrore or CodiceErrore set.
        if (i == 22 || i == 26 || i == 27 || i == 67)
            errore = CampoInErrore != 0 || messaggi.CodiceErrore != 0;
        if (i >= 1 && i <= 8 && !errore && CampoInErrore != i)
            errore = false;
        if (errore) {
            if (CampoInErrore == 0)
                CampoInErrore = i;
            return;
        }
        CampoInErrore = 0;
    }
}

bool FexTesta::ControllaSoggetto(int Index)
{
    model::RecordTestata& t = modello.Testata;
    const bool esportatore = Index <= 2;
    const int base = esportatore ? 1 : 7;
    const QString numero = esportatore ? t.Bol02SpeditorePiva.trimmed() : t.Bol08DestinatarioPiva.trimmed();
    const QString riga = esportatore ? t.Bol02Speditore1.trimmed() : t.Bol08Destinatario1.trimmed();
    if (Trim(T(base)) == numero && Trim(T(base + 1)) == riga)
        return false;

    const bool perNumero = Index == base;
    if (esportatore && CodiceSpeciale()) {
        if (perNumero)
            GestisciCointestatari();
        CampoInErrore = 0;
        return false;
    }
    CampoInErrore = Index;
    (esportatore ? t.BolSpKmitt : t.BolSpKdest) = 0;
    const QString testo = Trim(T(Index));
    if (perNumero) {
        if (esportatore)
            CarattereControllo.clear();
        if (testo.isEmpty() || testo == QLatin1String("0"))
            return false;
        if (esportatore) {
            CarattereControllo = shared::ControllaPivaCf(testo);
            if (!CarattereControllo.isEmpty())
                return true;
        }
    } else if (testo.isEmpty()) {
        return esportatore;
    }

    soggetti.TipoSoggetto = esportatore ? 1 : 7;
    SaltaUscitaCampo = true;
    const bool nessuno = perNumero ? shared::CercaClientePerPartitaIva(testo) : shared::CercaClientePerAcronimo(testo);
    if (!nessuno && shared::ClienteTrovato.CliCodice != 0) {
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
        if (shared::ClienteTrovato.CliCodice != 0)
            return false;
        CampoInErrore = Index;
        return true;
    }
    rievidenzia();
    return false;
}

void FexTesta::ControllaMezzoUfficio(int Index)
{
    model::RecordTestata& t = modello.Testata;
    const QString mezzo = Trim(T(22));
    if (Index == 22) {
        ricerche.NomeTabella = QStringLiteral("TIPIMEZZO");
        ricerche.CodiceRicerca = T(22);
        Tipo18.setCaption(QString());
        // A blank mode of transport is its own error, which the walk offers for forcing.
        if (mezzo.isEmpty()) {
            CampoInErrore = 22;
            return;
        }
        CampoInErrore = 22;
        shared::CercaCodiceTabella(T(22), 1);
        if (!ricerche.CodiceTrovato.isEmpty() && ricerche.RsTabDog)
            Tipo18.setCaption(RTrim(CampoTesto(*ricerche.RsTabDog, "tipo")));
        shared::ChiudiTabDog();
        ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
        QString mezzi;
        shared::CercaCodiceTabella(Trim(T(26)), 1);
        if (!ricerche.CodiceTrovato.isEmpty() && ricerche.RsTabDog)
            mezzi = CampoTesto(*ricerche.RsTabDog, "MEZZI");
        shared::ChiudiTabDog();
        CampoInErrore = 0;
        if (!Vuoto(mezzi) && !mezzi.contains(mezzo)) {
            CampoInErrore = 22;
            messaggi.CodiceErrore = 72;
        }
        return;
    }

    const QString testo = Trim(T(26));
    if (testo == Trim(t.BolRiq29C)) {
        CampoInErrore = 0;
        return;
    }
    CampoInErrore = 26;
    ricerche.CodiceRicerca = testo;
    if (testo.isEmpty())
        return;
    ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
    shared::CercaUfficioUscita(testo, model::CampiUfficioModello());
    if (ricerche.CodiceTrovato.isEmpty()) {
        if (ricerche.NumeroTrovati == 0) {
            shared::ChiudiTabDog();
            messaggi.CodiceErrore = 76;
            return;
        }
        shared::ChiudiTabDog();
        CampoCorrente = 26;
        editor.RitornoDaRicerca = true;
        RicercaCampo();
        shared::LeggiUfficioUscita(ricerche.CodiceRicerca, model::CampiUfficioModello());
    }
    shared::ChiudiTabDog();
    Riq29.setText(t.Bol29UfficioUscita.rtrimmed());
    setT(26, RTrim(t.BolRiq29C));
    CampoInErrore = 0;
    if (!Vuoto(shared::UfficioUscita.MEZZI) && !shared::UfficioUscita.MEZZI.contains(mezzo)) {
        CampoInErrore = 26;
        messaggi.CodiceErrore = 72;
    }
}

void FexTesta::ControllaLocalizzazione()
{
    model::RecordTestata& t = modello.Testata;
    CampoInErrore = 27;
    const QString testo = Trim(T(27));
    if (testo == t.Bol30Localizzazione.trimmed()) {
        CampoInErrore = 0;
        return;
    }
    if (testo.isEmpty()) {
        if (!T(35).startsWith(QLatin1Char('T')))
            CampoInErrore = 0;
        return;
    }
    ricerche.NomeTabella = QStringLiteral("LUOGOVISITA");
    shared::CercaLuogoVisita(testo);
    if (ricerche.NumeroTrovati == 0)
        return;
    if (ricerche.NumeroTrovati > 1) {
        CampoCorrente = 27;
        editor.RitornoDaRicerca = true;
        RicercaCampo();
        ricerche.CodiceTrovato = ricerche.CodiceRicerca;
    }
    setT(27, ricerche.CodiceTrovato);
    t.Bol30Localizzazione = Trim(T(27));
    CampoInErrore = 0;
}

void FexTesta::ControllaBox49()
{
    model::RecordTestata& t = modello.Testata;
    CampoInErrore = 67;
    const QString testo = T(67);
    bool trovato = false;
    for (const QString& c : CodiciOperazione)
        if (testo == c) {
            trovato = true;
            break;
        }
    if (!trovato)
        return;
    bool cambiato = false;
    if (testo != t.BolDFS.str()) {
        t.BolDFS = testo;
        cambiato = true;
    }
    const bool semplificata = t.BolDFS == QLatin1String("S");
    if ((RTrim(T(34)) == QLatin1String("Z")) != semplificata)
        return;
    CampoInErrore = 0;
    CmdT[4].setVisible(semplificata);
    if (semplificata && (Vuoto(t.BolSeriePS) || cambiato)) {
        if (!Trim(t.BolSeriePS).startsWith(QLatin1String("EDI")))
            ProcSemplificata();
        else
            MostraDatiPS();
    }
}

// ---- parties ---------------------------------------------------------------------------------

void FexTesta::CompilaSoggetto(int Modo)
{
    const shared::RecordCliente& c = shared::ClienteTrovato;
    if (c.CliCodice == 0)
        return;
    model::RecordTestata& t = modello.Testata;
    QString identificativo = c.CliCodiceFiscale;
    if (!Vuoto(c.CliPartitaIva) && (Modo == 1 || Vuoto(c.CliCodiceFiscale)))
        identificativo = c.CliPartitaIva;
    const int tipo = soggetti.TipoSoggetto;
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
    setT(tipo, Trim(identificativo));
    QString citta = Trim(c.CliCap).isEmpty() ? QString() : Trim(c.CliCap) + QLatin1Char(' ');
    citta += RTrim(c.CliLocalita);
    if (!Vuoto(c.CliProvincia))
        citta = model::Adatta(citta, 32) + QLatin1Char(' ') + model::Adatta(c.CliProvincia, 3);
    int riga = tipo + 1;
    QString precedente;
    bool prima = true;
    for (const QString& valore : {Trim(c.CliRagsoc), Trim(c.CliRagsocEstesa), Trim(c.CliIndirizzo), citta}) {
        if (!prima && !Vuoto(precedente))
            ++riga;
        setT(riga, valore);
        precedente = valore;
        prima = false;
    }
    for (int r = riga + 1; r <= tipo + 4; ++r)
        setT(r, QStringLiteral(" "));
    if (tipo == 1 && !Vuoto(c.CliProvincia))
        setT(51, Trim(c.CliProvincia));
    CampoCorrente = riga;
    do
        CampoCorrente = CampoCorrente >= 68 ? 0 : CampoCorrente + 1;
    while (!CampoAccessibile());
    Fuoco(CampoCorrente);
}

void FexTesta::InserisciAnagrafica(int origine)
{
    const int salvato = messaggi.NumeroErrore;
    editor.ComandoInCorso = 9;
    const int tipo = soggetti.TipoSoggetto;
    shared::PulisciCliente();
    shared::ClienteTrovato.CliCodiceFiscale = model::Adatta(T(tipo), 16);
    shared::ClienteTrovato.CliRagsoc = model::Adatta(T(tipo + 1), 35);
    messaggi.NumeroErrore = origine;
    shared::ClasseAnagrafica.clear();
    const bool mostrata = collegamenti_.inserisciCliente();
    if (!mostrata) {
        shared::ClienteTrovato.CliCodice = 0;
        editor.ComandoInCorso = 0;
        messaggi.NumeroErrore = origine;
        return;
    }
    CompilaSoggetto(1);
    editor.ComandoInCorso = 0;
    if (shared::ClienteTrovato.CliCodice != 0) {
        messaggi.NumeroErrore = 0;
        CampoCorrente = tipo + 4;
        RiprendiFuoco();
    } else {
        messaggi.NumeroErrore = salvato;
    }
}

bool FexTesta::ControllaNazione(int obbligatorio, int modo)
{
    shared::RecordNazione& n = shared::NazioneTrovata;
    QString testo = T(CampoInErrore);
    if (modo == 1) {
        n.CodiceISO = testo;
        n.Descrizione = QStringLiteral(" ");
    } else {
        n.CodiceISO = QStringLiteral(" ");
        n.Descrizione = testo;
    }
    if (Vuoto(testo))
        return obbligatorio == 1;
    messaggi.NumeroErrore = 0;
    shared::CercaNazione(testo, modo == 1 ? 1 : 2);
    return Vuoto(n.CodiceISO);
}

// ---- error messages ------------------------------------------------------------------------

void FexTesta::MostraErrore()
{
    const int n = messaggi.CodiceErrore != 0 ? messaggi.CodiceErrore : messaggi.NumeroErrore;
    messaggi.CodiceErrore = 0;
    if (n == 0)
        return;
    if (n == 76) {
        messaggi.NumeroErrore = 26;
        messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("UFFICIO INESISTENTE: INSERISCI?"), forms::vbYesNo | forms::vbDefaultButton2,
                          QStringLiteral("SARVEL  UFFICIO INESISTENTE"));
        if (messaggi.RispostaMsgBox != forms::vbYes)
            return;
        ricerche.CodiceRicerca = Trim(T(26));
        collegamenti_.uffici();
        shared::LeggiUfficioUscita(ricerche.CodiceRicerca, model::CampiUfficioModello());
        return;
    }
    QString testo;
    int fuoco = 0;
    switch (n) {
    case 1:
        if (CarattereControllo == QLatin1String("!"))
            testo = QStringLiteral("PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA");
        else if (!CarattereControllo.isEmpty())
            testo = QStringLiteral("PARTITA IVA DELLO SPEDITORE ERRATA: CHECK-DIGIT=") + CarattereControllo;
        else
            testo = QStringLiteral("PARTITA IVA DELLO SPEDITORE NON INDICATA");
        break;
    case 2: testo = QStringLiteral("SPEDITORE INESISTENTE O NON INDICATO"); break;
    case 7: testo = QStringLiteral("PARTITA IVA DEL DESTINATARIO ERRATA"); break;
    case 8: testo = QStringLiteral("DESTINATARIO INESISTENTE"); break;
    case 13: testo = QStringLiteral("PARTITA IVA DEL DICHIARANTE ERRATA O NON INDICATA"); break;
    case 18: testo = QStringLiteral("NAZIONALITA' MEZZO ALLA PARTENZA ERRATA O NON INDICATA"); break;
    case 19: testo = QStringLiteral("INDICAZIONE CONTENITORI ERRATA O ASSENTE"); break;
    case 21: testo = QStringLiteral("NAZIONALITA' MEZZO ALLA FRONTIERA ERRATA O NON INDICATA"); break;
    case 22: testo = QStringLiteral("MODO DI TRASPORTO ALLA FRONTIERA ERRATO O NON INDICATO"); break;
    case 23: testo = QStringLiteral("MODO DI TRASPORTO INTERNO ERRATO O NON INDICAT0"); break;
    case 26: testo = QStringLiteral("UFFICIO DI USCITA ERRATO O NON INDICATO"); break;
    case 27: testo = QStringLiteral("LOCALIZZAZIONE MERCI ERRATO O NON INDICATO"); break;
    case 28: testo = QStringLiteral("UFFICIO DI SPEDIZIONE ERRATO O NON INDICATO"); break;
    case 33: testo = QStringLiteral("TIPO FORMULARIO ERRATO"); break;
    case 34: testo = QStringLiteral("TIPO DICHIARAZIONE ERRATO"); break;
    case 35: testo = QStringLiteral("TIPO SPEDIZIONE ERRATO"); break;
    case 39: testo = QStringLiteral("INDICARE IL NUMERO DEGLI ARTICOLI\nValori ammessi: da 1 a 40"); break;
    case 45: testo = QStringLiteral("CODICE PAESE PRIMA DESTINAZIONE ERRATO"); break;
    case 46: testo = QStringLiteral("CODICE PAESE TRANSAZIONE ERRATO"); break;
    case 49: testo = QStringLiteral("PAESE DI ESPORTAZIONE ERRATO O NON INDICATO"); break;
    case 50: testo = QStringLiteral("CODICE PAESE DI SPEDIZIONE ERRATO O NON INDICATO"); break;
    case 51: testo = QStringLiteral("PROVINCIA DI SPEDIZIONE ERRATA O NON INDICATA"); break;
    case 52: testo = QStringLiteral("CODICE PAESE DI DESTINAZIONE ERRATO O NON INDICATO"); break;
    case 53: testo = QStringLiteral("NON INDICARE LA PROVINCIA DI DESTINAZIONE"); break;
    case 54: testo = QStringLiteral("PAESE DI ORIGINE ERRATO"); break;
    case 55: testo = QStringLiteral("PAESE DI DESTINAZIONE ERRATO O NON INDICATO"); break;
    case 56: testo = QStringLiteral("CODICE RESA ERRATO O NON INDICATO"); break;
    case 58:
        testo = QStringLiteral("STATISTICO LUOGO RESA ERRATO O NON INDICATO (") + ricerche.StatoResa + QLatin1Char(')');
        break;
    case 59: testo = QStringLiteral("MONETA TOTALE FATTURATO ERRATA"); break;
    case 62: testo = QStringLiteral("NATURA DELLA TRANSAZIONE ERRATA O NON INDICATA"); break;
    case 66: testo = QStringLiteral("DATA SCADENZA TEMPORANEA ERRATA O NON INDICATA"); break;
    case 67: {
        testo = QStringLiteral("TIPO DICHIARAZIONI ERRATO O INCONGRUENTE: ");
        if (Trim(T(34)) == QLatin1String("Z")) {
            testo += QStringLiteral("(S)");
        } else {
            testo += CodiciOperazione[0];
            for (size_t k = 1; k < CodiciOperazione.size(); ++k)
                if (!Vuoto(CodiciOperazione[k]) && CodiciOperazione[k] != QLatin1String("S"))
                    testo += QLatin1Char('/') + CodiciOperazione[k];
        }
        break;
    }
    case 71: testo = QStringLiteral("NON INDICARE LA PROVINCIA DI ESPORTAZIONE"); break;
    case 72:
        testo = QStringLiteral("TIPO MEZZO INCONGRUENTE CON UFFICIO USCITA");
        fuoco = 22;
        break;
    case 80:
    case 81:
    case 82:
    case 83:
        testo = QStringLiteral("DATI DELL'ESPORTATORE INCOMPLETI");
        fuoco = 2;
        break;
    case 84:
        testo = QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
        fuoco = 8;
        break;
    case 85:
        testo = QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
        fuoco = 10;
        break;
    case 86:
        testo = QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
        fuoco = 11;
        break;
    case 87:
        testo = QStringLiteral("DATI DEL DESTINATARIO INCOMPLETI");
        fuoco = 12;
        break;
    case 90: testo = QStringLiteral("INDICARE IL CAP DELL'OBBLIGATO"); break;
    case 91: testo = QStringLiteral("INDICARE LA LOCALITA' DELL'OBBLIGATO"); break;
    case 92: testo = QStringLiteral("INDICARE L'INDIRIZZO DELL'OBBLIGATO"); break;
    case 93: testo = QStringLiteral("INDICARE IL NOME DELL'OBBLIGATO"); break;
    case 94: testo = QStringLiteral("INDICARE IL NOME DEL RAPPRESENTANTE"); break;
    default: break;
    }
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
    const shared::RecordCliente& c = shared::ClienteTrovato;
    if (c.CliCodice == 0) {
        DatiSoggetto = {QString(), QString(), QString(), QString()};
        return;
    }
    DatiSoggetto = {c.CliRagsoc, c.CliIndirizzo, c.CliCap, c.CliLocalita};
}

void FexTesta::DatiEsportatore()
{
    const model::RecordTestata& t = modello.Testata;
    if (t.BolSpKmitt != 0) {
        LeggiDatiCliente(t.BolSpKmitt);
    } else if (!Vuoto(t.BolCFPI1)) {
        if (t.BolSpCoint != 0)
            LeggiDatiCliente(t.BolSpCoint);
        else
            DatiSoggetto = {t.Bol02Speditore1, QStringLiteral("*"), t.Bol02Speditore2.str().left(5),
                            t.Bol02Speditore2.str().mid(6)};
    } else {
        DatiSoggetto = {t.Bol02Speditore1, t.Bol02Speditore3, t.Bol02Speditore4, t.Bol02Speditore5};
    }
}

void FexTesta::DatiDestinatario()
{
    const model::RecordTestata& t = modello.Testata;
    if (t.BolSpKdest != 0)
        LeggiDatiCliente(t.BolSpKdest);
    else
        DatiSoggetto = {t.Bol08Destinatario1, t.Bol08Destinatario3, t.Bol08Destinatario4, t.Bol08Destinatario5};
}

void FexTesta::ControllaCompletezza()
{
    messaggi.NumeroErrore = 0;
    messaggi.CodiceErrore = 0;
    const model::RecordPiede& p = modello.Piede;
    const bool transito = modello.Testata.Bol01Transito.str().startsWith(QLatin1Char('T'));
    struct Passo {
        int numero;
        std::function<bool()> manca;
    };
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
        collegamenti_.sigilli();
}

bool FexTesta::ControllaContoDebito(const QString& codice)
{
    model::RecordTestata& t = modello.Testata;
    t.BolContoDebito.pulisci();
    if (codice.isEmpty())
        return true;
    try {
        if (!shared::avvio.DbDogana)
            return false;
        auto rs = shared::avvio.DbDogana->openTable(QStringLiteral("TabellaFidi"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), codice);
        if (rs->noMatch())
            return false;
        const QDate oggi = shared::Oggi();
        const auto data = [&rs](const char* nome) -> QDate {
            const double giorno = (*rs)[QLatin1String(nome)].toDouble();
            if (giorno == 0)
                return QDate();
            return dao::serialToDate(double(qRound64(giorno)));
        };
        const QDate inizio = data("Validita1");
        const QDate fine = data("Validita2");
        if (inizio.isValid() && inizio > oggi)
            return false;
        if (fine.isValid() && fine < oggi)
            return false;
        t.BolContoDebito = CampoTesto(*rs, "CodFidoG");
        model::RecordPiede& p = modello.Piede;
        const auto copia = [&rs](const char* nome, auto& campo) {
            const QString v = CampoTesto(*rs, nome);
            if (Vuoto(v))
                return;
            campo = Trim(v) == QLatin1String(".") ? QStringLiteral(" ") : v;
        };
        copia("facoltPI", p.Bol50ObbligatoPiva);
        copia("facoltR1", p.Bol50Descrizione1);
        copia("facoltR2", p.Bol50Descrizione2);
        copia("facoltR3", p.Bol50Descrizione3);
        copia("facoltRap", p.Bol50Rappresentante);
        return true;
    } catch (const dao::Error&) {
        return false;
    }
}

void FexTesta::AggiornaPagamentiTributi()
{
    shared::ApriConRiprova(model::ApriTabTributi);
    if (!model::tabelleModello.TabTributiAperta)
        return;
    dao::Recordset& rs = *model::tabelleModello.RsTributi;
    const bool conto = !modello.Testata.BolContoDebito.vuoto();
    for (int n = 1; n <= editor.NumeroArticoli; ++n) {
        try {
            rs.seek(QStringLiteral("="), QVariantList{modello.ChiaveModello, n});
            if (rs.noMatch())
                continue;
        } catch (const dao::Error&) {
            continue;
        }
        const QString contesto = QStringLiteral("TRIBUTI");
        if (shared::EseguiEdit(rs, contesto) != 0)
            continue;
        try {
            for (int j = 1; j <= 8; ++j) {
                if (Vuoto(CampoTesto(rs, QStringLiteral("Bol47Tributo%1").arg(j).toLatin1().constData())))
                    continue;
                const QByteArray nome = QStringLiteral("Bol47Pagamento%1").arg(j).toLatin1();
                const QString modo = Trim(CampoTesto(rs, nome.constData()));
                if (modo != QLatin1String("G") && conto)
                    rs[QLatin1String(nome)] = QStringLiteral("G");
                else if (modo == QLatin1String("G") && !conto)
                    rs[QLatin1String(nome)] = QStringLiteral("A");
            }
        } catch (const dao::Error& e) {
            shared::EseguiUpdate(rs, contesto); // reports the refusal and cancels the edit
            continue;
        }
        shared::EseguiUpdate(rs, contesto);
    }
    model::ChiudiTabTributi();
}

void FexTesta::ConfermaModello()
{
    if (editor.ArticoliAperti) {
        VaiArticoli();
        return;
    }
    if (editor.PiedeAperto) {
        VaiPiede();
        return;
    }
    forms::DoEvents();
    int risultato = 0;
    ControllaTutto(risultato);
    if (risultato > 0) {
        Fuoco(CampoRitorno);
        return;
    }
    MemorizzaTestata();

    const model::RecordTestata& t = modello.Testata;
    bool completezza = true;
    if (modello.TransitoNonSemplificato != QLatin1String("S")) {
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
            editor.ComandoInCorso = 0;
            if (messaggi.RispostaMsgBox == forms::vbYes) {
                if (PassoCompletezza >= 80 && PassoCompletezza <= 83)
                    PassoCompletezza = 83;
                else if (PassoCompletezza >= 84 && PassoCompletezza <= 87)
                    PassoCompletezza = 89;
                ++PassoCompletezza;
                continue;
            }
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

    editor.FlagAggiornamento = true;
    if (shared::MostraErrore(model::SalvaModello()) != 0) {
        forms::MsgBox(QStringLiteral("SALVATAGGIO ANNULLATO: LA BOLLA  ") + QString::number(modello.ChiaveModello) +
                          QStringLiteral("  NON E' STATA MODIFICATA"),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL: ERRORE UPDATE"));
        return;
    }

    // The office of box A is recorded once; any error is ignored.
    try {
        if (shared::avvio.DbDogana) {
            auto rs = shared::avvio.DbDogana->openTable(QStringLiteral("DoganeEDI"));
            rs->setIndex(QStringLiteral("primaria"));
            bool nuovo = true;
            try {
                rs->seek(QStringLiteral("="), t.BolSezioneDoganale.str());
                nuovo = rs->noMatch();
            } catch (const dao::Error&) {
            }
            if (nuovo) {
                rs->addNew();
                (*rs)["CODICE"] = t.BolSezioneDoganale.str();
                (*rs)["Descrizione"] = t.BolADescrizione1.trimmed();
                rs->update();
            }
        }
    } catch (const dao::Error&) {
    }

    editor.ModelloSalvato = true;
    if (editor.StampaDopoConferma)
        collegamenti_.stampa();
    Unload();
}

} // namespace editor
