/*
 * Lists the coded mentions matching what is typed and hands the confirmed one back in
 * tariffa.MenzioneScelta. Form_Load opens the connection, then the table, then reads the code
 * length, which sizes the box and later cuts the code out of a list row. The list window
 * underneath fills the list through Popola and takes the chosen row through Conferma. Connection
 * and table are held from load to unload.
 */
#include "tariff/GesMenz.h"

#include "platform/dao_values/dao_values.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "tariff/dati/RecordMenzione.h"
#include "tariff/dati/TabelleClienti.h"
#include "platform/os/traccia.h"

namespace tariff {

namespace {

// Lines listed before the long-list question.
constexpr int RigheMenzioniSenzaDomanda = 1000;

} // namespace

GesMenz::GesMenz()
    : FinestraElenco(QStringLiteral("GesMenz")),
      tasti_(shared::TastiFinestra(*this).proprie({{forms::vbKeyReturn, shared::QualsiasiShift, [this](int KeyCode) {
                                                        Invio(KeyCode);
                                                        return shared::EsitoTasto::Preso;
                                                    }}}))
{
    setCaption(QStringLiteral("(HALVIT)            RICERCA TABELLA:  XXX"));
    Collega(Frame1, cmdRt, Lista, {{3870, 180, 1275, 375}, {5175, 180, 1275, 375}, {6480, 180, 1275, 375}}, tasti_);
    Move(0, 0, 11865, 6270);
    Frame1.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Lcod.setFontBold(true);
    Lcod.setBackColor(shared::ColoreBanda);
    CodTab.setFont(shared::FontElenco, shared::PuntiElenco);
    // Box and label stay hidden until Form_Load has the connection, the table and the code length;
    // a load that fails earlier leaves them hidden.
    Lcod.setVisible(false);
    CodTab.setVisible(false);
    TabOrder({&CodTab, &cmdRt[1], &cmdRt[0], &cmdRt[2], &Lista, &Frame1, &Lcod});
    primaRiga_ = true;

    CodTab.GotFocus = [this] { Casella_GotFocus(CodTab); };
    CodTab.Change = [this] { Casella_Change(CodTab); };
}

GesMenz::~GesMenz() = default;

void GesMenz::Form_Load()
{
    auto& r = shared::ricerche;
    r.RicercaCaricata = true;
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    const QString caption = Caption();
    setCaption(caption.left(caption.indexOf(QStringLiteral("XXX"))) + QStringLiteral("MENZIONI CODIFICATE"));
    // Raised while the load fills the controls and lowered on both ways out, the early return
    // included.
    blocco_ = true;
    Azzera();
    try {
        db_ = ApriArchivioMenzioni();
        ApriTabelle();
        if (!tabella_.Aperta()) {
            r.RicercaCaricata = false;
            blocco_ = false;
            return;
        }
        r.LunghezzaRicerca = LunghezzaCodiceMenzione(db_);
        // 120 twips a character plus 120 of margin: a code length of 4 gives a box 600 wide.
        CodTab.setWidth(r.LunghezzaRicerca * 120 + 120);
        CodTab.setMaxLength(r.LunghezzaRicerca);
        Lcod.setVisible(true);
        CodTab.setVisible(true);
        CodTab.setText(tariffa.MenzioneScelta.CodiceMenzione);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        r.RicercaCaricata = false;
    }
    blocco_ = false;
}

void GesMenz::Form_Activate()
{
    // A code handed in by a caller other than the menu has already been copied into the box by
    // Form_Load, so the focus can go straight to the list.
    if (!shared::ricerche.RicercaDaMenu && !tariffa.MenzioneScelta.CodiceMenzione.isEmpty() && Lista.canFocus())
        Lista.SetFocus();
    // Emptied once used, so closing the window without confirming leaves no code chosen.
    tariffa.MenzioneScelta.CodiceMenzione.clear();
}

void GesMenz::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesMenz::Form_Unload(int&)
{
    tabella_.Chiudi();
    db_.reset();
}

void GesMenz::ApriTabelle()
{
    if (db_)
        tabella_.Apri(db_, QStringLiteral("TabellaMenzioni"), QStringLiteral("primaria"),
                      QStringLiteral("ERRORE IN APERTURA TABELLA MENZIONI"));
}

QStringList GesMenz::ApriTabSql(const QString& testo, int limite)
{
    for (;;) {
        try {
            // A missing connection is raised as a dao::Error so that it reaches the same
            // Retry/Cancel question as a failed read; refusing the retry gives an empty list.
            if (!db_)
                throw dao::Error(3024);
            return RigheMenzioni(db_, testo, shared::ricerche.LunghezzaRicerca, limite);
        } catch (const dao::Error& e) {
            if (!shared::ChiediRiprova(QStringLiteral("ERRORE IN APERTURA SQL - TABELLA MENZIONI"), e))
                return {};
        }
    }
}

// One row past the limit is requested to learn whether there are more: 1000 rows are listed
// without a question, 1001 bring it up. Yes reads again without a limit, No keeps the first 1000.
// While the shared answer stays vbYes, later fills read everything at once.
void GesMenz::PopolaMenzioni(const QString& testo)
{
    auto& r = shared::ricerche;
    Lista.Clear();
    QStringList righe = ApriTabSql(testo, r.RispostaElencoLungo == forms::vbYes ? -1 : RigheMenzioniSenzaDomanda + 1);
    if (righe.size() > RigheMenzioniSenzaDomanda && r.RispostaElencoLungo == forms::vbNo) {
        r.RispostaElencoLungo =
            forms::MsgBox(QStringLiteral("OLTRE 50 ELEMENTI: ESTRAGGO TUTTO?"),
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1, QStringLiteral("ELENCO LUNGO"));
        if (r.RispostaElencoLungo == forms::vbYes)
            righe = ApriTabSql(testo, -1);
        else
            righe = righe.mid(0, RigheMenzioniSenzaDomanda);
    }
    shared::RiempiLista(Lista, righe);
}

void GesMenz::Popola(forms::TextBox& box) { PopolaMenzioni(box.Text()); }

void GesMenz::Conferma()
{
    // Cleared first because PrendiRiga does nothing when no row is selected; the empty code then
    // means no choice.
    tariffa.MenzioneScelta.CodiceMenzione.clear();
    PrendiRiga();
}

void GesMenz::PrendiRiga()
{
    const int i = Lista.ListIndex();
    // A list row begins with the code, so its first LunghezzaRicerca characters are the key for
    // the table.
    if (i >= 0)
        LeggiTabelle(Lista.List(i).left(shared::ricerche.LunghezzaRicerca));
}

void GesMenz::LeggiTabelle(const QString& Elemento)
{
    // Emptied before the search, so a closed table or an absent code leaves no texts of an earlier
    // mention.
    tariffa.MenzioneScelta.pulisci();
    if (!tabella_.Aperta() || !tabella_.Cerca(QStringLiteral("="), {Elemento}))
        return;
    const shared::RigaTabella riga = tabella_.Riga();
    tariffa.MenzioneScelta.CodiceMenzione = riga[QStringLiteral("MenzCodice")].toString();
    for (int k = 0; k < NumeroTestiMenzione; ++k) {
        const QVariant v = riga[QString::fromLatin1(CampiMenzione[size_t(k)])];
        tariffa.MenzioneScelta.impostaTesto(k, v.isNull() ? QString() : v.toString());
    }
}

void GesMenz::Seleziona()
{
    if (Lista.canFocus())
        Lista.SetFocus();
}

void MostraGesMenz()
{
    GesMenz finestra;
    finestra.Load();
    finestra.Show(forms::vbModal);
}

} // namespace tariff
