// Model tables: opening and closing, the next key, the creation and the deletion of a model.
#include "Aiuto.h"

using namespace aiuto;

namespace {

// Checks how the model tables are opened and closed, how the next model key is chosen, how a model
// is created or deleted, and what happens when a table is missing or closed. Tests open just the
// tables they need and put rows in by SQL, so the model code works on a known content. Answers to
// message boxes are queued in risposte before the call that shows the box, and the boxes shown are
// counted afterwards. The last test opens two models at once to check that their tables do not
// depend on each other.
class TabelleModello : public DittaModello {};

// The keys to insert and the key that must come next.
struct CasoChiave {
    const char* nome;
    std::vector<qint32> chiavi;
    qint32 attesa;
};

TEST_F(TabelleModello, NuovaChiaveModello)
{
    // The next key is the highest one plus 1, and gaps are not filled: 1, 2, 7 gives 8. The
    // largest 32-bit key has no successor, so it is left out of the search: 5 with 2147483647
    // gives 6, and 2147483647 alone gives 1, as an empty table does.
    const CasoChiave casi[] = {
        {"tabella vuota", {}, 1},
        {"dopo 1, 2, 7", {1, 2, 7}, 8},
        {"solo la chiave massima", {2147483647}, 1},
        {"5 e la chiave massima", {5, 2147483647}, 6},
    };
    for (const CasoChiave& c : casi) {
        SCOPED_TRACE(c.nome);
        Esegui(QStringLiteral("DELETE FROM Modellobase"));
        for (qint32 k : c.chiavi)
            Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), k}});
        // Opened after the rows are in and closed at the end of the pass, so each case looks at
        // its own rows through a new recordset.
        model::ApriTabTestata(aperto.tabelle);
        EXPECT_EQ(model::NuovaChiaveModello(aperto.tabelle), c.attesa);
        model::ChiudiTabTestata(aperto.tabelle);
    }
}

TEST_F(TabelleModello, NuovaChiaveSopraLEsitoDiUnaBollaCancellata)
{
    struct Caso {
        const char* nome;
        std::vector<qint32> modelli, esiti;
        qint32 attesa;
    };
    // A key in BollaEsito counts as taken even when no model has it, so the higher of the two
    // tables decides: models 1, 2 with outcome 40 give 41, models 1, 70 with outcome 40 give 71.
    // The largest 32-bit key is left out here too, so model 5 gives 6.
    const Caso casi[] = {
        {"esito sopra i modelli", {1, 2}, {40}, 41},
        {"esito sotto i modelli", {1, 70}, {40}, 71},
        {"solo esiti", {}, {3, 9}, 10},
        {"esito alla chiave massima", {5}, {2147483647}, 6},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Esegui(QStringLiteral("DELETE FROM Modellobase"));
        // Both tables are emptied, since a row left in either by the previous case would raise the
        // key.
        Esegui(QStringLiteral("DELETE FROM BollaEsito"));
        for (qint32 k : c.modelli)
            Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), k}});
        for (qint32 k : c.esiti)
            Inserisci(QStringLiteral("BollaEsito"), {{QStringLiteral("BolBaseRif"), k}});
        model::ApriTabTestata(aperto.tabelle);
        EXPECT_EQ(model::NuovaChiaveModello(aperto.tabelle), c.attesa);
        model::ChiudiTabTestata(aperto.tabelle);
    }
}

TEST_F(TabelleModello, LaChiaveDellUltimoModelloCancellatoTorna)
{
    for (qint32 k : {1, 2, 7})
        Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), k}});
    model::ApriTabTestata(aperto.tabelle);
    // CreaModello writes a footer row as well as the header, so both tables must be open.
    model::ApriTabPiede(aperto.tabelle);
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    EXPECT_EQ(aperto.modello.ChiaveModello, 8);
    model::CancellaModello(8);
    // With model 8 gone and no outcome row holding its key, the highest key is 7 again and 8 is
    // given out a second time. The recordset opened before the deletion must see it.
    EXPECT_EQ(model::NuovaChiaveModello(aperto.tabelle), 8);
}

TEST_F(TabelleModello, UnApritoreNonRiapreEUnaChiusuraSuTabellaChiusaNonFaNulla)
{
    for (qint32 k : {3, 4})
        Inserisci(QStringLiteral("Modellobase"), {{QStringLiteral("BolKey"), k}});
    model::ApriTabTestata(aperto.tabelle);
    ASSERT_TRUE(aperto.tabelle.TabTestataAperta);
    // Kept to tell whether the second call replaces the recordset. The row is moved to key 4 for
    // the same reason: a table opened anew would not be expected to stay on that row.
    dao::Recordset* prima = aperto.tabelle.RsTestata.get();
    prima->seek(QStringLiteral("="), 4);
    model::ApriTabTestata(aperto.tabelle);
    EXPECT_EQ(aperto.tabelle.RsTestata.get(), prima);
    EXPECT_EQ(aperto.tabelle.RsTestata->field(QStringLiteral("BolKey")).toLong(), 4);

    model::ChiudiTabTestata(aperto.tabelle);
    EXPECT_FALSE(aperto.tabelle.TabTestataAperta);
    // Closing twice, and closing a table that was never opened, must both pass without a message.
    model::ChiudiTabTestata(aperto.tabelle);
    model::ChiudiTabDocAll(aperto.tabelle);
    EXPECT_FALSE(aperto.tabelle.TabTestataAperta);
    EXPECT_FALSE(aperto.tabelle.TabDocAllAperta);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(TabelleModello, TabellaMancanteChiedeRiprovaOAnnulla)
{
    Esegui(QStringLiteral("DROP TABLE ModelloTributi"));
    // The answer must be queued before the call, because the box is shown and answered inside it.
    risposte.push(forms::vbCancel);
    // The opener is passed as a callback so that it can be run again on a retry. Cancel ends the
    // attempts, which is why exactly one box is expected and the table stays closed.
    shared::ApriConRiprova([&] { return model::ApriTabTributi(aperto.tabelle); });
    EXPECT_FALSE(aperto.tabelle.TabTributiAperta);
    ASSERT_EQ(risposte.shown().size(), 1u);
    const forms::ShownBox& box = risposte.last();
    EXPECT_EQ(box.title, QStringLiteral("ERRORE IN APERTURA MODELLO TRIBUTI"));
    EXPECT_EQ(box.buttons, forms::vbRetryCancel | forms::vbExclamation);
    EXPECT_FALSE(box.text.isEmpty());
    EXPECT_FALSE(box.text.contains(QStringLiteral("3078:"))); // the description alone
}

TEST_F(TabelleModello, GliApritoriHannoITitoliDelleLoroTabelle)
{
    // The openers share one signature, so a plain function pointer is enough. The flag is held by
    // address because it must be read after the attempt, not when the list is built.
    struct Caso {
        const char* tabella;
        shared::Errore (*apri)(model::TabelleModello&);
        bool* aperta;
        const char* titolo;
    } casi[] = {
        {"Modellobase", model::ApriTabTestata, &aperto.tabelle.TabTestataAperta, "ERRORE IN APERTURA TESTATA MODELLO"},
        {"ModelloArticoli", model::ApriTabArticoli, &aperto.tabelle.TabArticoliAperta,
         "ERRORE IN APERTURA MODELLO ARTICOLI"},
        {"ModelloPiede", model::ApriTabPiede, &aperto.tabelle.TabPiedeAperta, "ERRORE IN APERTURA MODELLO PIEDE"},
        {"ModelloDocAll", model::ApriTabDocAll, &aperto.tabelle.TabDocAllAperta,
         "ERRORE IN APERTURA TABELLA DOCUMENTI ALLEGATI"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tabella);
        // Each case removes its own table, so a wrong title can only come from the opener being
        // tried.
        Esegui(QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.tabella)));
        // Empties the boxes of the previous case; otherwise the count of one below would fail from
        // the second case on.
        risposte.clear();
        risposte.push(forms::vbCancel);
        shared::ApriConRiprova([&c, this] { return c.apri(aperto.tabelle); });
        EXPECT_FALSE(*c.aperta);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, QLatin1String(c.titolo));
    }
}

TEST_F(TabelleModello, CreaModelloScriveTestataEPiedeInsieme)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    EXPECT_EQ(aperto.modello.ChiaveModello, 1);
    // The header and the footer are tied by the same key, 1 in an empty table, under two different
    // column names.
    EXPECT_EQ(Righe(QStringLiteral("Modellobase"), QStringLiteral("BolKey = 1")), 1);
    EXPECT_EQ(Righe(QStringLiteral("ModelloPiede"), QStringLiteral("BolBaseRif = 1")), 1);
    EXPECT_EQ(Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolCumulativa"), QStringLiteral("BolKey = ?"), {1})
                  .toString(),
              QStringLiteral("N"));
    // No transaction may be left open after the creation, or later writes would end up inside it.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

TEST_F(TabelleModello, CreaModelloConUnaChiaveDataUsaQuellaChiaveSeLibera)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    // A key set in advance is a request: CreaModello keeps it when no model has it. The first
    // creation leaves 41 in the record, so the second one asks for 41 again.
    aperto.modello.ChiaveModello = 41;
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    EXPECT_EQ(aperto.modello.ChiaveModello, 41);
    EXPECT_EQ(Righe(QStringLiteral("Modellobase"), QStringLiteral("BolKey = 41")), 1);
    // A second creation of the same key finds the model there (another program's): it creates
    // its own under the next free key.
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    EXPECT_EQ(aperto.modello.ChiaveModello, 42);
    // The first model must still be there next to the new one, so two rows and not one replaced.
    EXPECT_EQ(Righe(QStringLiteral("Modellobase")), 2);
    EXPECT_EQ(Righe(QStringLiteral("ModelloPiede"), QStringLiteral("BolBaseRif = 42")), 1);
}

// On a closed table a writer returns its refusal, shown as one box; a reader leaves the record.
TEST_F(TabelleModello, RecordSuTabellaChiusa)
{
    // The writers take different arguments, so each is wrapped in a callback that needs none. The
    // message is only the expected beginning of the box text, since the rest is not checked.
    const struct {
        const char* nome;
        std::function<shared::Errore()> scrivi;
        const char* messaggio;
    } scrittori[] = {
        {"testata", [&] { return model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello); },
         "ERRORE NEL SALVATAGGIO DATI DELLA TESTATA\n3420: "},
        {"articolo",
         [&] { return model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, 0); },
         "ERRORE NEL SALVATAGGIO DATI DELL'ARTICOLO cmp>0<\n3420: "},
        {"piede", [&] { return model::ScriviPiede(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello); },
         "ERRORE NEL SALVATAGGIO DATI DEL PIEDE"},
        {"sicurezza", [&] { return model::ScriviSicurezza(aperto.modello); },
         "ERRORE NEL SALVATAGGIO DATI DELLA SICUREZZA"},
        {"documenti", [&] { return model::ScriviDocAllegati(aperto.modello, aperto.tabelle); },
         "ERRORE NEL SALVATAGGIO DOCUMENTI ALLEGATI\n3420: "},
    };
    for (const auto& c : scrittori) {
        SCOPED_TRACE(c.nome);
        risposte.clear();
        // The writer returns its error and shows nothing itself; MostraErrore shows the box and
        // hands back the code that is compared here.
        EXPECT_EQ(shared::MostraErrore(c.scrivi()), dao::errObjectClosed);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(risposte.last().text.startsWith(QLatin1String(c.messaggio))) << risposte.last().text.toStdString();
    }
    // These two calls report a closed table by throwing instead of returning an error, so a caller
    // has to catch dao::Error.
    EXPECT_THROW(
        model::ScriviTributi(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, aperto.ArticoloCorrente),
        dao::Error);
    EXPECT_THROW(model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 1, 1), dao::Error);

    // Recognisable values in the records: a reader that cleared or refilled one on a closed table
    // would change them.
    aperto.modello.Testata.BolNostre = "NOSTRO";
    aperto.modello.Articolo.Bol33Taric8 = "84713000";
    aperto.modello.Piede.Bol49Magazzino = "MAG";
    aperto.modello.Sicurezza.BolSicSiNo = true;
    aperto.modello.TributiArticolo.Bol47Tributo[1] = "205";
    // A full copy, so later changes to the live model do not reach it.
    const model::Modello prima = aperto.modello;
    risposte.clear();
    model::LeggiTestata(aperto.modello, aperto.tabelle);
    model::LeggiArticolo(aperto.modello, aperto.tabelle);
    model::LeggiPiede(aperto.modello, aperto.tabelle);
    model::LeggiSicurezza(aperto.modello);
    model::LeggiTributi(aperto.modello, aperto.tabelle);
    // Compared record by record, so a failure tells which reader touched its data. The duties are
    // left out because their reader does change them, as checked below.
    EXPECT_EQ(aperto.modello.Testata, prima.Testata);
    EXPECT_EQ(aperto.modello.Articolo, prima.Articolo);
    EXPECT_EQ(aperto.modello.Piede, prima.Piede);
    EXPECT_EQ(aperto.modello.Sicurezza, prima.Sicurezza);
    // The duty lines are still normalised: a line with a code and no amount shows "0.00".
    EXPECT_EQ(aperto.modello.TributiArticolo.Bol47Importo[1].str(), QStringLiteral("      0.00"));
    EXPECT_TRUE(risposte.shown().empty());
}

} // namespace

namespace {

// Each model opened has its own recordsets on the one workspace: a second model opened while the
// first is open reads the rows the first saved, and the first's closing leaves the second's open.
TEST_F(TabelleModello, DueModelliApertiHannoOgnunoLeSueTabelle)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    // Kept apart because the second model has to find the same row through its own recordset.
    const qint32 primo = aperto.modello.ChiaveModello;
    aperto.modello.Testata.Bol02Speditore1 = QStringLiteral("PRIMO SPA");
    // Until this save the name is only in memory, and the second model could not read it.
    ASSERT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);

    model::ModelloAperto secondo;
    model::ApriTabTestata(secondo.tabelle);
    ASSERT_TRUE(secondo.tabelle.TabTestataAperta);
    EXPECT_NE(secondo.tabelle.RsTestata.get(), aperto.tabelle.RsTestata.get());
    secondo.tabelle.RsTestata->seek(QStringLiteral("="), primo);
    ASSERT_FALSE(secondo.tabelle.RsTestata->noMatch());
    // The reader returns an error that counts as true when something went wrong, so false means
    // the read succeeded.
    EXPECT_FALSE(model::LeggiTestata(secondo.modello, secondo.tabelle));
    EXPECT_EQ(secondo.modello.Testata.Bol02Speditore1.str().trimmed(), "PRIMO SPA");

    model::ChiudiTabTestata(aperto.tabelle);
    model::ChiudiTabPiede(aperto.tabelle);
    EXPECT_FALSE(aperto.tabelle.TabTestataAperta);
    // Checked with ASSERT because the next line uses this table and could not go on if it had been
    // closed.
    ASSERT_TRUE(secondo.tabelle.TabTestataAperta);
    // More than a look at the flag: working out the next key makes the second recordset read its
    // table after the first has been closed.
    EXPECT_EQ(model::NuovaChiaveModello(secondo.tabelle), primo + 1);
    EXPECT_TRUE(risposte.shown().empty());
}

} // namespace
