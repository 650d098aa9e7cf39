-- Demo data of a new company: printer pairings (AbbPrtEX.mdb). One statement per line.

INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('SGEN', 'DOCUMENTO GENERICO', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('BEXB', 'BOLLA DI ESPORTAZIONE - FOGLIO BASE', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('BEXC', 'BOLLA DI ESPORTAZIONE - COMPLEMENTARI', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('DDF', 'DISTINTA DOCUMENTI FATTURE', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('DUP', 'DUPLICATO', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('MATR1', 'MODELLO A.TR.1', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('MEUR1', 'MODELLO EUR.1', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('MEURR', 'MODELLO EUR.1 RETRO', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('RAZ', 'RICHIESTA AUTORIZZAZIONE', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('RIMD', 'RIEPILOGO MODELLI', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('RIMDF', 'RIEPILOGO MODELLI SU FILE', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('PREX', 'PREAVVISO DI ESPORTAZIONE', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('CKRIF', 'CHECK LIST RIFERIMENTI', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('ELESI', 'ELENCO ESITI', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('LASER', 'STAMPA LASER', ' ', 'N', 'Roman 10cpi', ' ', 'N');
INSERT INTO StampantiDogana (PrtCodice, PrtDocumento, PrtStampante, PrtChiedi, PrtFontName, PrtQuality, PrtSingolo) VALUES ('M2X', 'MODELLO 2X', ' ', 'N', 'Roman 10cpi', ' ', 'N');
