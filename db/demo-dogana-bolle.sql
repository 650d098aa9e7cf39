-- Demo declarations stored with their EDI outcome, for the declaration search (dogana.mdb). Added by
-- the demo company only (sarvel_newcompany --demo), not by the test companies. One statement per line.

INSERT INTO Modellobase (BolKey, BolImEx, BolDataDichiarazione, BolDataAccettazione, BolSezioneDoganale, BolDichiarante, BolSeriePS, BolNumeroPS, BolDataPS, BolCumulativa, Bol01Formulario, Bol01Dichiarazione, Bol01Transito, Bol02SpeditorePiva, Bol02Speditore1, Bol05Articoli, Bol08Destinatario1, Bol14DichiarantePiva, Bol17CasellaA) VALUES (1, 'E', 45355, 45356, '076100', 'STANDARD', 'PS01', 121, 45355, 'N', 'EX', '1', '', '01234560991', 'MECCANICA LIGURE SRL', 2, 'ATLANTIC IMPORT INC', '01234560991', 'US');
INSERT INTO ModelloPiede (BolBaseRif) VALUES (1);
INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2) VALUES (1, 1, '84713000', '00', '', '');
INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2) VALUES (1, 2, '84714100', '00', '', '');
INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum, BolEdiSvincoloCod, BolEdiMRN) VALUES (1, 1, 'OK', '24IT076100E0000012');
INSERT INTO Modellobase (BolKey, BolImEx, BolDataDichiarazione, BolDataAccettazione, BolSezioneDoganale, BolDichiarante, BolSeriePS, BolNumeroPS, BolDataPS, BolCumulativa, Bol01Formulario, Bol01Dichiarazione, Bol01Transito, Bol02SpeditorePiva, Bol02Speditore1, Bol05Articoli, Bol08Destinatario1, Bol14DichiarantePiva, Bol17CasellaA) VALUES (2, 'E', 45362, 45363, '076100', 'STANDARD', 'PS01', 122, 45362, 'N', 'EX', '1', '', '02345670273', 'CALZATURIFICIO BRENTA SPA', 1, 'HANSA HANDEL GMBH', '01234560991', 'DE');
INSERT INTO ModelloPiede (BolBaseRif) VALUES (2);
INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2) VALUES (2, 1, '64039900', '00', '', '');
INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum, BolEdiSvincoloCod, BolEdiMRN) VALUES (2, 1, 'OK', '24IT076100E0000019');
INSERT INTO Modellobase (BolKey, BolImEx, BolDataDichiarazione, BolDataAccettazione, BolSezioneDoganale, BolDichiarante, BolSeriePS, BolNumeroPS, BolDataPS, BolCumulativa, Bol01Formulario, Bol01Dichiarazione, Bol01Transito, Bol02SpeditorePiva, Bol02Speditore1, Bol05Articoli, Bol08Destinatario1, Bol14DichiarantePiva, Bol17CasellaA) VALUES (3, 'E', 45384, NULL, '087100', 'STANDARD', 'PS01', 123, 45384, 'N', 'EX', '1', '', '03456780497', 'VINICOLA COLLI TOSCANI SRL', 3, 'ATLANTIC IMPORT INC', '01234560991', 'US');
INSERT INTO ModelloPiede (BolBaseRif) VALUES (3);
INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2) VALUES (3, 1, '22042100', '00', '', '');
INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2) VALUES (3, 2, '22042100', '00', '', '');
INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2) VALUES (3, 3, '22042100', '00', '', '');
INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum, BolEdiSvincoloCod, BolEdiMRN) VALUES (3, 0, '', '');
