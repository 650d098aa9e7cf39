// The freight brackets' table access: the freight lookup, the rows of one kind as the brackets
// window reads and writes them, and a models database never opened.
#include "details/Aiuto.h"
#include "details/dati/Scaglioni.h"

using namespace details;
using aiuto::RigaNolo;
using aiuto::RigheNolo;
using aiuto::Scaglione;

namespace {

using Scaglioni = aiuto::ConDittaVuota;

} // namespace

TEST_F(Scaglioni, FreightOfTheBracketTheWeightFallsIn)
{
    // Kind 3 entered in ascending order, kind 2 entered out of order.
    for (const auto& [peso, importo] : {std::pair{10.0, 7.0}, {50.0, 15.0}, {100.0, 30.0}})
        Scaglione(3, peso, importo);
    for (const auto& [peso, importo] : {std::pair{100.0, 30.0}, {10.0, 7.0}, {50.0, 15.0}})
        Scaglione(2, peso, importo);
    Scaglione(0, 10, 99);
    struct Caso {
        const char* casella25;
        double peso;
        double nolo;
    };
    const Caso casi[] = {
        {"3", 60, 30}, {"3", 200, 30}, {"3", 0, 7},  {"3", 10, 7},
        {"3", 50, 15}, {"2", 60, 30},  {"2", 5, 7},  {"2", 200, 30}, // out of order: still by weight
        {"4", 10, 0},                                                // no brackets
        {"0", 10, 0},  {" ", 10, 0},   {"X", 10, 0},                 // kind 0 is never looked up
        {"7", 10, 0},                                                // a kind with no brackets
    };
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(CalcolaNolo(c.casella25, c.peso), c.nolo) << c.casella25 << " " << c.peso;
}

// The rows of one kind, each written over its own row or as a
// new one, and a refused row that leaves the table as it was.
TEST_F(Scaglioni, BracketRowsReadAndWrittenByTheirPlace)
{
    Scaglione(2, 10, 7);
    Scaglione(1, 20, 9);
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (2, 50, NULL)");
    for (const char* separatore : {".", ","}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(separatore);
        std::vector<forms::DataGrid::Record> righe = LeggiScaglioni(2);
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0].cells,
                  QStringList({"2", QString("10") + separatore + "00", QString("7") + separatore + "00"}));
        EXPECT_EQ(righe[1].cells, QStringList({"2", QString("50") + separatore + "00", ""})); // null amount
        // Read and written back: the row unchanged.
        ScriviScaglione(righe[0]);
        EXPECT_EQ(RigheNolo(2), (std::vector<RigaNolo>{{2, 10, 7}, {2, 50, 0}}));
    }
    shared::ImpostaSeparatoreDecimale(",");
    struct Caso {
        const char* nome;
        QStringList celle;
        bool nuova;
        std::vector<RigaNolo> dopo;
    };
    const Caso casi[] = {
        {"changed", {"2", "10", "8,5"}, false, {{2, 10, 8.5}, {2, 50, 0}}},
        {"refused change", {"2", "1-2", "9"}, false, {{2, 10, 8.5}, {2, 50, 0}}},
        {"refused new row", {"2", "abc", "1"}, true, {{2, 10, 8.5}, {2, 50, 0}}},
        {"new row", {"2", "100", "30"}, true, {{2, 10, 8.5}, {2, 50, 0}, {2, 100, 30}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        forms::DataGrid::Record riga = c.nuova ? forms::DataGrid::Record{QVariant(), c.celle}
                                               : forms::DataGrid::Record{LeggiScaglioni(2)[0].key, c.celle};
        const bool rifiutata = QString(c.nome).startsWith("refused");
        if (rifiutata) {
            EXPECT_THROW(ScriviScaglione(riga), dao::Error);
            EXPECT_EQ(riga.key.isValid(), !c.nuova); // a refused new row stays unknown
        } else {
            EXPECT_EQ(ScriviScaglione(riga), shared::Variazione::Nessuna);
            ASSERT_TRUE(riga.key.isValid());
            // Written again by the place it is known by: no second row.
            EXPECT_EQ(ScriviScaglione(riga), shared::Variazione::Nessuna);
        }
        EXPECT_EQ(RigheNolo(2), c.dopo);
    }
    EXPECT_EQ(RigheNolo(1), (std::vector<RigaNolo>{{1, 20, 9}}));
}

// A cell the user did not change keeps the value read, every digit of it, whatever the grid shows.
TEST_F(Scaglioni, ACellLeftAsShownKeepsTheValueRead)
{
    for (const char* separatore : {".", ","}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(separatore);
        shared::avvio.DbDogana->execute("DELETE FROM ScaglioniNolo");
        Scaglione(3, 10.123456789, 50.987654321);
        forms::DataGrid::Record riga = LeggiScaglioni(3).at(0);
        EXPECT_EQ(riga.cells.at(1), QString("10") + separatore + "123457");
        riga.cells[2] = "51";
        EXPECT_EQ(ScriviScaglione(riga), shared::Variazione::Nessuna);
        EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 10.123456789, 51}}));
        // Written again untouched: nothing changes.
        EXPECT_EQ(ScriviScaglione(riga), shared::Variazione::Nessuna);
        EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 10.123456789, 51}}));
        // The weight typed anew is the weight stored.
        riga.cells[1] = QString("10") + separatore + "5";
        EXPECT_EQ(ScriviScaglione(riga), shared::Variazione::Nessuna);
        EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 10.5, 51}}));
    }
}

// Two copies of the brackets on one row: the later write never undoes the earlier one; it is
// refused and the row becomes the one stored now.
TEST_F(Scaglioni, ARowAnotherUserChangedIsNotWrittenOver)
{
    Scaglione(3, 100, 50);
    Scaglione(3, 200, 90);
    forms::DataGrid::Record a = LeggiScaglioni(3).at(1);
    forms::DataGrid::Record b = LeggiScaglioni(3).at(1);
    a.cells[1] = "600";
    EXPECT_EQ(ScriviScaglione(a), shared::Variazione::Nessuna);
    b.cells[1] = "500";
    b.cells[2] = "130";
    EXPECT_EQ(ScriviScaglione(b), shared::Variazione::Modificata);
    EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 100, 50}, {3, 600, 90}}));
    EXPECT_EQ(b.cells, QStringList({"3", "600.00", "90.00"}));
    // Shown as stored now, the next change goes in.
    b.cells[2] = "130";
    EXPECT_EQ(ScriviScaglione(b), shared::Variazione::Nessuna);
    EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 100, 50}, {3, 600, 130}}));
    // A row deleted meanwhile is not added back.
    shared::avvio.DbDogana->execute("DELETE FROM ScaglioniNolo WHERE NlPeso = 600");
    b.cells[2] = "140";
    EXPECT_EQ(ScriviScaglione(b), shared::Variazione::Cancellata);
    EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 100, 50}}));
}

// Two copies open the same empty kind at once: the other copy has copied the generic brackets
// into it, its write not ended yet, and this copy's copy waits for it: the kind is copied once.
TEST_F(Scaglioni, AnEmptyKindOpenedByTwoCopiesAtOnceIsCopiedOnce)
{
    Scaglione(0, 100, 50);
    Scaglione(0, 500, 120);
    dao::Workspace altro;
    auto db = altro.openDatabase(shared::avvio.DbDogana->path());
    auto scrittura = std::make_unique<dao::Transaction>(altro);
    db->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) SELECT 3, NlPeso, NlImporto FROM "
                "ScaglioniNolo WHERE NlTipo = 0");
    QString rifiuto;
    bool chiusa = false;
    const dao::WaitNotice prima = dao::setPauseNotice([&] {
        if (chiusa)
            return;
        chiusa = true;
        try {
            scrittura->commit();
        } catch (const dao::Error& e) {
            rifiuto = e.description();
        }
    });
    bool copiata = true;
    try {
        copiata = CopiaScaglioniGenerici(3);
    } catch (const dao::Error& e) {
        ADD_FAILURE() << e.description().toStdString();
    }
    dao::setPauseNotice(prima);
    EXPECT_TRUE(chiusa) << "the copy did not wait for the other copy's write";
    EXPECT_TRUE(rifiuto.isEmpty()) << rifiuto.toStdString();
    EXPECT_FALSE(copiata);
    EXPECT_EQ(RigheNolo(3), (std::vector<RigaNolo>{{3, 100, 50}, {3, 500, 120}}));
}

TEST_F(Scaglioni, BracketsOfAModelsDatabaseNeverOpenedAreAnError)
{
    const auto dogana = shared::avvio.DbDogana;
    shared::avvio.DbDogana.reset();
    forms::DataGrid::Record riga{QVariant(), {"2", "10", "7"}};
    for (const std::function<void()>& prova :
         {std::function<void()>([] { LeggiScaglioni(2); }), std::function<void()>([&] { ScriviScaglione(riga); })}) {
        try {
            prova();
            ADD_FAILURE() << "no error";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.description(), "Database dei modelli non aperto.");
        }
    }
    shared::avvio.DbDogana = dogana;
}
