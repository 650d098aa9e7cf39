#pragma once
// The tariff's table access on the data layer's own databases, for code that reaches the data
// layer (the table access itself, the benchmarks, the tests); the windows hand the handles they
// hold to the forms of TabelleTaric.h and TabelleClienti.h.
#include "platform/dao/dao.h"
#include "tariff/dati/TabelleClienti.h"
#include "tariff/dati/TabelleTaric.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tariff {

// The lines of the hierarchical description of `codice` (trimmed; none when blank): the lines of
// each prefix of 2 characters up to the whole code, shortest prefix first, each in line order,
// each line trimmed. dao::Error when TARICDES cannot be read.
QStringList RigheDescrizioneTaric(dao::Database& db, const QString& codice);
// The same walk for several codes at once, in one read of TARICDES: each code's lines.
std::vector<QStringList> RigheDescrizioniTaric(dao::Database& db, const QStringList& codici);
// The lines joined as the search list shows them: each followed by one blank. On a failure the
// message "ERRORE IN APERTURA DESCRIZIONI TARIC" and an empty text.
QString DescrizioneTaric(dao::Database& db, const QString& codice);
// PartiDescrizioniTaric, and those parts of each code joined.
std::vector<QStringList> PartiDescrizioniTaric(dao::Database& db, const QStringList& codici);
QStringList DescrizioniTaric(dao::Database& db, const QStringList& codici);
// DescrizioneGerarchica, CercaCodiciTaric, CercaDescrizioniTaric, LeggiDatiFiscali and
// UnitaSupplementari on a database.
QString DescrizioneGerarchica(dao::Database& db, const QString& codice);
std::vector<CodiceTrovatoTaric> CercaCodiciTaric(dao::Database& db, const QString& codice, int massimo, bool export_,
                                                 bool tutti, int limite = -1);
std::vector<RigaDescrizioneTaric> CercaDescrizioniTaric(dao::Database& db, const QString& parola, int limite = -1);
DatiFiscaliTaric LeggiDatiFiscali(dao::Database& db, const QString& codice);
QStringList UnitaSupplementari(dao::Database& db);

// RigheMenzioni and LunghezzaCodiceMenzione on a database.
QStringList RigheMenzioni(dao::Database& db, const QString& testo, int lunghezza, int limite);
int LunghezzaCodiceMenzione(const dao::Database& db);

} // namespace tariff
