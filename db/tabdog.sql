-- Code-table database tabdog.mdb, shared by every company: customs code tables, countries,
-- localities, offices, tariff, certificates, UN/LOCODE places, security codes, exchange rates.
--
-- Text columns compare ignoring case and trailing blanks (collation JETTEXT); text widths are the
-- field sizes. Where the maintenance windows do not fix a width, the width chosen here is at
-- least that of the program field or box that holds the value; such widths are marked "chosen".

-- Customs code tables: CODICE (index primaria) and Descrizione (index secondaria).

-- Declaration types (box 1); tipo goes to TipoDichiarazione. Widths chosen.
CREATE TABLE DICHIARAZIONI (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT,
    tipo        TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "DICHIARAZIONI.primaria" ON DICHIARAZIONI(CODICE);
CREATE INDEX "DICHIARAZIONI.secondaria" ON DICHIARAZIONI(Descrizione);

-- Form types (box 1). Widths chosen (Bol01Formulario is 3).
CREATE TABLE FORMULARI (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "FORMULARI.primaria" ON FORMULARI(CODICE);
CREATE INDEX "FORMULARI.secondaria" ON FORMULARI(Descrizione);

-- Transit types (box 1). Widths chosen (Bol01Transito is 5).
CREATE TABLE TIPITRANSITO (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TIPITRANSITO.primaria" ON TIPITRANSITO(CODICE);
CREATE INDEX "TIPITRANSITO.secondaria" ON TIPITRANSITO(Descrizione);

-- Delivery terms (box 20): Export is the freight sign, STATO the third subdivision.
-- Widths chosen (Bol20ResaCoDice 3, Bol20ResaStato 2).
CREATE TABLE RESE (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT,
    Export      TEXT(1) COLLATE JETTEXT,
    STATO       TEXT(2) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "RESE.primaria" ON RESE(CODICE);
CREATE INDEX "RESE.secondaria" ON RESE(Descrizione);

-- Nature of transaction (box 24). Widths chosen (Bol24Transazione is 2).
CREATE TABLE TRANSAZIONI (
    CODICE      TEXT(2) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TRANSAZIONI.primaria" ON TRANSAZIONI(CODICE);
CREATE INDEX "TRANSAZIONI.secondaria" ON TRANSAZIONI(Descrizione);

-- Modes of transport (boxes 25 and 26). Widths chosen (Bol25TrasportoFrontiera is 1).
CREATE TABLE TIPIMEZZO (
    CODICE      TEXT(1) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT,
    tipo        TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TIPIMEZZO.primaria" ON TIPIMEZZO(CODICE);
CREATE INDEX "TIPIMEZZO.secondaria" ON TIPIMEZZO(Descrizione);

-- Operation types. Widths chosen.
CREATE TABLE TIPIOPERAZIONI (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TIPIOPERAZIONI.primaria" ON TIPIOPERAZIONI(CODICE);
CREATE INDEX "TIPIOPERAZIONI.secondaria" ON TIPIOPERAZIONI(Descrizione);

-- Customs procedure codes (box 37). Widths chosen (Bol37Regime is 4).
CREATE TABLE REGIMI (
    CODICE      TEXT(4) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "REGIMI.primaria" ON REGIMI(CODICE);
CREATE INDEX "REGIMI.secondaria" ON REGIMI(Descrizione);

-- National and EU procedure codes; IMPEXP "E" or "I" hides a row from the other direction.
-- Widths chosen.
CREATE TABLE REGIMINAZCEE (
    CODICE      TEXT(4) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT,
    IMPEXP      TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "REGIMINAZCEE.primaria" ON REGIMINAZCEE(CODICE);
CREATE INDEX "REGIMINAZCEE.secondaria" ON REGIMINAZCEE(Descrizione);

-- Exemption codes. Widths chosen.
CREATE TABLE ESONERI (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "ESONERI.primaria" ON ESONERI(CODICE);
CREATE INDEX "ESONERI.secondaria" ON ESONERI(Descrizione);

-- Preference codes. Widths chosen.
CREATE TABLE PREFERENZE (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "PREFERENZE.primaria" ON PREFERENZE(CODICE);
CREATE INDEX "PREFERENZE.secondaria" ON PREFERENZE(Descrizione);

-- Duty types (box 47). Widths chosen.
CREATE TABLE TRIBUTI (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TRIBUTI.primaria" ON TRIBUTI(CODICE);
CREATE INDEX "TRIBUTI.secondaria" ON TRIBUTI(Descrizione);

-- Methods of payment (box 47). Widths chosen.
CREATE TABLE TIPIPAGAMENTO (
    CODICE      TEXT(1) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TIPIPAGAMENTO.primaria" ON TIPIPAGAMENTO(CODICE);
CREATE INDEX "TIPIPAGAMENTO.secondaria" ON TIPIPAGAMENTO(Descrizione);

-- Guarantee types (box 52). Widths chosen (Bol52GaranziaCoDice is 2).
CREATE TABLE GARANZIE (
    CODICE      TEXT(2) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "GARANZIE.primaria" ON GARANZIE(CODICE);
CREATE INDEX "GARANZIE.secondaria" ON GARANZIE(Descrizione);

-- Container owner codes: the first four characters of a container mark.
CREATE TABLE SIGLECNT (
    CODICE      TEXT(4) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SIGLECNT.primaria" ON SIGLECNT(CODICE);
CREATE INDEX "SIGLECNT.secondaria" ON SIGLECNT(Descrizione);

-- Currencies by their ISO 4217 alpha-3 code. Description width chosen.
CREATE TABLE MONETE (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "MONETE.primaria" ON MONETE(CODICE);
CREATE INDEX "MONETE.secondaria" ON MONETE(Descrizione);

-- Document codes a country may carry. Widths chosen.
CREATE TABLE DOCUMENTI (
    CODICE      TEXT(4) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "DOCUMENTI.primaria" ON DOCUMENTI(CODICE);
CREATE INDEX "DOCUMENTI.secondaria" ON DOCUMENTI(Descrizione);

-- Supplementary units of the tariff. Description width chosen.
CREATE TABLE UNISUPPL (
    CODICE      TEXT(2) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "UNISUPPL.primaria" ON UNISUPPL(CODICE);
CREATE INDEX "UNISUPPL.secondaria" ON UNISUPPL(Descrizione);

-- Offices, places and provinces.

-- Italian customs offices.
CREATE TABLE DOGANE (
    CODICE      TEXT(6) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "DOGANE.primaria" ON DOGANE(CODICE);
CREATE INDEX "DOGANE.secondaria" ON DOGANE(Descrizione);

-- EU customs offices; RIQ51 is the office's text for box 51.
CREATE TABLE UFFICICEE (
    CODICE      TEXT(8) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(50) COLLATE JETTEXT,
    RIQ51       TEXT(12) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "UFFICICEE.primaria" ON UFFICICEE(CODICE);
CREATE INDEX "UFFICICEE.secondaria" ON UFFICICEE(Descrizione);

-- Italian provinces.
CREATE TABLE PROVINCIE (
    CODICE      TEXT(2) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(20) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "PROVINCIE.primaria" ON PROVINCIE(CODICE);
CREATE INDEX "PROVINCIE.secondaria" ON PROVINCIE(Descrizione);

-- Offices of exit (box 29): offices of passage (box 51), office of destination (box 53) and the
-- transport modes accepted: up to eight digits followed by one blank, hence 9 characters.
CREATE TABLE UFFICIUSCITA (
    CODICE         TEXT(20) COLLATE JETTEXT NOT NULL,
    Descrizione    TEXT(17) COLLATE JETTEXT,
    Nazione        TEXT(3) COLLATE JETTEXT,
    CODDOGANA      TEXT(6) COLLATE JETTEXT,
    DESCRIZIONEEDI TEXT(30) COLLATE JETTEXT,
    PASSAGGIO1     TEXT(12) COLLATE JETTEXT,
    NAZIONE1       TEXT(3) COLLATE JETTEXT,
    CODDOGANA1     TEXT(6) COLLATE JETTEXT,
    PASSAGGIO2     TEXT(12) COLLATE JETTEXT,
    NAZIONE2       TEXT(3) COLLATE JETTEXT,
    CODDOGANA2     TEXT(6) COLLATE JETTEXT,
    PASSAGGIO3     TEXT(12) COLLATE JETTEXT,
    NAZIONE3       TEXT(3) COLLATE JETTEXT,
    CODDOGANA3     TEXT(6) COLLATE JETTEXT,
    DESTINAZIONE   TEXT(23) COLLATE JETTEXT,
    MEZZI          TEXT(9) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "UFFICIUSCITA.primaria" ON UFFICIUSCITA(CODICE);
CREATE INDEX "UFFICIUSCITA.secondaria" ON UFFICIUSCITA(Descrizione);

-- Places of inspection (box 30); Descrizione is the place's customs code, 6 digits and a letter.
CREATE TABLE LUOGOVISITA (
    CODICE      TEXT(20) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(7) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "LUOGOVISITA.primaria" ON LUOGOVISITA(CODICE);
CREATE INDEX "LUOGOVISITA.secondaria" ON LUOGOVISITA(Descrizione);

-- Italian localities, one row per postcode.
CREATE TABLE LOCALITA (
    LocLocalita  TEXT(50) COLLATE JETTEXT NOT NULL,
    LocCAP       TEXT(5) COLLATE JETTEXT NOT NULL,
    LocRegione   TEXT(3) COLLATE JETTEXT,
    LocProvincia TEXT(2) COLLATE JETTEXT,
    LocPrefisso  TEXT(5) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "LOCALITA.primaria" ON LOCALITA(LocLocalita, LocCAP);

-- Countries: numeric customs code, name, ISO code, currency code of the exchange rates and
-- ISO 4217 sigla. Documento width chosen.
CREATE TABLE NAZIONI (
    CODICE      TEXT(3) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(17) COLLATE JETTEXT,
    CodiceISO   TEXT(2) COLLATE JETTEXT,
    ValutaCod   TEXT(3) COLLATE JETTEXT,
    StatoSigla  TEXT(5) COLLATE JETTEXT,
    MonetaSigla TEXT(3) COLLATE JETTEXT,
    Documento   TEXT(10) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "NAZIONI.primaria" ON NAZIONI(CODICE);
CREATE INDEX "NAZIONI.CodiceISO" ON NAZIONI(CodiceISO);
CREATE INDEX "NAZIONI.secondaria" ON NAZIONI(Descrizione);

-- Customs exchange rates: the row dated 01/01/1990 is the master row of a currency (CmbCambio
-- holds its place in the list, CmbNazione the country that introduced it); later rows are rates.
CREATE TABLE CAMBIDOGANALI (
    CmbCodice  TEXT(3) COLLATE JETTEXT NOT NULL,
    CmbData    DATETIME NOT NULL,
    CmbCambio  DOUBLE,
    CmbNazione TEXT(3) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "CAMBIDOGANALI.primaria" ON CAMBIDOGANALI(CmbCodice, CmbData);

-- Tariff and certificates.

-- Customs tariff, one row per 10-character commodity code. IVA and DAZIO of 8888 or 9999 are
-- markers, not rates. IVAX and DAZIOX widths chosen.
CREATE TABLE TARIC (
    CODICE       TEXT(10) COLLATE JETTEXT NOT NULL,
    Descrizione  TEXT(43) COLLATE JETTEXT,
    DESCRIZIONE2 TEXT(43) COLLATE JETTEXT,
    DESCRIZIONE3 TEXT(43) COLLATE JETTEXT,
    IVA          DOUBLE,
    DAZIO        DOUBLE,
    IVAX         TEXT(100) COLLATE JETTEXT,
    DAZIOX       TEXT(100) COLLATE JETTEXT,
    UNISUPPL     TEXT(2) COLLATE JETTEXT,
    SMENZIONIEX  TEXT(10) COLLATE JETTEXT,
    SMENZIONIIM  TEXT(10) COLLATE JETTEXT,
    DOCUM1S      TEXT(5) COLLATE JETTEXT,
    DOCUM1N      TEXT(5) COLLATE JETTEXT,
    DOCUM2S      TEXT(5) COLLATE JETTEXT,
    DOCUM2N      TEXT(5) COLLATE JETTEXT,
    Inizio       LONG,
    Scadenza     LONG,
    Usata        TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TARIC.primaria" ON TARIC(CODICE);
CREATE INDEX "TARIC.secondaria" ON TARIC(Descrizione);

-- Lines of the hierarchical tariff description, per code prefix. Description width chosen.
CREATE TABLE TARICDES (
    CODICE      TEXT(10) COLLATE JETTEXT NOT NULL,
    progr       SHORT NOT NULL,
    Descrizione TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TARICDES.primaria" ON TARICDES(CODICE, progr);

-- Certificates and documents; the five column rules are 0 none, 1 mandatory, 2 optional.
CREATE TABLE CERTIFICATI (
    CODICE         TEXT(5) COLLATE JETTEXT NOT NULL,
    DescRidotta    TEXT(23) COLLATE JETTEXT,
    Descrizione    TEXT(255) COLLATE JETTEXT,
    Nazione        BYTE,
    Anno           BYTE,
    Identificativo BYTE,
    Quantita       BYTE,
    Unimisura      BYTE,
    Deroga         SHORT,
    Postuma        SHORT,
    Trasporto      SHORT,
    Accise         SHORT
);
CREATE UNIQUE INDEX "CERTIFICATI.primaria" ON CERTIFICATI(CODICE);
CREATE INDEX "CERTIFICATI.secondaria" ON CERTIFICATI(Descrizione);

-- Safety and security.

-- UN/LOCODE places of loading and unloading; the places window takes descriptions of 90.
CREATE TABLE UNLOCODE (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(90) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "UNLOCODE.primaria" ON UNLOCODE(CODICE);
CREATE INDEX "UNLOCODE.secondaria" ON UNLOCODE(Descrizione);

-- Specific circumstance indicators. Widths chosen.
CREATE TABLE SicCircPart (
    CODICE      TEXT(1) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(70) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SicCircPart.primaria" ON SicCircPart(CODICE);
CREATE INDEX "SicCircPart.secondaria" ON SicCircPart(Descrizione);

-- Places of loading. Widths chosen.
CREATE TABLE SicCarico (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(70) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SicCarico.primaria" ON SicCarico(CODICE);
CREATE INDEX "SicCarico.secondaria" ON SicCarico(Descrizione);

-- Transport charges methods of payment. Widths chosen.
CREATE TABLE SicPagTrasp (
    CODICE      TEXT(1) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(70) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SicPagTrasp.primaria" ON SicPagTrasp(CODICE);
CREATE INDEX "SicPagTrasp.secondaria" ON SicPagTrasp(Descrizione);

-- Places of unloading. Widths chosen.
CREATE TABLE SicScarico (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(70) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SicScarico.primaria" ON SicScarico(CODICE);
CREATE INDEX "SicScarico.secondaria" ON SicScarico(Descrizione);

-- UN numbers of dangerous goods. Widths chosen.
CREATE TABLE SicCodUN (
    CODICE      TEXT(4) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(70) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "SicCodUN.primaria" ON SicCodUN(CODICE);
CREATE INDEX "SicCodUN.secondaria" ON SicCodUN(Descrizione);

-- EDI authorisations of the firm, one row per code for all companies. Dates are day serials
-- (0 = none); the progressives of the three EDI file kinds T, R and I are kept as typed.
CREATE TABLE TabellaAutorizzEDI (
    CODICE      TEXT(5) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(40) COLLATE JETTEXT,
    PiCf        TEXT(16) COLLATE JETTEXT,
    ProgrSede   TEXT(3) COLLATE JETTEXT,
    UtenteFTP   TEXT(19) COLLATE JETTEXT,
    Scadenza    LONG,
    unico       TEXT(1) COLLATE JETTEXT,
    UltimoEx    LONG,
    UltimoIm    LONG,
    DskDataT    LONG,
    DskPrgT     TEXT(2) COLLATE JETTEXT,
    DskMinT     TEXT(2) COLLATE JETTEXT,
    DskDataR    LONG,
    DskPrgR     TEXT(2) COLLATE JETTEXT,
    DskMinR     TEXT(2) COLLATE JETTEXT,
    DskDataI    LONG,
    DskPrgI     TEXT(2) COLLATE JETTEXT,
    DskMinI     TEXT(2) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaAutorizzEDI.primaria" ON TabellaAutorizzEDI(CODICE);
CREATE INDEX "TabellaAutorizzEDI.secondaria" ON TabellaAutorizzEDI(Descrizione);

-- Printer models of the print files: the model of each printer (device name, as the printer list
-- shows it) and the control codes of each model. Read only. MODELLICODA's key column is named
-- Stampante here: no window names it. Model widths chosen.
CREATE TABLE MODELLICODA (
    Stampante TEXT(100) COLLATE JETTEXT NOT NULL,
    Modello   TEXT(30) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "MODELLICODA.primaria" ON MODELLICODA(Stampante);

-- Each code field: up to 12 character codes of three decimal digits each ("027064" is ESC @); a
-- group of three blanks ends the list.
CREATE TABLE MODELLIESC (
    Modello    TEXT(30) COLLATE JETTEXT NOT NULL,
    EscReset   TEXT(36) COLLATE JETTEXT,
    Esc10cpi   TEXT(36) COLLATE JETTEXT,
    Esc12cpi   TEXT(36) COLLATE JETTEXT,
    Esc15cpi   TEXT(36) COLLATE JETTEXT,
    Esc17cpi   TEXT(36) COLLATE JETTEXT,
    Esc20cpi   TEXT(36) COLLATE JETTEXT,
    EscBoldS   TEXT(36) COLLATE JETTEXT,
    EscBoldN   TEXT(36) COLLATE JETTEXT,
    EscDraft   TEXT(36) COLLATE JETTEXT,
    EscQuality TEXT(36) COLLATE JETTEXT,
    EscUnderS  TEXT(36) COLLATE JETTEXT,
    EscUnderN  TEXT(36) COLLATE JETTEXT,
    EscComprS  TEXT(36) COLLATE JETTEXT,
    EscComprN  TEXT(36) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "MODELLIESC.primaria" ON MODELLIESC(Modello);
