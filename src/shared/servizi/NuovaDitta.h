#pragma once
// Creation of a company data folder: the settings file and the four database files.
//
//   FOLDER/SarvelEx.ini          settings ([BASE] DITTA, [PATH] DIRINI, COMPLETO, ABBPRT, ...)
//   FOLDER/tabdog.mdb            customs code tables, shared by the companies of the folder
//   FOLDER/AbbPrtEX.mdb          printer pairings and custom colours
//   FOLDER/<DITTA>/dogana.mdb    models database of the company
//   FOLDER/<DITTA>/Completo.mdb  clients database of the company

#include <QString>
#include <QStringList>

namespace shared {

// Names of the database files, as the start-up builds their paths.
inline const QString FileIni = QStringLiteral("SarvelEx.ini");
inline const QString FileDogana = QStringLiteral("dogana.mdb");
inline const QString FileCompleto = QStringLiteral("Completo.mdb");
inline const QString FileTabdog = QStringLiteral("tabdog.mdb");
inline const QString FileAbbPrt = QStringLiteral("AbbPrtEX.mdb");

// Schema text compiled into the program: "dogana", "Completo", "tabdog" or "AbbPrtEX"; "" when
// there is none.
QString SchemaDatabase(const QString& nome);
// Demo rows of a database (the same names); "" when there are none.
QString DatiDemo(const QString& nome);
// The statements of a demo text, one per line, comments and blank lines left out.
QStringList IstruzioniDemo(const QString& testo);

struct EsitoDitta {
    bool riuscito = false;
    QString messaggio; // why it failed
};

// True when `ditta` would name no sub-folder of the data folder of its own: it holds a "/", or is
// "." or "..". Refused at creation and at start-up.
bool CodiceDittaFuoriCartella(const QString& ditta);
// Creates the data folder of company `ditta` in `cartella` (created when missing; an existing
// folder must be empty), optionally with the demo rows. On failure nothing created is left.
EsitoDitta CreaDitta(const QString& cartella, bool demo, const QString& ditta = QStringLiteral("01"));
// Adds the demo declarations with their outcomes (demo-dogana-bolle.sql) to the models database
// `percorsoDogana`, in one transaction. The demo company has them; the test companies do not.
EsitoDitta AggiungiBolleDemo(const QString& percorsoDogana);

} // namespace shared
