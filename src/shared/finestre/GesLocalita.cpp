/*
 * Searches the localities by the text in CodTab and leaves the chosen name in
 * ricerche.CodiceRicerca. RicercaLocalita loads the window, puts the text in and shows it;
 * Form_Load opens the table and sizes the box, and Form_Activate closes the window again if the
 * table stayed shut. The list is filled through Popola, and Conferma turns the chosen row into the
 * answer. The ricerche fields are shared with the other lookups, so they are cleared before and
 * during each run.
 */
#include "shared/finestre/GesLocalita.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"

namespace shared {

GesLocalita::GesLocalita()
    : FinestraElenco(QStringLiteral("GesLocalita")),
      tasti_(TastiFinestra(*this).soloUscita([this] { return !inLista_; }).proprie({TastoInvio()}))
{
    setCaption(QStringLiteral("(HALVIT)            RICERCA LOCALITA'"));
    Collega(Frame1, cmdRt, Lista, {{2745, 585, 1275, 375}, {4050, 585, 1275, 375}, {5355, 585, 1275, 375}}, tasti_);
    Move(0, 0, 9975, 6240);
    Lcod.setFontBold(true);
    Lcod.setBackColor(ColoreBanda);
    CodTab.setFont(FontElenco, PuntiElenco);
    TabOrder({&CodTab, &cmdRt[1], &cmdRt[0], &cmdRt[2], &Lista, &Frame1, &Lcod});
    primaRiga_ = true;

    CodTab.GotFocus = [this] { Casella_GotFocus(CodTab); };
    CodTab.Change = [this] { Casella_Change(CodTab); };
}

GesLocalita::~GesLocalita() = default;

void GesLocalita::Form_Load()
{
    setKeyPreview(true);
    ApriLocalita();
    if (!tabellaAperta_)
        return;
    shared::ricerche.FlagAggiornamento = true;
    PosizionaMaschera(*this);

    blocco_ = true;
    Azzera();
    ricerche.LunghezzaRicerca =
        std::min(LunghezzaCampoTabelle(QStringLiteral("LOCALITA"), QStringLiteral("LocLocalita")), MaxLunghezzaRicerca);
    // The width follows the length limit at 120 twips a character plus 120 of margin: 30
    // characters give 3720.
    CodTab.setWidth(ricerche.LunghezzaRicerca * 120 + 120);
    CodTab.setMaxLength(ricerche.LunghezzaRicerca);
    blocco_ = false;
}

// Tries until the table opens. A failure drops the handle and asks the user; the loop ends when
// the answer is no, or when avvio.DbTabdog is not set, whatever the answer.
void GesLocalita::ApriLocalita()
{
    tabellaAperta_ = false;
    for (;;) {
        try {
            localita_ = ApriTabellaLocalita(QStringLiteral("Database delle tabelle doganali non aperto."));
            tabellaAperta_ = true;
            return;
        } catch (const dao::Error& e) {
            localita_.reset();
            if (!ChiediRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'"), e) || !avvio.DbTabdog)
                return;
        }
    }
}

void GesLocalita::PopolaLocalita()
{
    const QString testo = CodTab.Text();
    if (!avvio.DbTabdog) {
        Lista.Clear();
        return;
    }
    QStringList righe =
        RigheElenco([&](int limite) { return QueryGesLocalita(testo, limite); },
                    [](const QueryElenco& q, const LeggiRiga& riga) { return LeggiRigheTabelle(q, riga); },
                    CreaRigaGesLocalita(), true, ricerche.RispostaElencoLungo, libere_);
    RiempiLista(Lista, std::move(righe), &libere_);
}

void GesLocalita::LeggiScelta()
{
    const QString riga = RigaScelta();
    if (riga.isEmpty())
        return;
    // The name must stay the first column of the row, 50 characters wide: the choice is cut back
    // out of the displayed text.
    ricerche.CodiceTrovato = riga.left(50).trimmed();
}

void GesLocalita::Form_Activate()
{
    if (!tabellaAperta_) {
        Unload();
        return;
    }
    if (!ricerche.RicercaDaMenu && (!ricerche.CodiceRicerca.isEmpty() || !ricerche.DescrizioneRicerca.isEmpty()))
        Lista.SetFocus();
    // Cleared only after the test above has used them. From here on, CodiceRicerca is filled again
    // by Conferma, so leaving without a choice returns an empty name.
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
}

void GesLocalita::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesLocalita::Seleziona()
{
    // The button's caption is the state: the first press goes back to the search box and changes
    // the caption, the next one goes to the list. The text compared here must match the one on the
    // button exactly.
    if (cmdRt[1].Caption() == QLatin1String("&X RICERCA")) {
        cmdRt[1].setCaption(QStringLiteral("&X SELEZIONA"));
        CodTab.SetFocus();
    } else {
        Lista.SetFocus();
    }
}

void GesLocalita::Conferma()
{
    LeggiScelta();
    ricerche.CodiceRicerca = ricerche.CodiceTrovato;
}

void GesLocalita::Form_Unload(int&)
{
    ChiudiTabellaDati(localita_);
    tabellaAperta_ = false;
}

void RicercaLocalita(const QString& testo)
{
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
    GesLocalita finestra;
    if (!finestra.Load())
        return;
    // Set after Load, since Form_Load resets the window and sets the box's length limit.
    finestra.CodTab.setText(testo);
    finestra.Show(forms::vbModal);
}

} // namespace shared
