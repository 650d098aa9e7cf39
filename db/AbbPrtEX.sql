-- Printer-pairing database AbbPrtEX.mdb: the printer paired with each printable document and the
-- custom colours of the colour chooser, shared by everyone who works with the same file.
--
-- Text columns compare ignoring case and trailing blanks (collation JETTEXT). Widths marked
-- "chosen" are not fixed by the windows.

-- One row per document code; PrtChiedi "S" asks for the printer at every print, PrtQuality "S"
-- letter quality, "N" draft, blank the printer's own. Widths chosen.
CREATE TABLE StampantiDogana (
    PrtCodice    TEXT(10) COLLATE JETTEXT NOT NULL,
    PrtDocumento TEXT(50) COLLATE JETTEXT,
    PrtStampante TEXT(100) COLLATE JETTEXT,
    PrtChiedi    TEXT(1) COLLATE JETTEXT,
    PrtFontName  TEXT(50) COLLATE JETTEXT,
    PrtQuality   TEXT(1) COLLATE JETTEXT,
    PrtSingolo   TEXT(1) COLLATE JETTEXT
);
CREATE UNIQUE INDEX "StampantiDogana.primaria" ON StampantiDogana(PrtCodice);

-- Custom colours of the colour chooser: 16 colours of 4 bytes (red, green, blue, 0), one row per
-- byte, ColInd 0 to 63.
CREATE TABLE Colori (
    ColInd SHORT NOT NULL,
    ColRgb BYTE
);
CREATE UNIQUE INDEX "Colori.primaria" ON Colori(ColInd);
