#include "shared/finestre/EleCli.h"

#include "shared/accesso/Ricerca.h"
#include "shared/finestre/Palette.h"

namespace shared {

QString RigaEleCli(const RecordCliente& c)
{
    const QString identificativo = c.CliPartitaIva.trimmed().isEmpty() ? c.CliCodiceFiscale : c.CliPartitaIva;
    return TestoFisso(identificativo, 16) + QLatin1Char('-') + TestoFisso(c.CliRagsoc, 30) + QLatin1Char(' ') +
           TestoFisso(c.CliIndirizzo, 30) + QLatin1Char(' ') + TestoFisso(c.CliCap, 5) + QLatin1Char(' ') +
           TestoFisso(c.CliLocalita, 30) + QLatin1Char(' ') + TestoFisso(c.CliProvincia, 3) + QLatin1Char(' ') +
           TestoFisso(c.CliNazione, 3);
}

QStringList RigheEleCli(QList<int>* slot)
{
    QStringList righe;
    for (int i = 1; i <= MaxClientiTrovati; ++i) {
        if (ricerche.ClientiTrovati[i] <= 0)
            continue;
        LeggiClientePerCodice(ricerche.ClientiTrovati[i]);
        righe << RigaEleCli(ricerche.ClienteTrovato);
        if (slot)
            slot->append(i);
    }
    return righe;
}

EleCli::EleCli()
    : Form(QStringLiteral("EleCli")),
      tasti_(TastiFinestra(*this).soloUscita().proprie({{forms::vbKeyReturn, QualsiasiShift, [this](int) {
                                                             // Enter in the list moves on to "&CONFERMA".
                                                             if (ActiveControl() != &Lista1)
                                                                 return EsitoTasto::AlControllo;
                                                             Cmde[0].SetFocus();
                                                             return EsitoTasto::Preso;
                                                         }}}))
{
    setBorderStyle(forms::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(shared::palette::EtichettaModulo);
    Move(210, 3210, 11580, 4515);
    Lista1.setFont(QStringLiteral("Courier New"), 8.25);
    Cmde.add(0, {540, 4095, 1860, 375}, QStringLiteral("&CONFERMA"));
    Cmde.add(1, {2475, 4095, 1860, 375}, QStringLiteral("&USCITA"));
    TabOrder({&Lista1, &Cmde[0], &Cmde[1]});

    Lista1.GotFocus = [this] {
        if (Lista1.ListCount() > 0)
            Lista1.setListIndex(0);
    };
    Cmde.Click = [this](int i) { Cmde_Click(i); };
}

void EleCli::Form_Load()
{
    setCaption(QStringLiteral("ELENCO ANAGRAFICA OPERATIVA"));
    setKeyPreview(true);
    Lista1.Clear();
    QList<int> slot;
    const QStringList righe = RigheEleCli(&slot);
    for (int i = 0; i < righe.size(); ++i) {
        Lista1.AddItem(righe[i]);
        Lista1.setItemData(Lista1.NewIndex(), slot[i]);
    }
}

void EleCli::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void EleCli::Cmde_Click(int Index)
{
    const int i = Lista1.ListIndex();
    if (Index == 0 && i >= 0)
        LeggiClientePerCodice(ricerche.ClientiTrovati[Lista1.ItemData(i)]);
    else
        ricerche.ClienteTrovato.CliCodice = 0;
    Unload();
}

void EleCli::Form_QueryUnload(int&, int UnloadMode)
{
    // The close box chooses nothing, as &USCITA does.
    if (UnloadMode == forms::vbFormControlMenu)
        ricerche.ClienteTrovato.CliCodice = 0;
}

void MostraEleCli()
{
    EleCli finestra;
    finestra.Show(forms::vbModal);
}

namespace {

// The list of the matches when more than one party matched.
void MostraElenco()
{
    shared::ricerche.ComandoInCorso = 9;
    try {
        MostraEleCli();
    } catch (...) {
        shared::ricerche.ComandoInCorso = 0;
        throw;
    }
    shared::ricerche.ComandoInCorso = 0;
}

} // namespace

namespace {

// The end of a party text search that found `n` parties: true when none (a failed search, said
// already, offers nothing), the list shown for more than one. The search by acronym also puts the
// header window's command back to 0 after a single match; the one by identifier leaves it.
bool EsitoRicercaClienti(int n, bool azzeraComando)
{
    if (n < 0)
        return false;
    if (n == 0)
        return true;
    if (n > 1)
        MostraElenco();
    if (azzeraComando)
        shared::ricerche.ComandoInCorso = 0;
    return false;
}

} // namespace

bool CercaClientePerAcronimo(const QString& testo) { return EsitoRicercaClienti(TrovaClientiPerAcronimo(testo), true); }

bool CercaClientePerPartitaIva(const QString& testo)
{
    return EsitoRicercaClienti(TrovaClientiPerPartitaIva(testo), false);
}

} // namespace shared
