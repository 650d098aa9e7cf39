#pragma once
// Table access of the client tariff codes window and of the coded-mention lookup: the codes of a
// client (TARICCLI, models database), the descriptions and validity of TARIC (code tables) and
// the lines of the mentions whose code lies in a range. Every value is bound.
#include "shared/servizi/Maniglie.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tariff {

// The codes of a client as stored in TcTaric, trimmed, in ascending or descending order; nullopt
// when the query cannot be run.
std::optional<QStringList> CodiciTaricCliente(qint32 cliente, bool ascendente);

// Adds the pair (client, code) unless it is there, or deletes it when it is. Outside any
// transaction, errors passed over. False when TARICCLI could not be opened (nothing written).
bool AggiungiTaricCli(qint32 cliente, const QString& codice);
bool EliminaTaricCli(qint32 cliente, const QString& codice);

// TARIC kept open by a window for the descriptions of the codes it lists.
class TabellaTaric {
public:
    TabellaTaric();
    ~TabellaTaric();
    // False when the table cannot be opened (no message).
    bool Apri();
    void Chiudi();
    bool Aperta() const { return bool(rs_); }
    // Descrizione of the 10-character code; empty when there is no such code.
    QString Descrizione(const QString& codice10);

private:
    shared::TabellaDati rs_;
};

// Validity of a tariff code: a code not in TARIC, one not yet valid or one expired on `oggi`.
// A first or last day of 0 reads as 01/01/2007 and 31/12/2099.
struct ValiditaTaric {
    enum Stato { Valido, Inesistente, NonAncoraAttivo, Scaduto } stato = Inesistente;
    QDate inizio, scadenza;
};
ValiditaTaric ControllaValiditaTaric(const QString& codice, const QDate& oggi);

// The coded-mention lookup's list, on the lookup's connection `db`: the mentions whose code lies between `testo` and
// `testo` + "zzz" (case and trailing blanks ignored), in code order, as lines (the code padded to `lunghezza` + 1
// columns when shorter, " - ", the thirteen texts trimmed and joined); at most `limite` lines (negative: every one).
// Throws dao::Error when the query fails.
QStringList RigheMenzioni(const shared::ArchivioDati& db, const QString& testo, int lunghezza, int limite);
// The coded-mention lookup's own connection to the customs database (PercorsoDogana); dao::Error
// when it does not open.
shared::ArchivioDati ApriArchivioMenzioni();
// The declared size of MenzCodice, at most 70.
int LunghezzaCodiceMenzione(const shared::ArchivioDati& db);
// One line of the list of a mention (the code as stored, its texts as stored).
QString RigaMenzione(const QString& codice, const QStringList& testi, int lunghezza);

} // namespace tariff
