/*
 * Maintains the places of inspection on the shared record editor and packs a customs code typed in
 * two boxes into one seven-character column. The constructor hands EditorRecord the settings and
 * the layout built by the two functions in the unnamed namespace. When a row is shown, the stored
 * text is cut into office and suffix; when it is saved, ScriviAltro joins the boxes again through
 * CodiceLuogoVisita. The cut and the join must agree on the same columns, six for the office and
 * one for the suffix.
 */
#include "platform/os/columns.h"
#include "tables/AggLuogV.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "tables/Etichette.h"

namespace tables {

namespace {

enum : int { cUfficio = 1, cSuffisso = 2 };

// The stored description cut or padded to 7 columns.
QString SetteCaratteri(const QVariant& descrizione)
{
    // Null becomes an empty text and then seven blanks, so both readers can cut at fixed positions
    // without testing the length.
    const QString t = descrizione.isNull() ? QString() : descrizione.toString();
    return os::fitColumns(t, 7);
}

// Each box has a reader but a null writer, since neither could set its part of Descrizione without
// the other. The boxes touch (1710 + 900 = 2610), so they look like one code.
shared::ParametriRecord ParametriLuogV()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("LUOGOVISITA");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA LUOGOVISITA");
    p.titolo = QStringLiteral("VARIAZIONE LUOGO DI VISITA");
    p.scorrimento = QStringLiteral("LUOGHI DI VISITA");
    p.variazione = QStringLiteral("VARIAZIONE LUOGO VISITA");
    p.inserimento = QStringLiteral("INSERIMENTO LUOGHI DI VISITA");
    p.lunghezzaChiave = 20;
    p.avvisoChiave = QStringLiteral("INDICARE IL LUOGO DI VISITA");
    p.domandaInserimento = QStringLiteral("LUOGO DI VISITA INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL LUOGO DI VISITA");
    p.tabellaRicerca = QStringLiteral("LUOGOVISITA");
    // Both boxes are one field, written beside the rows.
    p.caselle = {{cUfficio,
                  {1710, 1125, 900, 360},
                  6,
                  shared::TastiNumeri,
                  false,
                  [](const shared::RigaTabella& r) { return UfficioLuogoVisita(r["Descrizione"]); },
                  nullptr,
                  nullptr},
                 {cSuffisso,
                  {2610, 1125, 300, 360},
                  1,
                  shared::TastiMaiuscole,
                  false,
                  [](const shared::RigaTabella& r) { return SuffissoLuogoVisita(r["Descrizione"]); },
                  nullptr,
                  nullptr}};
    p.mostraErrori = false;
    p.movimento = shared::MovimentoRecord::Caselle;
    p.invioTab = {cSuffisso};
    p.cancellaInTransazione = false;
    p.erroreSeChiusa = false;
    p.flagAggiornamento = true;
    p.preimpostato = true;
    p.comandoInCorso = true;
    p.correnteInInserimento = false;
    return p;
}

shared::DisegnoRecord DisegnoLuogV()
{
    shared::DisegnoRecord d;
    d.larghezza = 5790;
    d.altezza = 2520;
    d.lcod = {0, 180, 1620, 195};
    d.cod1 = {1710, 90, 2580, 360};
    d.indietro = {1935, 495, 420, 330};
    d.annulla = {2385, 495, 1230, 330};
    d.avanti = {3645, 495, 420, 330};
    d.conferma = {810, 1710, 1455, 375};
    d.elimina = {2250, 1710, 1455, 375};
    d.uscita = {3690, 1710, 1455, 375};
    d.punti = 9.75;
    return d;
}

} // namespace

QString CodiceLuogoVisita(const QString& ufficio, const QString& suffisso)
{
    const QString cifre = shared::TrimSpazi(ufficio);
    if (cifre.isEmpty())
        return shared::avvio.Spazio;
    // The padding to seven comes before the suffix because codice[6] must exist: "123" becomes
    // "000123", then "000123 ", and suffix "A" makes it "000123A". Without a suffix the seventh
    // character stays blank.
    QString codice = shared::ZeriSinistra(cifre, 6).left(7).leftJustified(7, QLatin1Char(' '));
    if (!suffisso.isEmpty())
        codice[6] = suffisso.at(0);
    return codice;
}

QString UfficioLuogoVisita(const QVariant& descrizione)
{
    const QString sette = SetteCaratteri(descrizione);
    // Blank is tested before NullNum, which would show "0" instead of an empty box.
    if (shared::TrimSpazi(sette).isEmpty())
        return QString();
    return shared::NullNum(QVariant(sette.left(6)));
}

QString SuffissoLuogoVisita(const QVariant& descrizione)
{
    return shared::TrimSpazi(SetteCaratteri(descrizione).mid(6));
}

AggLuogV::AggLuogV() : EditorRecord(QStringLiteral("AggLuogV"), ParametriLuogV(), DisegnoLuogV())
{
    Etichetta(Lcod, forms::vbRightJustify);
    Etichetta(Ldesc.add(6, {0, 1215, 1620, 195}, QStringLiteral("Codice Doganale")), forms::vbRightJustify);
    Btxt[cUfficio].setAlignment(forms::vbRightJustify);
}

// The key goes into the shared CodiceRicerca, which outlives this window, so the caller can read
// there which place was confirmed.
void AggLuogV::PreparaConferma() { shared::ricerche.CodiceRicerca = Cod1.Text(); }

void AggLuogV::ScriviAltro(shared::RigaTabella& riga, bool)
{
    riga.imposta(QStringLiteral("Descrizione"), CodiceLuogoVisita(Btxt[cUfficio].Text(), Btxt[cSuffisso].Text()));
}

void MostraAggLuogV()
{
    AggLuogV finestra;
    finestra.Show(forms::vbModal);
}

} // namespace tables
