-- Models database dogana.mdb, one per company: the model catalogue, the register series of the
-- simplified procedure, the remembered window layouts and the model tables.
--
-- Text columns compare ignoring case and trailing blanks (collation JETTEXT); text widths are the
-- field sizes. Widths marked "chosen" are not fixed by the windows; they are at least those of
-- the program fields that hold the values.

-- Catalogue of the declaration models, one entry per direction and code. DicImEx holds the
-- customs direction as given on the command line (width chosen: 10). CmpTesta, CmpCorpo and
-- CmpPiede hold one field-selection letter per box position.
CREATE TABLE TabellaModelli (
    DicImEx              TEXT(10) COLLATE JETTEXT NOT NULL,
    DicCodice            TEXT(20) COLLATE JETTEXT NOT NULL,
    DicNome              TEXT(30) COLLATE JETTEXT,
    DicBolla             LONG,
    DicDistinta          LONG,
    DicAutorizzazione    TEXT(5) COLLATE JETTEXT,
    DicSerieSemplificata TEXT(9) COLLATE JETTEXT,
    DicGgLimite          SHORT,
    DicUtenteCod         LONG,
    DicUtenteDes         TEXT(12) COLLATE JETTEXT,
    DicAWB               TEXT(1) COLLATE JETTEXT,
    DicDay               TEXT(1) COLLATE JETTEXT,
    DicDocDest           TEXT(1) COLLATE JETTEXT,
    DicDocFirma          TEXT(1) COLLATE JETTEXT,
    DicDocR11            TEXT(14) COLLATE JETTEXT,
    DicDocR12            TEXT(10) COLLATE JETTEXT,
    CmpTesta             TEXT(100) COLLATE JETTEXT,
    CmpCorpo             TEXT(100) COLLATE JETTEXT,
    CmpPiede             TEXT(100) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaModelli.primaria" ON TabellaModelli(DicImEx, DicCodice);
-- The catalogue list by description: a range of descriptions read in the list's order.
CREATE INDEX "TabellaModelli.Nome" ON TabellaModelli(DicImEx, DicNome, DicCodice);

-- Register series of the simplified procedure, kept by the suite's register program.
-- SspCodice is 9 wide as DicSerieSemplificata; the other text widths are chosen.
CREATE TABLE TabellaSerieSemplificata (
    SspCodice         TEXT(9) COLLATE JETTEXT NOT NULL,
    SspDescrizione    TEXT(40) COLLATE JETTEXT,
    SspCarScar        TEXT(1) COLLATE JETTEXT,
    SspGruppoScarico  TEXT(9) COLLATE JETTEXT,
    SspGruppoCarico   TEXT(9) COLLATE JETTEXT,
    SspUltimoCarico   LONG,
    SspMeccanogNum    LONG,
    SspMeccanogCin    TEXT(1) COLLATE JETTEXT,
    SspRiqA           TEXT(60) COLLATE JETTEXT,
    SspTipoProtocollo TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaSerieSemplificata.primaria" ON TabellaSerieSemplificata(SspCodice);

-- Remembered place, size and state (0 normal, 1 minimised, 2 maximised) of the resizable list
-- windows, in twips, one row per window name (width chosen: 40).
CREATE TABLE LayOut (
    MkNome   TEXT(40) COLLATE JETTEXT NOT NULL,
    MkLeft   SINGLE,
    MkTop    SINGLE,
    MkWidth  SINGLE,
    MkHeight SINGLE,
    MkStato  SHORT
);
CREATE UNIQUE INDEX "LayOut.primaria" ON LayOut(MkNome);

-- Model tables
-- One model is one row of Modellobase (key BolKey) with its articles, duty rows and document
-- rows (per article), one footer row and at most one safety and security row, all keyed by
-- BolBaseRif = BolKey. Text widths are those of the model records; numeric boxes that the
-- records hold as text (masses, prices, box 12, 22, 23) are DOUBLE columns.

-- Header: boxes 1 to 30 and A, register data, parties, box 47 totals, control totals, seals.
CREATE TABLE Modellobase (
    BolKey LONG NOT NULL,
    BolImEx TEXT(10) COLLATE JETTEXT, -- customs direction, as wide as DicImEx
    BolDataDichiarazione DATETIME,
    BolDataAccettazione DATETIME,
    BolDataLimite DATETIME,
    BolGiorniLimite SHORT,
    BolContoDebito TEXT(7) COLLATE JETTEXT,
    BolTotaleLordo DOUBLE,
    BolTotaleNetto DOUBLE,
    BolTotfattMoneta TEXT(3) COLLATE JETTEXT, -- variable text in the record; currency codes have 3 characters
    BolTotfattImporto DOUBLE,
    BolSezioneDoganale TEXT(6) COLLATE JETTEXT,
    BolRiqSemplificata TEXT(1) COLLATE JETTEXT,
    BolProtocollo SHORT,
    BolProtocolloPrg SHORT,
    BolDFS TEXT(1) COLLATE JETTEXT,
    BolDichiarante TEXT(20) COLLATE JETTEXT, -- catalogue code, at most 20 characters
    BolSeriePS TEXT(9) COLLATE JETTEXT, -- register series code, at most 9 characters
    Bol07Autorizzazione TEXT(5) COLLATE JETTEXT,
    BolNumeroPS LONG,
    BolDataPS DATETIME,
    BolDestinatarioPS TEXT(35) COLLATE JETTEXT,
    BolScaricoPS LONG,
    BolAWB1 TEXT(3) COLLATE JETTEXT,
    BolAWB2 TEXT(4) COLLATE JETTEXT,
    BolAWB3 TEXT(4) COLLATE JETTEXT,
    BolCumulativa TEXT(1) COLLATE JETTEXT, -- "S" or "N"
    BolDistinta LONG,
    BolDocDes1 TEXT(50) COLLATE JETTEXT, -- header document lines: variable text, 50 chosen
    BolDocDes2 TEXT(50) COLLATE JETTEXT,
    BolDocDes3 TEXT(50) COLLATE JETTEXT,
    BolDocDes4 TEXT(50) COLLATE JETTEXT,
    BolDocCod TEXT(10) COLLATE JETTEXT, -- header document code: variable text, 10 chosen
    BolCFPI1 TEXT(16) COLLATE JETTEXT, -- fiscal code or VAT number
    BolCFPI2 TEXT(16) COLLATE JETTEXT,
    BolCFFatt DOUBLE,
    BolRiq29C TEXT(20) COLLATE JETTEXT, -- office of exit code, typed up to 20
    BolSpKmitt LONG,
    BolSpCoint LONG,
    BolSpKdest LONG,
    BolSpKfatt LONG,
    BolSpKsped LONG,
    BolSpFiliale TEXT(2) COLLATE JETTEXT,
    BolSpReparto TEXT(5) COLLATE JETTEXT,
    BolSpPrefisso TEXT(6) COLLATE JETTEXT,
    BolSpPratica LONG,
    BolNostre TEXT(45) COLLATE JETTEXT,
    BolADescrizione1 TEXT(23) COLLATE JETTEXT,
    BolADescrizione2 TEXT(23) COLLATE JETTEXT,
    BolADescrizione3 TEXT(23) COLLATE JETTEXT,
    BolADescrizione4 TEXT(23) COLLATE JETTEXT,
    Bol01Formulario TEXT(3) COLLATE JETTEXT,
    Bol01Dichiarazione TEXT(1) COLLATE JETTEXT,
    Bol01Transito TEXT(5) COLLATE JETTEXT,
    Bol02SpeditorePiva TEXT(16) COLLATE JETTEXT,
    Bol02Speditore1 TEXT(35) COLLATE JETTEXT,
    Bol02Speditore2 TEXT(35) COLLATE JETTEXT,
    Bol02Speditore3 TEXT(35) COLLATE JETTEXT,
    Bol02Speditore4 TEXT(35) COLLATE JETTEXT,
    Bol02Speditore5 TEXT(35) COLLATE JETTEXT,
    Bol03Casella1 TEXT(2) COLLATE JETTEXT,
    Bol03Casella2 TEXT(2) COLLATE JETTEXT,
    Bol04Distinta TEXT(5) COLLATE JETTEXT,
    Bol05Articoli DOUBLE,
    Bol06TotaleColli LONG, -- box 6: up to 7 digits
    Bol07numero LONG,
    Bol07CIN TEXT(1) COLLATE JETTEXT,
    Bol08DestinatarioPiva TEXT(16) COLLATE JETTEXT,
    Bol08Destinatario1 TEXT(35) COLLATE JETTEXT,
    Bol08Destinatario2 TEXT(35) COLLATE JETTEXT,
    Bol08Destinatario3 TEXT(35) COLLATE JETTEXT,
    Bol08Destinatario4 TEXT(35) COLLATE JETTEXT,
    Bol08Destinatario5 TEXT(35) COLLATE JETTEXT,
    Bol09Descrizione1 TEXT(23) COLLATE JETTEXT,
    Bol09Descrizione2 TEXT(35) COLLATE JETTEXT,
    Bol09Descrizione3 TEXT(35) COLLATE JETTEXT,
    Bol09Descrizione4 TEXT(35) COLLATE JETTEXT,
    Bol10PPrimaDestinazione TEXT(3) COLLATE JETTEXT,
    Bol11PTransazione TEXT(3) COLLATE JETTEXT,
    Bol12ElementiValore DOUBLE, -- box 12: a whole amount of up to 15 digits
    Bol13PAC TEXT(6) COLLATE JETTEXT,
    Bol14DichiaranteTRap BYTE,
    Bol14DichiarantePiva TEXT(16) COLLATE JETTEXT,
    Bol14Dichiarante1 TEXT(33) COLLATE JETTEXT,
    Bol14Dichiarante2 TEXT(35) COLLATE JETTEXT,
    Bol14Dichiarante3 TEXT(35) COLLATE JETTEXT,
    Bol15CasellaA TEXT(3) COLLATE JETTEXT,
    Bol15CasellaB TEXT(2) COLLATE JETTEXT,
    Bol15PSpedizione TEXT(17) COLLATE JETTEXT,
    Bol16POrigine TEXT(17) COLLATE JETTEXT,
    Bol17PDestinazione TEXT(17) COLLATE JETTEXT,
    Bol17CasellaA TEXT(3) COLLATE JETTEXT,
    Bol17CasellaB TEXT(2) COLLATE JETTEXT,
    Bol18Tipo TEXT(7) COLLATE JETTEXT,
    Bol18MezzoPartenza TEXT(28) COLLATE JETTEXT,
    Bol18Nazione TEXT(3) COLLATE JETTEXT,
    Bol19Ctr TEXT(1) COLLATE JETTEXT,
    Bol20ResaCoDice TEXT(3) COLLATE JETTEXT,
    Bol20ResaLuogo TEXT(28) COLLATE JETTEXT,
    Bol20ResaStato TEXT(2) COLLATE JETTEXT,
    Bol21Tipo TEXT(7) COLLATE JETTEXT,
    Bol21MezzoFrontiera TEXT(31) COLLATE JETTEXT,
    Bol21Nazione TEXT(3) COLLATE JETTEXT,
    Bol22MonetaFatturato TEXT(3) COLLATE JETTEXT,
    Bol22ImportoFatturato DOUBLE,
    Bol23Cambio DOUBLE,
    Bol24Transazione1 TEXT(1) COLLATE JETTEXT,
    Bol24Transazione2 TEXT(1) COLLATE JETTEXT,
    Bol25TrasportoFrontiera TEXT(1) COLLATE JETTEXT,
    Bol26TrasportoInterno TEXT(1) COLLATE JETTEXT,
    Bol27LuogoCarico TEXT(17) COLLATE JETTEXT,
    Bol28Descrizione1 TEXT(35) COLLATE JETTEXT,
    Bol28Descrizione2 TEXT(35) COLLATE JETTEXT,
    Bol28Descrizione3 TEXT(35) COLLATE JETTEXT,
    Bol29UfficioUscita TEXT(17) COLLATE JETTEXT,
    Bol30Localizzazione TEXT(17) COLLATE JETTEXT,
    BolFilialeDiPartenza TEXT(2) COLLATE JETTEXT,
    BolFilialeContabile TEXT(2) COLLATE JETTEXT,
    Bol47TotImportoA DOUBLE,
    Bol47TotImportoF DOUBLE,
    Bol47TotImportoG DOUBLE,
    Bol47TotImportoL DOUBLE,
    Bol47TotImportoN DOUBLE,
    Bol47TotImportoS DOUBLE,
    Bol47TotImportoX DOUBLE,
    Bol47TotaleImporto DOUBLE,
    Bol47TotalePagamento TEXT(1) COLLATE JETTEXT,
    BolTotQuadrArtic LONG,
    BolTotQuadrColli LONG,
    BolTotQuadrLordo DOUBLE,
    BolTotQuadrNetto DOUBLE,
    BolTotQuadrIIuni DOUBLE,
    BolTotQuadrFatt DOUBLE,
    BolTotQuadrNolo DOUBLE,
    BolTSigilliNum BYTE,
    BolTSigilliDes1 TEXT(11) COLLATE JETTEXT, -- seal identifiers: nine, 11 characters each, as the seals window takes them
    BolTSigilliDes2 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes3 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes4 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes5 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes6 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes7 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes8 TEXT(11) COLLATE JETTEXT,
    BolTSigilliDes9 TEXT(11) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "Modellobase.primaria" ON Modellobase(BolKey);

-- Articles: boxes 31 to 46, one row per article (1 to 40).
CREATE TABLE ModelloArticoli (
    BolSpKfatt LONG,
    BolSpKsped LONG,
    BolBaseRif LONG NOT NULL,
    BolCodColli1 TEXT(5) COLLATE JETTEXT,
    BolDesColli1 TEXT(15) COLLATE JETTEXT,
    BolQtaColli1 LONG,
    BolCodColli2 TEXT(5) COLLATE JETTEXT,
    BolDesColli2 TEXT(15) COLLATE JETTEXT,
    BolQtaColli2 LONG,
    Bol31Descrizione1 TEXT(66) COLLATE JETTEXT,
    Bol31Descrizione2 TEXT(73) COLLATE JETTEXT,
    Bol31Descrizione3 TEXT(73) COLLATE JETTEXT,
    Bol31Descrizione4 TEXT(73) COLLATE JETTEXT,
    Bol31Descrizione5 TEXT(73) COLLATE JETTEXT,
    Bol31Descrizione6 TEXT(73) COLLATE JETTEXT,
    Bol31Descrizione7 TEXT(73) COLLATE JETTEXT,
    Bol31Descrizione8 TEXT(73) COLLATE JETTEXT,
    Bol32Articolo BYTE NOT NULL,
    Bol33Taric8 TEXT(8) COLLATE JETTEXT,
    Bol33Taric2 TEXT(2) COLLATE JETTEXT,
    Bol33Addizionale1 TEXT(4) COLLATE JETTEXT,
    Bol33Addizionale2 TEXT(4) COLLATE JETTEXT,
    Bol34POrigineA TEXT(3) COLLATE JETTEXT,
    Bol34POrigineB TEXT(2) COLLATE JETTEXT,
    Bol35Lordo DOUBLE,
    Bol36 TEXT(5) COLLATE JETTEXT,
    Bol37Regime TEXT(4) COLLATE JETTEXT,
    Bol37RegimeSpeciale TEXT(3) COLLATE JETTEXT,
    Bol38Netto DOUBLE,
    Bol39Contingenti TEXT(5) COLLATE JETTEXT,
    Bol40PrecAllibramento TEXT(35) COLLATE JETTEXT,
    Bol40NaturaDocum TEXT(4) COLLATE JETTEXT,
    Bol41SecondaUnita DOUBLE,
    Bol42PrezzoArticolo DOUBLE,
    Bol43MV TEXT(1) COLLATE JETTEXT,
    Bol44Descrizione1 TEXT(73) COLLATE JETTEXT,
    Bol44Descrizione2 TEXT(93) COLLATE JETTEXT,
    Bol44Descrizione3 TEXT(93) COLLATE JETTEXT,
    Bol44Descrizione4 TEXT(73) COLLATE JETTEXT,
    Bol44Descrizione5 TEXT(73) COLLATE JETTEXT,
    BolCoDiceMS TEXT(3) COLLATE JETTEXT,
    Bol45Aggiustamento DOUBLE,
    BolFatturaMoneta TEXT(3) COLLATE JETTEXT,
    BolFatturaImportoVal DOUBLE,
    BolFatturaCambio DOUBLE,
    BolFatturaImportoLit DOUBLE,
    BolValoreFOB DOUBLE,
    BolValoreFOBAdd DOUBLE,
    Bol46ValoreStatistico DOUBLE,
    BolSensibileCod TEXT(2) COLLATE JETTEXT,
    BolSensibileQta DOUBLE,
    BolCntNum BYTE,
    BolCntSigla1 TEXT(11) COLLATE JETTEXT,
    BolCntSigla2 TEXT(11) COLLATE JETTEXT,
    BolCntSigla3 TEXT(11) COLLATE JETTEXT,
    BolCntSigla4 TEXT(11) COLLATE JETTEXT,
    BolCntSigla5 TEXT(11) COLLATE JETTEXT,
    BolCntSigla6 TEXT(11) COLLATE JETTEXT,
    BolCntSigla7 TEXT(11) COLLATE JETTEXT,
    BolCntSigla8 TEXT(11) COLLATE JETTEXT,
    BolCntSigla9 TEXT(11) COLLATE JETTEXT,
    BolCntSigla10 TEXT(11) COLLATE JETTEXT,
    BolCntSigla11 TEXT(11) COLLATE JETTEXT,
    BolCntSigla12 TEXT(11) COLLATE JETTEXT,
    BolCntSigla13 TEXT(11) COLLATE JETTEXT,
    BolCntSigla14 TEXT(11) COLLATE JETTEXT,
    BolCntSigla15 TEXT(11) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "ModelloArticoli.primaria" ON ModelloArticoli(BolBaseRif, Bol32Articolo);

-- Box 47: eight duty lines of an article.
CREATE TABLE ModelloTributi (
    BolBaseRif LONG NOT NULL,
    Bol32Articolo BYTE NOT NULL,
    Bol47Tributo1 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile1 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota1 TEXT(10) COLLATE JETTEXT,
    Bol47Importo1 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento1 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo1 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo2 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile2 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota2 TEXT(10) COLLATE JETTEXT,
    Bol47Importo2 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento2 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo2 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo3 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile3 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota3 TEXT(10) COLLATE JETTEXT,
    Bol47Importo3 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento3 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo3 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo4 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile4 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota4 TEXT(10) COLLATE JETTEXT,
    Bol47Importo4 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento4 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo4 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo5 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile5 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota5 TEXT(10) COLLATE JETTEXT,
    Bol47Importo5 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento5 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo5 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo6 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile6 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota6 TEXT(10) COLLATE JETTEXT,
    Bol47Importo6 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento6 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo6 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo7 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile7 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota7 TEXT(10) COLLATE JETTEXT,
    Bol47Importo7 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento7 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo7 TEXT(1) COLLATE JETTEXT,
    Bol47Tributo8 TEXT(3) COLLATE JETTEXT,
    Bol47Imponibile8 TEXT(10) COLLATE JETTEXT,
    Bol47Aliquota8 TEXT(10) COLLATE JETTEXT,
    Bol47Importo8 TEXT(10) COLLATE JETTEXT,
    Bol47Pagamento8 TEXT(1) COLLATE JETTEXT,
    Bol47Calcolo8 TEXT(1) COLLATE JETTEXT,
    Bol47TotaleImporto TEXT(11) COLLATE JETTEXT,
    Bol47TotalePagamento TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "ModelloTributi.primaria" ON ModelloTributi(BolBaseRif, Bol32Articolo);

-- Documents of box 44: up to 15 per article.
CREATE TABLE ModelloDocAll (
    BolBaseRif LONG NOT NULL,
    BolBaseArt BYTE NOT NULL,
    BolDocNum BYTE,
    BolDocCod1 TEXT(5) COLLATE JETTEXT,
    BolDocNaz1 TEXT(2) COLLATE JETTEXT,
    BolDocAnno1 SHORT,
    BolDocDes1 TEXT(20) COLLATE JETTEXT,
    BolDocQta1 DOUBLE,
    BolDocUM1 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD1 TEXT(3) COLLATE JETTEXT, -- flags: a byte within the count, an empty text beyond it
    BolDocFlgP1 TEXT(3) COLLATE JETTEXT,
    BolDocCod2 TEXT(5) COLLATE JETTEXT,
    BolDocNaz2 TEXT(2) COLLATE JETTEXT,
    BolDocAnno2 SHORT,
    BolDocDes2 TEXT(20) COLLATE JETTEXT,
    BolDocQta2 DOUBLE,
    BolDocUM2 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD2 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP2 TEXT(3) COLLATE JETTEXT,
    BolDocCod3 TEXT(5) COLLATE JETTEXT,
    BolDocNaz3 TEXT(2) COLLATE JETTEXT,
    BolDocAnno3 SHORT,
    BolDocDes3 TEXT(20) COLLATE JETTEXT,
    BolDocQta3 DOUBLE,
    BolDocUM3 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD3 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP3 TEXT(3) COLLATE JETTEXT,
    BolDocCod4 TEXT(5) COLLATE JETTEXT,
    BolDocNaz4 TEXT(2) COLLATE JETTEXT,
    BolDocAnno4 SHORT,
    BolDocDes4 TEXT(20) COLLATE JETTEXT,
    BolDocQta4 DOUBLE,
    BolDocUM4 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD4 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP4 TEXT(3) COLLATE JETTEXT,
    BolDocCod5 TEXT(5) COLLATE JETTEXT,
    BolDocNaz5 TEXT(2) COLLATE JETTEXT,
    BolDocAnno5 SHORT,
    BolDocDes5 TEXT(20) COLLATE JETTEXT,
    BolDocQta5 DOUBLE,
    BolDocUM5 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD5 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP5 TEXT(3) COLLATE JETTEXT,
    BolDocCod6 TEXT(5) COLLATE JETTEXT,
    BolDocNaz6 TEXT(2) COLLATE JETTEXT,
    BolDocAnno6 SHORT,
    BolDocDes6 TEXT(20) COLLATE JETTEXT,
    BolDocQta6 DOUBLE,
    BolDocUM6 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD6 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP6 TEXT(3) COLLATE JETTEXT,
    BolDocCod7 TEXT(5) COLLATE JETTEXT,
    BolDocNaz7 TEXT(2) COLLATE JETTEXT,
    BolDocAnno7 SHORT,
    BolDocDes7 TEXT(20) COLLATE JETTEXT,
    BolDocQta7 DOUBLE,
    BolDocUM7 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD7 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP7 TEXT(3) COLLATE JETTEXT,
    BolDocCod8 TEXT(5) COLLATE JETTEXT,
    BolDocNaz8 TEXT(2) COLLATE JETTEXT,
    BolDocAnno8 SHORT,
    BolDocDes8 TEXT(20) COLLATE JETTEXT,
    BolDocQta8 DOUBLE,
    BolDocUM8 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD8 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP8 TEXT(3) COLLATE JETTEXT,
    BolDocCod9 TEXT(5) COLLATE JETTEXT,
    BolDocNaz9 TEXT(2) COLLATE JETTEXT,
    BolDocAnno9 SHORT,
    BolDocDes9 TEXT(20) COLLATE JETTEXT,
    BolDocQta9 DOUBLE,
    BolDocUM9 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD9 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP9 TEXT(3) COLLATE JETTEXT,
    BolDocCod10 TEXT(5) COLLATE JETTEXT,
    BolDocNaz10 TEXT(2) COLLATE JETTEXT,
    BolDocAnno10 SHORT,
    BolDocDes10 TEXT(20) COLLATE JETTEXT,
    BolDocQta10 DOUBLE,
    BolDocUM10 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD10 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP10 TEXT(3) COLLATE JETTEXT,
    BolDocCod11 TEXT(5) COLLATE JETTEXT,
    BolDocNaz11 TEXT(2) COLLATE JETTEXT,
    BolDocAnno11 SHORT,
    BolDocDes11 TEXT(20) COLLATE JETTEXT,
    BolDocQta11 DOUBLE,
    BolDocUM11 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD11 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP11 TEXT(3) COLLATE JETTEXT,
    BolDocCod12 TEXT(5) COLLATE JETTEXT,
    BolDocNaz12 TEXT(2) COLLATE JETTEXT,
    BolDocAnno12 SHORT,
    BolDocDes12 TEXT(20) COLLATE JETTEXT,
    BolDocQta12 DOUBLE,
    BolDocUM12 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD12 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP12 TEXT(3) COLLATE JETTEXT,
    BolDocCod13 TEXT(5) COLLATE JETTEXT,
    BolDocNaz13 TEXT(2) COLLATE JETTEXT,
    BolDocAnno13 SHORT,
    BolDocDes13 TEXT(20) COLLATE JETTEXT,
    BolDocQta13 DOUBLE,
    BolDocUM13 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD13 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP13 TEXT(3) COLLATE JETTEXT,
    BolDocCod14 TEXT(5) COLLATE JETTEXT,
    BolDocNaz14 TEXT(2) COLLATE JETTEXT,
    BolDocAnno14 SHORT,
    BolDocDes14 TEXT(20) COLLATE JETTEXT,
    BolDocQta14 DOUBLE,
    BolDocUM14 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD14 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP14 TEXT(3) COLLATE JETTEXT,
    BolDocCod15 TEXT(5) COLLATE JETTEXT,
    BolDocNaz15 TEXT(2) COLLATE JETTEXT,
    BolDocAnno15 SHORT,
    BolDocDes15 TEXT(20) COLLATE JETTEXT,
    BolDocQta15 DOUBLE,
    BolDocUM15 TEXT(3) COLLATE JETTEXT,
    BolDocFlgD15 TEXT(3) COLLATE JETTEXT,
    BolDocFlgP15 TEXT(3) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "ModelloDocAll.primaria" ON ModelloDocAll(BolBaseRif, BolBaseArt);

-- Footer: boxes 48 to 54, B, C, D and the guarantee.
CREATE TABLE ModelloPiede (
    BolBaseRif LONG NOT NULL,
    Bol48DilazioniPagamento TEXT(17) COLLATE JETTEXT,
    Bol49Magazzino TEXT(16) COLLATE JETTEXT,
    BolBDescrizione1 TEXT(60) COLLATE JETTEXT,
    BolBDescrizione2 TEXT(60) COLLATE JETTEXT,
    BolBDescrizione3 TEXT(60) COLLATE JETTEXT,
    BolBDescrizione4 TEXT(60) COLLATE JETTEXT,
    BolBDescrizione5 TEXT(60) COLLATE JETTEXT,
    BolBDescrizione6 TEXT(60) COLLATE JETTEXT,
    BolBDescrizione7 TEXT(60) COLLATE JETTEXT,
    Bol50ObbligatoPiva TEXT(16) COLLATE JETTEXT,
    Bol50Descrizione1 TEXT(30) COLLATE JETTEXT,
    Bol50Descrizione2 TEXT(30) COLLATE JETTEXT,
    Bol50Descrizione3 TEXT(45) COLLATE JETTEXT,
    Bol50Firma1 TEXT(15) COLLATE JETTEXT,
    Bol50Firma2 TEXT(15) COLLATE JETTEXT,
    Bol50Rappresentante TEXT(37) COLLATE JETTEXT,
    Bol50Luogo TEXT(37) COLLATE JETTEXT,
    BolCDescrizione1 TEXT(23) COLLATE JETTEXT,
    BolCDescrizione2 TEXT(23) COLLATE JETTEXT,
    BolCDescrizione3 TEXT(23) COLLATE JETTEXT,
    BolCDescrizione4 TEXT(23) COLLATE JETTEXT,
    BolCDescrizione5 TEXT(23) COLLATE JETTEXT,
    Bol51Ufficio1 TEXT(12) COLLATE JETTEXT,
    Bol51Ufficio2 TEXT(12) COLLATE JETTEXT,
    Bol51Ufficio3 TEXT(12) COLLATE JETTEXT,
    Bol51Ufficio4 TEXT(12) COLLATE JETTEXT,
    Bol51Ufficio5 TEXT(12) COLLATE JETTEXT,
    Bol51Ufficio6 TEXT(12) COLLATE JETTEXT,
    Bol52Garanzia TEXT(43) COLLATE JETTEXT,
    Bol52Garanzia2 TEXT(43) COLLATE JETTEXT,
    Bol52GaranziaCoDice TEXT(2) COLLATE JETTEXT,
    Bol53UfficioDestinazione TEXT(23) COLLATE JETTEXT,
    Bol54Firma1 TEXT(25) COLLATE JETTEXT,
    Bol54Firma2 TEXT(25) COLLATE JETTEXT,
    Bol54Firma3 TEXT(25) COLLATE JETTEXT,
    Bol54Firma4 TEXT(25) COLLATE JETTEXT,
    Bol54Firma5 TEXT(25) COLLATE JETTEXT,
    Bol54Luogo TEXT(18) COLLATE JETTEXT,
    BolDRisultato TEXT(28) COLLATE JETTEXT,
    BolDPiombi TEXT(24) COLLATE JETTEXT,
    BolDMarche TEXT(30) COLLATE JETTEXT,
    BolDFirma1 TEXT(30) COLLATE JETTEXT,
    BolDFirma2 TEXT(30) COLLATE JETTEXT,
    BolDFirma3 TEXT(30) COLLATE JETTEXT,
    BolDFirma4 TEXT(30) COLLATE JETTEXT,
    BolDTimbro1 TEXT(15) COLLATE JETTEXT,
    BolDTimbro2 TEXT(15) COLLATE JETTEXT,
    BolDTimbro3 TEXT(15) COLLATE JETTEXT,
    BolDTimbro4 TEXT(15) COLLATE JETTEXT,
    BolDTimbro5 TEXT(15) COLLATE JETTEXT,
    BolDTimbro6 TEXT(15) COLLATE JETTEXT,
    BolDTimbro7 TEXT(15) COLLATE JETTEXT,
    BolDTimbro8 TEXT(15) COLLATE JETTEXT,
    BolGarTip TEXT(1) COLLATE JETTEXT,
    BolGarNum TEXT(24) COLLATE JETTEXT,
    BolGarAltr TEXT(35) COLLATE JETTEXT,
    BolGarAcc TEXT(4) COLLATE JETTEXT,
    BolGarUff TEXT(8) COLLATE JETTEXT,
    BolGarImp DOUBLE,
    BolGarNvl1 BYTE,
    BolGarNvl2 BYTE,
    BolGarNvl3 BYTE
);
CREATE UNIQUE INDEX "ModelloPiede.primaria" ON ModelloPiede(BolBaseRif);

-- Safety and security data.
CREATE TABLE ModelloSicur (
    BolBaseRif LONG NOT NULL,
    BolSicSiNo TEXT(1) COLLATE JETTEXT, -- "S" or "N"
    BolSicCircPart TEXT(1) COLLATE JETTEXT,
    BolSicLuoCariCod TEXT(5) COLLATE JETTEXT,
    BolSicLuoCariDes TEXT(17) COLLATE JETTEXT,
    BolSicPagam TEXT(1) COLLATE JETTEXT,
    BolSicLuoScarCod TEXT(5) COLLATE JETTEXT,
    BolSicLuoScarDes TEXT(35) COLLATE JETTEXT,
    BolSicCodUN TEXT(4) COLLATE JETTEXT,
    BolSicRifUnico TEXT(70) COLLATE JETTEXT,
    BolSicRifMezzo TEXT(35) COLLATE JETTEXT,
    BolSicNaz1 TEXT(2) COLLATE JETTEXT,
    BolSicNaz2 TEXT(2) COLLATE JETTEXT,
    BolSicNaz3 TEXT(2) COLLATE JETTEXT,
    BolSicNaz4 TEXT(2) COLLATE JETTEXT,
    BolSicNaz5 TEXT(2) COLLATE JETTEXT,
    BolSicNaz6 TEXT(2) COLLATE JETTEXT,
    BolSicSpeEORI TEXT(18) COLLATE JETTEXT,
    BolSicSpeNome TEXT(35) COLLATE JETTEXT,
    BolSicSpeIndi TEXT(35) COLLATE JETTEXT,
    BolSicSpeCAP TEXT(9) COLLATE JETTEXT,
    BolSicSpeLoca TEXT(35) COLLATE JETTEXT,
    BolSicSpeNazi TEXT(2) COLLATE JETTEXT,
    BolSicDesEORI TEXT(18) COLLATE JETTEXT,
    BolSicDesNome TEXT(35) COLLATE JETTEXT,
    BolSicDesIndi TEXT(35) COLLATE JETTEXT,
    BolSicDesCAP TEXT(9) COLLATE JETTEXT,
    BolSicDesLoca TEXT(35) COLLATE JETTEXT,
    BolSicDesNazi TEXT(2) COLLATE JETTEXT,
    BolSicTraEORI TEXT(18) COLLATE JETTEXT,
    BolSicTraNome TEXT(35) COLLATE JETTEXT,
    BolSicTraIndi TEXT(35) COLLATE JETTEXT,
    BolSicTraCAP TEXT(9) COLLATE JETTEXT,
    BolSicTraLoca TEXT(35) COLLATE JETTEXT,
    BolSicTraNazi TEXT(2) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "ModelloSicur.primaria" ON ModelloSicur(BolBaseRif);

-- Freight weight brackets per transport kind (NlTipo 0 generic, 1 sea, 2 rail, 3 road, 4 air):
-- up to NlPeso kilograms the freight is NlImporto. Kind 0 is the template copied into an empty
-- kind. No key: rows are told apart by their rowid and read in the order they were entered.
CREATE TABLE ScaglioniNolo (
    NlTipo    SHORT,
    NlPeso    DOUBLE,
    NlImporto DOUBLE
);

-- Deferred-payment accounts: one row per account code (box 48 of a declaration).
CREATE TABLE TabellaFidi (
    CODICE TEXT(16) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(35) COLLATE JETTEXT,
    Cliente LONG,
    ObbligPI TEXT(16) COLLATE JETTEXT,
    ObbligR1 TEXT(47) COLLATE JETTEXT,
    ObbligR2 TEXT(47) COLLATE JETTEXT,
    ObbligR3 TEXT(47) COLLATE JETTEXT,
    ObbligRap TEXT(38) COLLATE JETTEXT,
    Validita1 LONG,
    Validita2 LONG,
    Massimale DOUBLE,
    TipoPagamentoG BYTE,
    GiorniDiffG SHORT,
    CodFidoG TEXT(7) COLLATE JETTEXT,
    ScadenzaG1 TEXT(6) COLLATE JETTEXT,
    ScadenzaG2 TEXT(6) COLLATE JETTEXT,
    ScadenzaG3 TEXT(6) COLLATE JETTEXT,
    ScadenzaG4 TEXT(6) COLLATE JETTEXT,
    ScadenzaG5 TEXT(6) COLLATE JETTEXT,
    ScadenzaG6 TEXT(6) COLLATE JETTEXT,
    TipoPagamentoF BYTE,
    GiorniDiffF SHORT,
    CodFidoF TEXT(7) COLLATE JETTEXT,
    ScadenzaF1 TEXT(6) COLLATE JETTEXT,
    ScadenzaF2 TEXT(6) COLLATE JETTEXT,
    ScadenzaF3 TEXT(6) COLLATE JETTEXT,
    ScadenzaF4 TEXT(6) COLLATE JETTEXT,
    ScadenzaF5 TEXT(6) COLLATE JETTEXT,
    ScadenzaF6 TEXT(6) COLLATE JETTEXT,
    facoltPI TEXT(16) COLLATE JETTEXT,
    facoltR1 TEXT(30) COLLATE JETTEXT,
    facoltR2 TEXT(30) COLLATE JETTEXT,
    facoltR3 TEXT(45) COLLATE JETTEXT,
    facoltRap TEXT(37) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaFidi.primaria" ON TabellaFidi(CODICE);
CREATE INDEX "TabellaFidi.secondaria" ON TabellaFidi(Descrizione);

-- Offices of dispatch met in box A of the saved declarations.
CREATE TABLE DoganeEDI (
    CODICE TEXT(6) COLLATE JETTEXT NOT NULL,
    Descrizione TEXT(23) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "DoganeEDI.primaria" ON DoganeEDI(CODICE);
CREATE INDEX "DoganeEDI.secondaria" ON DoganeEDI(Descrizione);

-- Tariff codes used per client: the client's code and the 8-character commodity code (up to 10
-- when added while importing). The articles window adds the exporter's code on confirming.
CREATE TABLE TARICCLI (
    TcCliente LONG NOT NULL,
    TcTaric   TEXT(10) COLLATE JETTEXT NOT NULL
);
CREATE UNIQUE INDEX "TARICCLI.primaria" ON TARICCLI(TcCliente, TcTaric);

-- Coded mentions: ready-made texts for the eight lines of box 31 and the five of box 44. Each
-- line is stored at its full width, with "~" in front of a condensed line.
CREATE TABLE TabellaMenzioni (
    MenzCodice         TEXT(10) COLLATE JETTEXT NOT NULL,
    Menz31Descrizione1 TEXT(66) COLLATE JETTEXT,
    Menz31Descrizione2 TEXT(73) COLLATE JETTEXT,
    Menz31Descrizione3 TEXT(73) COLLATE JETTEXT,
    Menz31Descrizione4 TEXT(73) COLLATE JETTEXT,
    Menz31Descrizione5 TEXT(73) COLLATE JETTEXT,
    Menz31Descrizione6 TEXT(73) COLLATE JETTEXT,
    Menz31Descrizione7 TEXT(73) COLLATE JETTEXT,
    Menz31Descrizione8 TEXT(73) COLLATE JETTEXT,
    Menz44Descrizione1 TEXT(73) COLLATE JETTEXT,
    Menz44Descrizione2 TEXT(93) COLLATE JETTEXT,
    Menz44Descrizione3 TEXT(93) COLLATE JETTEXT,
    Menz44Descrizione4 TEXT(73) COLLATE JETTEXT,
    Menz44Descrizione5 TEXT(73) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "TabellaMenzioni.primaria" ON TabellaMenzioni(MenzCodice);

-- EDI outcome of a declaration, written by the suite's EDI program and only read here (the
-- declaration search): outcome number, release code and movement reference number. Widths
-- chosen. Not unique: no part of this program writes the table.
CREATE TABLE BollaEsito (
    BolBaseRif        LONG,
    BolEdiEsitoNum    LONG,
    BolEdiSvincoloCod TEXT(10) COLLATE JETTEXT,
    BolEdiMRN         TEXT(18) COLLATE JETTEXT
);
CREATE INDEX "BollaEsito.primaria" ON BollaEsito(BolBaseRif);
-- The declaration search's filters on the header: the exporter, the register number and date (a
-- tariff prefix is found along the key order: a common heading fills the first screen at once).
CREATE INDEX "Modellobase.Speditore" ON Modellobase(Bol02SpeditorePiva);
CREATE INDEX "Modellobase.NumeroPS" ON Modellobase(BolNumeroPS);
CREATE INDEX "Modellobase.DataPS" ON Modellobase(BolDataPS);
-- The declaration search's sorts: each list column's fields and the key, so the first screen of
-- a sorted list is read along an index (the same list in IndiciRicerca for files made before).
CREATE INDEX "Modellobase.PivaChiave" ON Modellobase(Bol02SpeditorePiva, BolKey);
CREATE INDEX "Modellobase.SpeditoreChiave" ON Modellobase(Bol02Speditore1, BolKey);
CREATE INDEX "Modellobase.DichiarazioneChiave" ON Modellobase(BolDataDichiarazione, BolKey);
CREATE INDEX "Modellobase.AccettazioneChiave" ON Modellobase(BolDataAccettazione, BolKey);
CREATE INDEX "Modellobase.FormularioChiave" ON Modellobase(Bol01Formulario, BolKey);
CREATE INDEX "Modellobase.SezioneChiave" ON Modellobase(BolSezioneDoganale, BolKey);
CREATE INDEX "Modellobase.Nazione17Chiave" ON Modellobase(Bol17CasellaA, BolKey);
CREATE INDEX "Modellobase.Nazione15Chiave" ON Modellobase(Bol15CasellaA, BolKey);
CREATE INDEX "Modellobase.RegistroChiave" ON Modellobase(BolSeriePS, BolNumeroPS, BolKey);
CREATE INDEX "Modellobase.PraticaChiave" ON Modellobase(BolSpPrefisso, BolSpPratica, BolKey);
CREATE INDEX "Modellobase.DichiaranteChiave" ON Modellobase(Bol14DichiarantePiva, BolKey);
CREATE INDEX "Modellobase.DestinatarioChiave" ON Modellobase(Bol08Destinatario1, BolKey);
CREATE INDEX "Modellobase.RiferimentoChiave" ON Modellobase(Bol07numero, BolKey);
CREATE INDEX "Modellobase.ArticoliChiave" ON Modellobase(Bol05Articoli, BolKey);
CREATE INDEX "ModelloArticoli.TaricChiave" ON ModelloArticoli(Bol33Taric8, BolBaseRif, Bol32Articolo);
CREATE INDEX "BollaEsito.EsitoChiave" ON BollaEsito(BolEdiEsitoNum, BolBaseRif);
CREATE INDEX "BollaEsito.SvincoloChiave" ON BollaEsito(BolEdiSvincoloCod, BolBaseRif);
CREATE INDEX "BollaEsito.MrnChiave" ON BollaEsito(BolEdiMRN, BolBaseRif);
-- The count of a register filter (series, number, date) walks the field and the key a range at a
-- time.
CREATE INDEX "Modellobase.SeriePSChiave" ON Modellobase(BolSeriePS, BolKey);
CREATE INDEX "Modellobase.NumeroPSChiave" ON Modellobase(BolNumeroPS, BolKey);
CREATE INDEX "Modellobase.DataPSChiave" ON Modellobase(BolDataPS, BolKey);
-- The count of the search walks the keys with the fields it reads of the header; led by the key
-- as an expression, so that only the count's ranges (BolKey + 0) take it, not the list's reads.
CREATE INDEX "Modellobase.ContoChiave" ON Modellobase(BolKey + 0, BolKey, BolDataDichiarazione, Bol02SpeditorePiva, Bol14DichiarantePiva);
-- The list's pages with an exporter's or a register filter take their keys a block of 4096 keys at
-- a time, each block's entries in the field's order.
CREATE INDEX "Modellobase.PivaBloccoChiave" ON Modellobase(BolKey / 4096, Bol02SpeditorePiva, BolKey);
CREATE INDEX "Modellobase.SeriePSBloccoChiave" ON Modellobase(BolKey / 4096, BolSeriePS, BolKey);
CREATE INDEX "Modellobase.NumeroPSBloccoChiave" ON Modellobase(BolKey / 4096, BolNumeroPS, BolKey);
CREATE INDEX "Modellobase.DataPSBloccoChiave" ON Modellobase(BolKey / 4096, BolDataPS, BolKey);
