// Faults of the model store that must not come back: half-written rows committed after a refused
// field, box 12 lost on saving, another model's values kept for Null columns, a new model
// inheriting the previous one, the security row left behind, the print files in the root folder.
#include "Aiuto.h"

#include "shared/dati/Registri.h"
#include "shared/servizi/Ini.h"
#include "shared/accesso/Ricerca.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace aiuto;

namespace {

// The cases share one pattern: narrow a column or fill rows, run a model function, then look at
// the return value, the box shown, the rows and the transaction level. Checking only the message
// would miss a half-written row, and checking only the rows would miss a silent failure.
class Guasti : public DittaModello {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The caller
    // therefore has to assert the pointer before reading it: it is null when no box was shown.
    // With more than one box the test fails but still gets the last.
    const forms::ShownBox* UnicoMessaggio()
    {
        EXPECT_EQ(risposte.shown().size(), 1u);
        return risposte.shown().empty() ? nullptr : &risposte.last();
    }
};

// a. A refused field stops the writer, which tells its caller: the creation rolls everything back.
TEST_F(Guasti, TestataRifiutataNellaCreazioneNonLasciaRighe)
{
    // The fault comes from the schema: Bol13PAC is made three characters wide, so the database
    // itself refuses what the header writer puts there. The tables are opened after the change, so
    // that the recordsets belong to the new schema.
    UsaSchema(SchemaDogana(QStringLiteral("Modellobase"), QStringLiteral("Bol13PAC"), 3));
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    // The number travels back from the field through the writer and the creation to the caller,
    // and MostraErrore returns it after showing the box. A zero here would mean that somebody on
    // the way swallowed it.
    EXPECT_EQ(shared::MostraErrore(model::CreaModello(aperto.modello, aperto.tabelle)), dao::errFieldTooSmall);
    // The key must not stay set after the rollback, or later saves would work on a model that has
    // no row.
    EXPECT_EQ(aperto.modello.ChiaveModello, 0);
    EXPECT_EQ(Righe(QStringLiteral("Modellobase")), 0);
    EXPECT_EQ(Righe(QStringLiteral("ModelloPiede")), 0);
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    const forms::ShownBox* box = UnicoMessaggio();
    ASSERT_TRUE(box);
    // The header's message carries the error number and its text on a second line; only the
    // beginning is compared, which leaves the wording of the database's own text free.
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA TESTATA\n3163: ")));
    EXPECT_EQ(box->title, QStringLiteral("SarvelEx")); // no title of its own
}

TEST_F(Guasti, PiedeRifiutatoNelSalvataggioAnnullaAncheLaTestata)
{
    // Here it is the footer column that is too narrow, so the header has nothing wrong with it and
    // only the shared transaction can keep it from being stored.
    UsaSchema(SchemaDogana(QStringLiteral("ModelloPiede"), QStringLiteral("Bol54Luogo"), 5));
    Inserisci(QStringLiteral("Modellobase"),
              {{QStringLiteral("BolKey"), 3}, {QStringLiteral("BolNostre"), QStringLiteral("PRIMA")}});
    Inserisci(QStringLiteral("ModelloPiede"),
              {{QStringLiteral("BolBaseRif"), 3}, {QStringLiteral("Bol49Magazzino"), QStringLiteral("M1")}});
    aperto.modello.ChiaveModello = 3;
    // Loads the header record and leaves its recordset on row 3, the row that the save is going to
    // edit.
    LeggiTestataDi(3);
    model::ApriTabPiede(aperto.tabelle);
    // Both records are changed, so that a leftover of either writer would show up in the table as
    // DOPO or M2.
    aperto.modello.Testata.BolNostre = "DOPO";
    aperto.modello.Piede.Bol49Magazzino = "M2";
    EXPECT_EQ(shared::MostraErrore(model::SalvaModello(aperto.modello, aperto.tabelle)), dao::errFieldTooSmall);
    // The header must read as before although the refusal concerned the footer: the two rows are
    // saved together or not at all.
    EXPECT_EQ(Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolNostre"), QStringLiteral("BolKey = 3"), {})
                  .toString(),
              QStringLiteral("PRIMA"));
    EXPECT_EQ(
        Colonna(QStringLiteral("ModelloPiede"), QStringLiteral("Bol49Magazzino"), QStringLiteral("BolBaseRif = 3"), {})
            .toString(),
        QStringLiteral("M1"));
    const forms::ShownBox* box = UnicoMessaggio();
    ASSERT_TRUE(box);
    // Compared whole: the footer's message has no line with the number, unlike that of the header.
    EXPECT_EQ(box->text, QStringLiteral("ERRORE NEL SALVATAGGIO DATI DEL PIEDE"));
    // Undoing the transaction is not enough, the edits begun on the recordsets have to be
    // cancelled as well. One left pending would be carried into the next operation on the same
    // recordset.
    EXPECT_EQ(aperto.tabelle.RsTestata->editMode(), dao::EditMode::None);
    EXPECT_EQ(aperto.tabelle.RsPiede->editMode(), dao::EditMode::None);
}

TEST_F(Guasti, TestataRifiutataNelSalvataggioNonScriveNulla)
{
    // The counterpart of the footer case: the existing row is edited and the refusal falls in the
    // middle of the header, after some of its fields have been accepted.
    UsaSchema(SchemaDogana(QStringLiteral("Modellobase"), QStringLiteral("Bol13PAC"), 3));
    Inserisci(QStringLiteral("Modellobase"),
              {{QStringLiteral("BolKey"), 3}, {QStringLiteral("BolNostre"), QStringLiteral("PRIMA")}});
    Inserisci(QStringLiteral("ModelloPiede"), {{QStringLiteral("BolBaseRif"), 3}});
    aperto.modello.ChiaveModello = 3;
    LeggiTestataDi(3);
    model::ApriTabPiede(aperto.tabelle);
    aperto.modello.Testata.BolNostre = "DOPO"; // written before box 13
    EXPECT_EQ(shared::MostraErrore(model::SalvaModello(aperto.modello, aperto.tabelle)), dao::errFieldTooSmall);
    // BolNostre was already in the edit buffer when box 13 was refused; it must not reach the
    // table on its own.
    EXPECT_EQ(Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolNostre"), QStringLiteral("BolKey = 3"), {})
                  .toString(),
              QStringLiteral("PRIMA"));
}

// The article road: the writer's result cancels the row and rolls the transaction back.
TEST_F(Guasti, ArticoloRifiutatoNonVieneRegistrato)
{
    // Each row narrows one column below the length of its value: 4 against the eight characters of
    // "84713000", 1 against the two of "AB". The counter in the message tells the fields apart, 18
    // for the first and 50 for the second, so the writer must stop at the refused field with its
    // count intact.
    const struct {
        const char* colonna;
        int larghezza;
        const char* contatore;
    } casi[] = {{"Bol33Taric8", 4, " cmp>18<\n3163: "}, {"BolSensibileCod", 1, " cmp>50<\n3163: "}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colonna);
        // A fresh schema per round: with the second one Bol33Taric8 has its normal width again,
        // which lets the writer get as far as BolSensibileCod.
        UsaSchema(SchemaDogana(QStringLiteral("ModelloArticoli"), QLatin1String(c.colonna), c.larghezza));
        // Boxes pile up across the rounds; without the clearing the second round would find two
        // and fail in UnicoMessaggio.
        risposte.clear();
        model::ApriTabArticoli(aperto.tabelle);
        aperto.modello.ChiaveModello = 4;
        aperto.ArticoloCorrente = 1;
        aperto.modello.Articolo.Bol33Taric8 = "84713000";
        aperto.modello.Articolo.BolSensibileCod = "AB";
        dao::Recordset& rs = *aperto.tabelle.RsArticoli;
        {
            // The inner braces end the transaction object before the rows are counted.
            dao::Transaction tr;
            // The writer only fills fields, so the caller has to open the new row first and decide
            // afterwards whether to store or drop it.
            ASSERT_EQ(shared::EseguiAddNew(rs, QStringLiteral("DATI DELL'ARTICOLO")), 0);
            const int errore = shared::MostraErrore(model::ScriviArticolo(
                aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, aperto.ArticoloCorrente));
            EXPECT_EQ(errore, dao::errFieldTooSmall);
            if (errore) {
                // The pending row is dropped before the transaction is undone, so that the
                // recordset is not left in the middle of an addition.
                rs.cancelUpdate();
                tr.rollback();
            } else {
                // Taken only if the writer returns zero. It makes the check honest: a writer that
                // hid the refusal would have its row stored here, and the count below would no
                // longer be zero.
                shared::EseguiUpdate(rs, QStringLiteral("DATI DELL'ARTICOLO"));
                tr.commit();
            }
        }
        EXPECT_EQ(Righe(QStringLiteral("ModelloArticoli")), 0);
        const forms::ShownBox* box = UnicoMessaggio();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text.startsWith(QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELL'ARTICOLO") +
                                         QLatin1String(c.contatore)))
            << box->text.toStdString();
    }
}

TEST_F(Guasti, SicurezzaRifiutataLoDiceAlChiamante)
{
    // Five characters against the fifteen of "MILANO MALPENSA".
    UsaSchema(SchemaDogana(QStringLiteral("ModelloSicur"), QStringLiteral("BolSicLuoCariDes"), 5));
    // The security table is held among the shared tables, not in `aperto.tabelle`, and has to be
    // opened on its own.
    shared::ApriTabSicur();
    // Clears the whole record first, so that the place of loading is the only text that can be
    // refused.
    model::PulisciSicurezza(aperto.modello);
    aperto.modello.Sicurezza.BolSicLuoCariDes = "MILANO MALPENSA";
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    // Adding the row and setting its key is the caller's part; ScriviSicurezza finds the recordset
    // already in edit and fills the rest.
    rs.addNew();
    rs.field(QStringLiteral("BolBaseRif")).setValue(4);
    EXPECT_EQ(shared::MostraErrore(model::ScriviSicurezza(aperto.modello)), dao::errFieldTooSmall);
    // The writer reports the refusal but leaves the pending row to its caller, which drops it
    // here.
    rs.cancelUpdate();
    EXPECT_EQ(Righe(QStringLiteral("ModelloSicur")), 0);
    const forms::ShownBox* box = UnicoMessaggio();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA SICUREZZA"));
}

TEST_F(Guasti, DocumentoRifiutatoLoDiceAlChiamanteDopoAverProvatoTutto)
{
    UsaSchema(SchemaDogana(QStringLiteral("ModelloDocAll"), QStringLiteral("BolDocDes1"), 5));
    model::ApriTabDocAll(aperto.tabelle);
    model::RecordDocumenti& d = aperto.modello.DocumentiAllegati;
    // The arrays are used from index 1, so a size of 2 gives places 1 and 2, matching columns such
    // as BolDocDes1 and BolDocCod2.
    d.Ridimensiona(2);
    // Eight characters for a column of five: the refusal comes from the first document, while the
    // second holds a value that fits.
    d.BolDocDes[1] = "ABCDEFGH";
    d.BolDocCod[2] = "N380";
    dao::Recordset& rs = *aperto.tabelle.RsDocAll;
    rs.addNew();
    rs.field(QStringLiteral("BolBaseRif")).setValue(4);
    rs.field(QStringLiteral("BolBaseArt")).setValue(1);
    // Unlike the article writer, this one goes on after a refusal and still returns the error at
    // the end. A caller that looked only at the fields would believe the row complete.
    EXPECT_EQ(shared::MostraErrore(model::ScriviDocAllegati(aperto.modello, aperto.tabelle)), dao::errFieldTooSmall);
    // Read from the pending row, so it has to come before cancelUpdate, which throws that row
    // away.
    EXPECT_EQ(rs.field(QStringLiteral("BolDocCod2")).text(), QStringLiteral("N380")); // later fields were tried
    rs.cancelUpdate();
    const forms::ShownBox* box = UnicoMessaggio();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.startsWith(QStringLiteral("ERRORE NEL SALVATAGGIO DOCUMENTI ALLEGATI\n3163: ")));
}

// b. Box 12 survives a save.
TEST_F(Guasti, IlRiquadro12SopravviveAlSalvataggio)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    // Creation comes first because SalvaModello edits rows that exist; it also sets the key that
    // the later read uses.
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    aperto.modello.Testata.Bol12ElementiValore = "12345";
    ASSERT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);
    // The record is replaced by an empty one, so the value checked at the end can only have come
    // from the table and not from memory.
    aperto.modello.Testata = model::RecordTestata{};
    LeggiTestataDi(aperto.modello.ChiaveModello);
    EXPECT_EQ(aperto.modello.Testata.Bol12ElementiValore.trimmed(), QStringLiteral("12345"));
}

// c. A Null column reads as the field's empty value, whatever the record held.
TEST_F(Guasti, UnaColonnaNullNonLasciaIValoriDelModelloLettoPrima)
{
    // All the recordsets are opened once and stay open over both reads, as when a user passes from
    // one model to the next.
    ApriTutte(aperto);
    // Model 1 has a value in one column of each kind, text, date, number and numbered series.
    // Model 2 gets only its keys, so all that the test looks at there is Null.
    Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), 1},
                                              {QStringLiteral("BolContoDebito"), QStringLiteral("C000001")},
                                              {QStringLiteral("BolDataAccettazione"), QDate(2024, 1, 2)},
                                              {QStringLiteral("BolSpKmitt"), 77},
                                              {QStringLiteral("Bol05Articoli"), 5},
                                              {QStringLiteral("Bol12ElementiValore"), 900},
                                              {QStringLiteral("BolTSigilliNum"), 2},
                                              {QStringLiteral("BolTSigilliDes1"), QStringLiteral("S1")},
                                              {QStringLiteral("BolTSigilliDes2"), QStringLiteral("S2")}});
    Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), 2}});
    Inserisci(QStringLiteral("ModelloPiede"), {{QStringLiteral("BolBaseRif"), 1},
                                               {QStringLiteral("Bol49Magazzino"), QStringLiteral("MAG")},
                                               {QStringLiteral("BolGarImp"), 10.5},
                                               {QStringLiteral("BolGarNvl2"), 1}});
    Inserisci(QStringLiteral("ModelloPiede"), {{QStringLiteral("BolBaseRif"), 2}});
    Inserisci(QStringLiteral("ModelloArticoli"), {{QStringLiteral("BolBaseRif"), 1},
                                                  {QStringLiteral("Bol32Articolo"), 2},
                                                  {QStringLiteral("Bol31Descrizione3"), QStringLiteral("RIGA 3")},
                                                  {QStringLiteral("BolQtaColli1"), 4},
                                                  {QStringLiteral("BolCntNum"), 1},
                                                  {QStringLiteral("BolCntSigla1"), QStringLiteral("MSCU1234565")}});
    Inserisci(QStringLiteral("ModelloArticoli"),
              {{QStringLiteral("BolBaseRif"), 2}, {QStringLiteral("Bol32Articolo"), 2}});
    Inserisci(QStringLiteral("ModelloTributi"), {{QStringLiteral("BolBaseRif"), 1},
                                                 {QStringLiteral("Bol32Articolo"), 2},
                                                 {QStringLiteral("Bol47TotaleImporto"), QStringLiteral("100.00")}});
    Inserisci(QStringLiteral("ModelloTributi"),
              {{QStringLiteral("BolBaseRif"), 2}, {QStringLiteral("Bol32Articolo"), 2}});

    // Reads a model as a whole. The footer is found by the model key, article and taxes by key and
    // article number 2; the readers take whatever row their recordset is on, so each seek must
    // come right before its read.
    auto leggi = [&](qint32 chiave) {
        LeggiTestataDi(chiave);
        aperto.tabelle.RsPiede->seek(QStringLiteral("="), chiave);
        model::LeggiPiede(aperto.modello, aperto.tabelle);
        aperto.tabelle.RsArticoli->seek(QStringLiteral("="), QVariantList{chiave, 2});
        model::LeggiArticolo(aperto.modello, aperto.tabelle);
        aperto.tabelle.RsTributi->seek(QStringLiteral("="), QVariantList{chiave, 2});
        model::LeggiTributi(aperto.modello, aperto.tabelle);
    };
    leggi(1);
    const model::RecordTestata& t = aperto.modello.Testata;
    // Makes sure that model 1 was really loaded. Had the first read failed, the records would be
    // empty anyway and the checks on model 2 would prove nothing.
    ASSERT_EQ(t.BolContoDebito.trimmed(), QStringLiteral("C000001"));
    ASSERT_EQ(aperto.modello.Articolo.Bol31Descrizione3.trimmed(), QStringLiteral("RIGA 3"));
    leggi(2);
    EXPECT_TRUE(t.BolContoDebito.vuoto());
    // 30 December 1899 is day zero of the OLE date type: a Null date reads as that value, not as
    // an invalid QDate.
    EXPECT_EQ(t.BolDataAccettazione, QDate(1899, 12, 30));
    EXPECT_EQ(t.BolSpKmitt, 0);
    // The article count is kept in the open model and not in the header record, so it needs a
    // reset of its own: 5 for the first model, 0 for the second.
    EXPECT_EQ(aperto.NumeroArticoli, 0);
    EXPECT_TRUE(t.Bol12ElementiValore.vuoto());
    EXPECT_EQ(t.BolTSigilliNum, 0);
    // Two seals were read before. With a count of 0 the array shrinks to its unused place 0, and
    // the texts S1 and S2 go with it.
    EXPECT_EQ(t.BolTSigilliDes.size(), 1);
    const model::RecordPiede& p = aperto.modello.Piede;
    EXPECT_TRUE(p.Bol49Magazzino.vuoto());
    EXPECT_EQ(p.BolGarImp[1], 0);
    // Stored in column BolGarNvl2 and read at index 2: a numbered column goes to the place with
    // the same number.
    EXPECT_EQ(p.BolGarNvl[2], 0);
    const model::RecordArticolo& a = aperto.modello.Articolo;
    EXPECT_TRUE(a.Bol31Descrizione3.vuoto());
    EXPECT_EQ(a.BolQtaColli1, 0);
    EXPECT_EQ(a.BolCntNum, 0);
    // The same rule as for the seals: with no containers only place 0 remains, and MSCU1234565 is
    // gone.
    EXPECT_EQ(a.BolCntSigla.size(), 1);
    EXPECT_TRUE(aperto.modello.TributiArticolo.Bol47TotaleImporto.vuoto());
}

// d. A new model is written from fully cleared records.
TEST_F(Guasti, UnNuovoModelloNonEreditaIlPrecedente)
{
    ApriTutte(aperto);
    Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), 1},
                                              {QStringLiteral("BolContoDebito"), QStringLiteral("C000001")},
                                              {QStringLiteral("BolRiq29C"), QStringLiteral("IT123456")},
                                              {QStringLiteral("BolDFS"), QStringLiteral("S")},
                                              {QStringLiteral("BolProtocollo"), 12},
                                              {QStringLiteral("Bol47TotalePagamento"), QStringLiteral("G")},
                                              {QStringLiteral("BolTotfattMoneta"), QStringLiteral("USD")},
                                              {QStringLiteral("BolCumulativa"), QStringLiteral("S")},
                                              {QStringLiteral("BolTSigilliNum"), 1},
                                              {QStringLiteral("BolTSigilliDes1"), QStringLiteral("SIGILLO")}});
    Inserisci(QStringLiteral("ModelloPiede"), {{QStringLiteral("BolBaseRif"), 1},
                                               {QStringLiteral("BolGarTip"), QStringLiteral("1")},
                                               {QStringLiteral("BolGarNum"), QStringLiteral("GAR-77")},
                                               {QStringLiteral("BolGarImp"), 5000},
                                               {QStringLiteral("BolGarNvl1"), 1}});
    // Brings model 1 into memory, header and footer, to give the new model something it could
    // inherit.
    LeggiTestataDi(1);
    aperto.tabelle.RsPiede->seek(QStringLiteral("="), 1);
    model::LeggiPiede(aperto.modello, aperto.tabelle);
    // The exit office found by an earlier search lives outside the model's records, so clearing
    // those alone would leave it in place.
    shared::ricerche.UfficioUscita.DESTINAZIONE = QStringLiteral("IT999999");

    // The header window opens a new model.
    aperto.modello.ChiaveModello = 0;
    // Only the header is cleared explicitly. The old guarantee is still in the footer record at
    // this point, and the new footer row has to come out empty regardless.
    model::PulisciTestata(aperto.modello);
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    const qint32 nuova = aperto.modello.ChiaveModello;
    // The next key after the existing 1. It is asserted because the queries below use it, and a
    // wrong one would have them read another row.
    ASSERT_EQ(nuova, 2);
    const QVariantList k{nuova};
    // Both helpers read the stored columns of the new model. The records in memory might be clean
    // while the row was written earlier with the old values.
    auto testata = [&](const char* c) {
        return Colonna(QStringLiteral("Modellobase"), QLatin1String(c), QStringLiteral("BolKey = ?"), k);
    };
    auto piede = [&](const char* c) {
        return Colonna(QStringLiteral("ModelloPiede"), QLatin1String(c), QStringLiteral("BolBaseRif = ?"), k);
    };
    EXPECT_TRUE(testata("BolContoDebito").toString().trimmed().isEmpty());
    EXPECT_TRUE(testata("BolRiq29C").toString().trimmed().isEmpty());
    // Only the old "S" is excluded here; which value a new model gets is left open.
    EXPECT_NE(testata("BolDFS").toString(), QStringLiteral("S"));
    EXPECT_EQ(testata("BolProtocollo").toInt(), 0);
    EXPECT_TRUE(testata("Bol47TotalePagamento").toString().trimmed().isEmpty());
    // These two are not blank in a new model: the currency starts as "EU" and not the USD of model
    // 1, and the cumulative flag as "N".
    EXPECT_EQ(testata("BolTotfattMoneta").toString(), QStringLiteral("EU"));
    EXPECT_EQ(testata("BolCumulativa").toString(), QStringLiteral("N"));
    EXPECT_EQ(testata("BolTSigilliNum").toInt(), 0);
    // With a count of 0 no seal column is written at all, so this one stays Null instead of
    // receiving blanks.
    EXPECT_TRUE(testata("BolTSigilliDes1").isNull());
    EXPECT_TRUE(piede("BolGarTip").toString().trimmed().isEmpty());
    EXPECT_TRUE(piede("BolGarNum").toString().trimmed().isEmpty());
    EXPECT_EQ(piede("BolGarImp").toDouble(), 0);
    EXPECT_EQ(piede("BolGarNvl1").toInt(), 0);
    EXPECT_TRUE(shared::ricerche.UfficioUscita.DESTINAZIONE.trimmed().isEmpty());
}

// e. Deleting a model deletes its security row as well, and nothing of other models.
TEST_F(Guasti, CancellareUnModelloCancellaAncheLaSicurezza)
{
    // Two models with the same shape, each with two articles and their taxes and documents. The
    // second serves to catch a deletion that takes too much, the second article one that stops
    // after the first.
    for (qint32 k : {1, 2}) {
        Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), k}});
        Inserisci(QStringLiteral("ModelloPiede"), {{QStringLiteral("BolBaseRif"), k}});
        Inserisci(QStringLiteral("ModelloSicur"), {{QStringLiteral("BolBaseRif"), k}});
        for (int art : {1, 2}) {
            Inserisci(QStringLiteral("ModelloArticoli"),
                      {{QStringLiteral("BolBaseRif"), k}, {QStringLiteral("Bol32Articolo"), art}});
            Inserisci(QStringLiteral("ModelloTributi"),
                      {{QStringLiteral("BolBaseRif"), k}, {QStringLiteral("Bol32Articolo"), art}});
            Inserisci(QStringLiteral("ModelloDocAll"),
                      {{QStringLiteral("BolBaseRif"), k}, {QStringLiteral("BolBaseArt"), art}});
        }
    }
    model::CancellaModello(1);
    // The header table is missing from the list because its key column is BolKey; it is counted
    // separately at the end.
    const QStringList figlie{QStringLiteral("ModelloPiede"), QStringLiteral("ModelloSicur"),
                             QStringLiteral("ModelloArticoli"), QStringLiteral("ModelloTributi"),
                             QStringLiteral("ModelloDocAll")};
    for (const QString& tabella : figlie) {
        SCOPED_TRACE(tabella.toStdString());
        EXPECT_EQ(Righe(tabella, QStringLiteral("BolBaseRif = 1")), 0);
        // Without this check a deletion that emptied the tables altogether would pass.
        EXPECT_GT(Righe(tabella, QStringLiteral("BolBaseRif = 2")), 0);
    }
    EXPECT_EQ(Righe(QStringLiteral("Modellobase")), 1);
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

// The documents folder and the EDI user's folder take the data folder's mode and group whatever
// the umask: every user of the group can write the print files.
TEST_F(Guasti, CartelleDeiDocumentiConIPermessiDellaCartellaDati)
{
    // Giving a folder to an arbitrary group needs privileges; without them the case is skipped and
    // does not count as failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the data folder a group of its own";
    const QByteArray dati = QFile::encodeName(shared::avvio.CartellaDati);
    // A user id of -1 leaves the owner as it is; only the group changes. The number 4321 is chosen
    // to differ from the groups that new folders would get by themselves.
    ASSERT_EQ(::chown(dati.constData(), uid_t(-1), 4321), 0);
    // The leading 2 is the set-group-ID bit, by which new entries take the group of the folder;
    // 775 gives owner and group full access.
    ASSERT_EQ(::chmod(dati.constData(), 02775), 0);
    testsupport::TempDir altra;
    // A mask of 077 strips all rights of group and others: a plain mkdir asking for 775 would end
    // up with 700, and the mode has to be set afterwards to be right.
    const mode_t vecchia = ::umask(077);
    // The results are only stored while the mask is in force. The mask belongs to the whole
    // process, and an ASSERT failing here would leave the test without restoring it.
    const bool documenti = model::CreaCartellaDichiarante(aperto.modello);
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                      altra.path() + QStringLiteral("/EDI_%"));
    aperto.modello.Dichiarante.DicUtenteDes = "MALPENSA";
    const bool utente = model::CreaCartellaDichiarante(aperto.modello);
    ::umask(vecchia);
    ASSERT_TRUE(documenti && utente);
    const QString cartellaDitta = QFileInfo(shared::avvio.DbDogana->path()).absolutePath() + QLatin1Char('/');
    // The first folder is inside the company's, the second in a temporary folder elsewhere. The
    // latter cannot get the group from its parent, so it shows that mode and group are copied on
    // purpose.
    for (const QString& cartella : {cartellaDitta + QStringLiteral("documenti"), altra.path() + "/EDI_MALPENSA"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cartella).constData(), &st), 0) << cartella.toStdString();
        // The mask drops the bits for the file type and keeps the permissions together with the
        // set-group-ID bit.
        EXPECT_EQ(st.st_mode & 07777, 02775u) << cartella.toStdString();
        EXPECT_EQ(st.st_gid, 4321u) << cartella.toStdString();
    }
}

// f. The print files go to a folder of the settings, by default "documenti" in the company folder.
TEST_F(Guasti, CartellaDeiDocumentiDalleImpostazioni)
{
    const QString cartellaDitta = QFileInfo(shared::avvio.DbDogana->path()).absolutePath() + QLatin1Char('/');
    // No setting has been written yet, so this is the default folder. The call creates it and
    // stores its path with a closing slash, to which file names can be appended directly.
    ASSERT_TRUE(model::CreaCartellaDichiarante(aperto.modello));
    EXPECT_EQ(aperto.modello.CartellaDocumenti, cartellaDitta + QStringLiteral("documenti/"));
    EXPECT_TRUE(QFileInfo(aperto.modello.CartellaDocumenti).isDir());

    testsupport::TempDir altra;
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                      altra.path() + QStringLiteral("/%"));
    aperto.modello.Dichiarante.DicUtenteDes = "MALPENSA";
    ASSERT_TRUE(model::CreaCartellaDichiarante(aperto.modello));
    // The "%" gives way to the user's description without the blanks that pad the field.
    EXPECT_EQ(aperto.modello.CartellaDocumenti, altra.path() + QStringLiteral("/MALPENSA/"));
    EXPECT_TRUE(QFileInfo(aperto.modello.CartellaDocumenti).isDir());

    // The user's folder takes the place of the "%", inside the name that precedes it.
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                      altra.path() + QStringLiteral("/EDI_%X"));
    ASSERT_TRUE(model::CreaCartellaDichiarante(aperto.modello));
    // What follows the "%" is dropped: "EDI_%X" gives "EDI_MALPENSA" without the X.
    EXPECT_EQ(aperto.modello.CartellaDocumenti, altra.path() + QStringLiteral("/EDI_MALPENSA/"));
    aperto.modello.Dichiarante.DicUtenteDes = " ";
    ASSERT_TRUE(model::CreaCartellaDichiarante(aperto.modello));
    // A blank description adds nothing, and the part before the "%" remains as the name of the
    // folder.
    EXPECT_EQ(aperto.modello.CartellaDocumenti, altra.path() + QStringLiteral("/EDI_/"));
    // Back to a bare "%", so that the folder's name comes from the description alone, with no
    // prefix in front of the dots.
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                      altra.path() + QStringLiteral("/%"));

    // The user's description never leaves the folder of the setting.
    aperto.modello.Dichiarante.DicUtenteDes = "../..";
    ASSERT_TRUE(model::CreaCartellaDichiarante(aperto.modello));
    // Both checks are needed: a path such as the folder followed by "/../.." would begin correctly
    // and still lead out of it.
    EXPECT_TRUE(aperto.modello.CartellaDocumenti.startsWith(altra.path() + QLatin1Char('/')));
    EXPECT_FALSE(aperto.modello.CartellaDocumenti.contains(QStringLiteral("/../")));

    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                      QStringLiteral("stampe"));
    ASSERT_TRUE(model::CreaCartellaDichiarante(aperto.modello));
    // A relative name is taken from the company folder. Without a "%" the description plays no
    // part, although the record still holds "../..".
    EXPECT_EQ(aperto.modello.CartellaDocumenti, cartellaDitta + QStringLiteral("stampe/"));
}

} // namespace
