#pragma once
// Customs code tables of tabdog.mdb (CODICE, Descrizione): the shared code-table recordset, the
// exact code lookup and the variables through which a window asks a lookup window for a value.
#include "platform/dao_values/dao_values.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/Maniglie.h"
#include "shared/servizi/Stato.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace shared {

// Lookup protocol and the shared code-table recordset; one instance.
struct Ricerche {
    // Protocol between a window and a lookup window.
    QString NomeTabella;          // code table of the lookup (checked against the known tables)
    QString CodiceRicerca;        // in: starting code; out: chosen code, "" when nothing chosen
    QString DescrizioneRicerca;   // in: starting description; out: chosen description
    bool RicercaCaricata = false; // the lookup window could open its table
    bool RicercaDaMenu = false;   // the user asked for the lookup (F4, double click, menu)
    QString CodiceTrovato;        // row found by the last exact or unique-prefix lookup
    QString DescrizioneTrovata;
    int NumeroTrovati = 0; // matches of the last unique-prefix lookup, counted up to 2
    // What a lookup or record window hands back to the window that opened it: the window in front
    // changed a table (the caller reads its rows again), and the command running (the index of
    // the header window's command, 9 while a lookup list is open).
    bool FlagAggiornamento = false;
    int ComandoInCorso = 0;

    // Shared recordset over DbTabdog: a table (mode 1) or a snapshot of SqlRicerca (mode 2).
    TabellaDati RsTabDog;
    int ModoTabDog = 0;            // 0 closed, 1 table, 2 snapshot
    QString SqlRicerca;            // query text of mode 2 (no typed values in it)
    QVariantList ParametriRicerca; // values bound to the parameters of SqlRicerca
    int LunghezzaRicerca = 0;      // width of the search key of the lookup window in front, <= 70
    int LunghezzaDescrizione = 0;  // width of the description of the code-table lookup, <= 70
    int RispostaElencoLungo = 7;   // answer to "OLTRE 1000 ELEMENTI": 7 No, 6 Yes

    // Further fields of the last DICHIARAZIONI or RESE row found by CercaCodiceTabella. SegnoNolo
    // is the freight sign of the declaration's delivery term ("+" when the header window opens a
    // model): "-" deducts the freight from the statistical value of the invoice window.
    QString TipoDichiarazione;
    QString SegnoNolo = QStringLiteral("+");
    QString StatoResa;

    // What the shared lookups hand back. The party found or chosen (CliCodice 0: none), the codes
    // of the parties the last text search matched (slots 1..30, slot 0 unused) and the class of
    // parties a search lists (blank: every party).
    RecordCliente ClienteTrovato;
    std::array<qint32, MaxClientiTrovati + 1> ClientiTrovati{};
    QString ClasseAnagrafica = QStringLiteral(" ");
    // The country found by the last CercaNazione and the current tariff code.
    RecordNazione NazioneTrovata;
    RecordTaric TaricCorrente;
    // The office of exit read last.
    RecordUfficioUscita UfficioUscita;
};
inline Ricerche ricerche;
SARVEL_STATO(ricerche);

// The code tables of tabdog.mdb that a lookup may name (CODICE and Descrizione).
const QStringList& TabelleCodici();
// True when `nome` is one of them (compared ignoring case).
bool TabellaCodiciNota(const QString& nome);
// The error of a lookup on a name that is none of them.
dao::Error TabellaCodiciSconosciuta(const QString& nome);

// Opens RsTabDog on NomeTabella (1) or on SqlRicerca with ParametriRicerca (2); a mode already
// open is kept. On failure: Retry/Cancel box "ERRORE IN APERTURA TABELLA " + NomeTabella.
void ApriTabDog(int modo);
void ChiudiTabDog();

// Exact lookup in NomeTabella: mode 1 by code (untrimmed), mode 2 by description (17 characters).
// Leaves RsTabDog open on the row found.
void CercaCodiceTabella(const QString& testo, int modo);
// True when CodiceRicerca is not a code of NomeTabella, or blank while `obbligatorio` != 0.
bool CodiceErrato(int obbligatorio);

// Helpers of the lookups.
// Text cut or blank-padded on the right to `n` characters as the reader sees them (a fixed-width
// text field, a list row's column: os::fitColumns).
QString TestoFisso(const QString& testo, int n);
// Escapes a typed text for `LIKE ? ESCAPE '\'`: "\", "%" and "_" match themselves.
QString EscapeLike(const QString& testo);
// The same added to `r`; true when some character was escaped.
bool AggiungiEscapeLike(QString& r, const QString& testo);
// The platform's numeric test on a text: digits with optional sign, one decimal separator
// ("." or ","), blanks around.
bool TestoNumerico(const QString& testo);

} // namespace shared
