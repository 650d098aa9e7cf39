-- Clients database Completo.mdb, one per company: parties, branches, package types and operators.
--
-- Text columns compare ignoring case and trailing blanks (collation JETTEXT). Widths marked
-- "chosen" are not fixed by the windows; they are at least those of the program fields.

-- Parties (exporters, consignees, co-holders), also written by the suite's client registry.
-- CliAcronimo is the short name the acronym search looks up.
CREATE TABLE Clienti (
    CliCodice        LONG NOT NULL,
    CliRagsoc        TEXT(35) COLLATE JETTEXT,
    CliAcronimo      TEXT(20) COLLATE JETTEXT,
    CliRagsocEstesa  TEXT(35) COLLATE JETTEXT,
    CliIndirizzo     TEXT(35) COLLATE JETTEXT,
    CliLocalita      TEXT(35) COLLATE JETTEXT,
    CliCap           TEXT(5) COLLATE JETTEXT,
    CliProvincia     TEXT(3) COLLATE JETTEXT,
    CliNazione       TEXT(3) COLLATE JETTEXT,
    CliPartitaIva    TEXT(16) COLLATE JETTEXT,
    CliCodiceFiscale TEXT(16) COLLATE JETTEXT,
    CliTelefono      TEXT(14) COLLATE JETTEXT,
    CliCategoria     TEXT(4) COLLATE JETTEXT,
    CliContabile     TEXT(9) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Clienti.primaria" ON Clienti(CliCodice);
CREATE INDEX "Clienti.Acronimo" ON Clienti(CliAcronimo);

-- Branches of the firm; the six fields after FilCodiceSede name the seat branch.
CREATE TABLE TabellaFiliale (
    FilFiliale                    TEXT(2) COLLATE JETTEXT NOT NULL,
    FilDescrizione                TEXT(35) COLLATE JETTEXT,
    FilCodiceSede                 TEXT(2) COLLATE JETTEXT,
    FilChiFattura                 TEXT(2) COLLATE JETTEXT,
    FilChiFaContabilita           TEXT(2) COLLATE JETTEXT,
    FilAChiTrasferiscoDogana      TEXT(2) COLLATE JETTEXT,
    FilAchiTrasferiscoDocumenti   TEXT(2) COLLATE JETTEXT,
    FilAchiTrasferiscoFatture     TEXT(2) COLLATE JETTEXT,
    FilAChiTrasferiscoContabilita TEXT(2) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaFiliale.PrimaryKey" ON TabellaFiliale(FilFiliale);

-- Package types: description, customs code (TclDescrizioneLingua6) and packing kind
-- (TclPalette: not packed, TclContainer: in bulk; both admit a count of zero packages).
CREATE TABLE TabellaTipoColli (
    TclCodice             TEXT(5) COLLATE JETTEXT NOT NULL,
    TclDescrizioneLingua1 TEXT(30) COLLATE JETTEXT,
    TclDescrizioneLingua6 TEXT(3) COLLATE JETTEXT,
    TclPalette            BIT DEFAULT 0,
    TclContainer          BIT DEFAULT 0,
    TclAmmessoZeroValore  BIT DEFAULT 0,
    TclCassaMobile        BIT DEFAULT 0
);
CREATE UNIQUE INDEX "TabellaTipoColli.PrimaryKey" ON TabellaTipoColli(TclCodice);

-- Operators of the firm. The fields from Opelinea on belong to the suite's other modules; this
-- program only gives them starting values (their widths are chosen).
CREATE TABLE TabellaOperatore (
    OpeCodice                      TEXT(5) COLLATE JETTEXT NOT NULL,
    OpeDescrizione                 TEXT(50) COLLATE JETTEXT,
    OpeReparto                     TEXT(5) COLLATE JETTEXT,
    OpeIE                          TEXT(1) COLLATE JETTEXT,
    Opedogana                      TEXT(6) COLLATE JETTEXT,
    Opedichiarante                 TEXT(20) COLLATE JETTEXT,
    OpeSerieFattura                TEXT(3) COLLATE JETTEXT,
    OpeFilialeAppartenenza         TEXT(2) COLLATE JETTEXT,
    OpeDocumento1                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento2                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento3                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento4                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento5                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento6                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento7                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento8                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento9                  TEXT(4) COLLATE JETTEXT,
    OpeDocumento10                 TEXT(4) COLLATE JETTEXT,
    OpeDocumento11                 TEXT(4) COLLATE JETTEXT,
    OpeDocumento12                 TEXT(4) COLLATE JETTEXT,
    OpeTraffico                    TEXT(1) COLLATE JETTEXT,
    OpeLingua1                     SHORT,
    OpeLingua2                     SHORT,
    OpeLingua3                     SHORT,
    OpeLingua4                     SHORT,
    OpeLingua5                     SHORT,
    OpeLingua6                     SHORT,
    OpeLingua7                     SHORT,
    OpeLingua8                     SHORT,
    OpeLingua9                     SHORT,
    OpeLingua10                    SHORT,
    OpeLingua11                    SHORT,
    OpeLingua12                    SHORT,
    Opelinea                       TEXT(20) COLLATE JETTEXT,
    OpeNazione                     TEXT(20) COLLATE JETTEXT,
    OpeCittaPartenza               TEXT(20) COLLATE JETTEXT,
    OpeCittaArrivo                 TEXT(20) COLLATE JETTEXT,
    OpeportoPartenza               TEXT(20) COLLATE JETTEXT,
    OpeportoArrivo                 TEXT(20) COLLATE JETTEXT,
    OpeAeroportoPartenza           TEXT(20) COLLATE JETTEXT,
    OpeAeroportoArrivo             TEXT(20) COLLATE JETTEXT,
    OpeStazionePartenza            TEXT(20) COLLATE JETTEXT,
    OpeStazioneArrivo              TEXT(20) COLLATE JETTEXT,
    OpeValutaTratta                TEXT(20) COLLATE JETTEXT,
    OpeVoceDiCosto                 TEXT(20) COLLATE JETTEXT,
    OpeValico                      TEXT(20) COLLATE JETTEXT,
    OpeTipoMezzo                   TEXT(20) COLLATE JETTEXT,
    Opefinestra1                   TEXT(20) COLLATE JETTEXT,
    Opefinestra2                   TEXT(20) COLLATE JETTEXT,
    Opefinestra3                   TEXT(20) COLLATE JETTEXT,
    Opefinestra4                   TEXT(20) COLLATE JETTEXT,
    Opefinestra5                   TEXT(20) COLLATE JETTEXT,
    Opefinestra6                   TEXT(20) COLLATE JETTEXT,
    Opefinestra7                   TEXT(20) COLLATE JETTEXT,
    Opefinestra8                   TEXT(20) COLLATE JETTEXT,
    Opefinestra9                   TEXT(20) COLLATE JETTEXT,
    Opefinestra10                  TEXT(20) COLLATE JETTEXT,
    OpeCorrispondente              SHORT,
    OpeAgenzia                     SHORT,
    OpeTransitario                 SHORT,
    OpeCompagnia                   SHORT,
    OpeChiFaIlRitiro               SHORT,
    OpeChiFaLaConsegna             SHORT,
    OpeCompagniaTrasportoTreno     SHORT,
    OpecostoTratta                 SHORT,
    OpeRapportoPesoVolume          SHORT,
    Opetrasportonscura             BIT DEFAULT 0,
    Opetrasportocuracorrispondente BIT DEFAULT 0,
    OpeAbilitaCosti                BIT DEFAULT 0,
    OpeFirmaBitmap                 TEXT(10) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaOperatore.PrimaryKey" ON TabellaOperatore(OpeCodice);

-- Name and identifier searches of the party list are prefix ranges on these; the name's holds
-- the code too, so a list in name order is read in the index's order.
CREATE INDEX "Clienti.Ragsoc" ON Clienti(CliRagsoc, CliCodice);
CREATE INDEX "Clienti.PartitaIva" ON Clienti(CliPartitaIva);
CREATE INDEX "Clienti.CodiceFiscale" ON Clienti(CliCodiceFiscale);
-- The identifiers with the code: where a walk of the code order starts, read from these alone.
CREATE INDEX IF NOT EXISTS "Clienti.PartitaIvaCodice" ON Clienti(CliPartitaIva, CliCodice);
CREATE INDEX IF NOT EXISTS "Clienti.CodiceFiscaleCodice" ON Clienti(CliCodiceFiscale, CliCodice);
