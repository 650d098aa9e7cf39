// The frame's CONFERMA with another program at work on the same table: a row another program
// changed, added or deleted since it was shown is never written over (branches, operators and EDI
// authorisations alike); a write that waits for a database another program is writing shows the
// hourglass, and once refused keeps what the user typed.
#include "AiutoManutenzione.h"

#include "parties/AggAutorizzEDI.h"
#include "parties/AggFiliali.h"
#include "parties/AggOperatori.h"

#include <chrono>
#include <functional>
#include <memory>

using namespace aiutoManutenzione;

namespace {

class Manutenzione : public DittaManutenzione {};

// The frame's destructor is protected: the window is held as its own class.
template <class W>
std::function<std::shared_ptr<parties::ManutenzioneRecord>()> Crea()
{
    return [] { return std::make_shared<W>(); };
}

} // namespace

TEST_F(Manutenzione, ChangeByAnotherProgramIsNeverWrittenOver)
{
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<parties::ManutenzioneRecord>()> crea;
        bool completo; // the clients database, else the customs tables
        const char* tabella;
        const char* indice;
        const char* chiave;
        const char* esistente;
        const char* nuovo;
        int altra;            // the box the user changes
        const char* digitato; // what the user types there
        const char* contesto;
    };
    const Caso casi[] = {
        {"AggFiliali", Crea<parties::AggFiliali>(), true, "TabellaFiliale", "PrimaryKey", "FilFiliale", "02", "77",
         parties::cSedeFiliale, "02", "NON AGGIORNO LA TABELLA FILIALI"},
        {"AggOperatori", Crea<parties::AggOperatori>(), true, "TabellaOperatore", "PrimaryKey", "OpeCodice", "MR", "ZQ",
         parties::cReparto, "REP", "NON AGGIORNO LA TABELLA OPERATORI"},
        {"AggAutorizzEDI", Crea<parties::AggAutorizzEDI>(), false, "TabellaAutorizzEDI", "primaria", "CODICE", "A01",
         "Z09", parties::cProgrSede, "009", "AUTORIZZAZIONE EDI"},
    };
    shared::avvio.DbCompleto->execute(
        QStringLiteral("INSERT INTO TabellaOperatore (OpeCodice, OpeDescrizione) VALUES ('MR', 'MARIO')"));
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const auto db = k.completo ? shared::avvio.DbCompleto : shared::avvio.DbTabdog;
        const QString percorso = k.completo ? ditta.percorsoCompleto() : shared::avvio.PercorsoTabdog;
        const QString tabella = QString::fromLatin1(k.tabella);
        const QVariantMap prima = Riga(db, tabella, QString::fromLatin1(k.chiave), QString::fromLatin1(k.esistente));
        ASSERT_FALSE(prima.isEmpty());
        const QString descrizione = prima.contains(QStringLiteral("Descrizione")) ? QStringLiteral("Descrizione")
                                    : prima.contains(QStringLiteral("FilDescrizione"))
                                        ? QStringLiteral("FilDescrizione")
                                        : QStringLiteral("OpeDescrizione");
        auto stored = [&](const char* codice) {
            return Riga(db, tabella, QString::fromLatin1(k.chiave), QString::fromLatin1(codice));
        };
        auto altro = [&](const char* codice, const QVariantMap& campi) {
            const QString errore = testsupport::ScriveAltroProgramma(percorso, tabella, {QString::fromLatin1(codice)},
                                                                     campi, QString::fromLatin1(k.indice));
            ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        };
        auto f = k.crea();
        Apri(*f);

        // B changes the description; A changes another box: B's description stays and is shown,
        // A's box shows the stored value again.
        risposte.clear();
        Codice(*f, QString::fromLatin1(k.esistente));
        ASSERT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
        const QString altraPrima = f->Btxt[k.altra].Text();
        altro(k.esistente, {{descrizione, QStringLiteral("DELL'ALTRO")}});
        f->Btxt[k.altra].setText(QString::fromLatin1(k.digitato));
        testsupport::Guida(*f).clic(f->Cmdv[parties::cmdvConferma]);
        ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
        EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
        EXPECT_TESTO(risposte.last().text, QStringLiteral("RECORD MODIFICATO DA UN ALTRO UTENTE\n") + k.contesto +
                                               "\nI DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL "
                                               "RECORD ATTUALE");
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        QVariantMap ora = stored(k.esistente);
        EXPECT_TESTO(ora[descrizione].toString(), "DELL'ALTRO");
        for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
            if (it.key() != descrizione) {
                EXPECT_EQ(ora[it.key()], it.value()) << it.key().toStdString();
            }
        }
        EXPECT_TESTO(f->Btxt[1].Text().trimmed(), "DELL'ALTRO");
        EXPECT_TESTO(f->Btxt[k.altra].Text(), altraPrima);
        EXPECT_FALSE(f->Cod1.Enabled());
        EXPECT_TRUE(Comandi(*f, true, true, true));
        // The row now shown is written.
        f->Btxt[k.altra].setText(QString::fromLatin1(k.digitato));
        testsupport::Guida(*f).clic(f->Cmdv[parties::cmdvConferma]);
        EXPECT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
        EXPECT_TESTO(stored(k.esistente)[descrizione].toString(), "DELL'ALTRO");
        EXPECT_TRUE(f->Cod1.Enabled());

        // Added by B under the code A is inserting.
        risposte.clear();
        Codice(*f, QString::fromLatin1(k.nuovo), forms::vbYes);
        altro(k.nuovo,
              {{QString::fromLatin1(k.chiave), QString::fromLatin1(k.nuovo)}, {descrizione, QStringLiteral("DI B")}});
        f->Btxt[1].setText(QStringLiteral("DI A"));
        testsupport::Guida(*f).clic(f->Cmdv[parties::cmdvConferma]);
        ASSERT_EQ(risposte.shown().size(), 2u) << Messaggi().join(" / ").toStdString();
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        EXPECT_TESTO(stored(k.nuovo)[descrizione].toString(), "DI B");
        EXPECT_TESTO(f->Btxt[1].Text().trimmed(), "DI B");
        EXPECT_TRUE(Comandi(*f, true, true, true));

        // Deleted by B while shown: not added again; back to the code box, the code kept.
        risposte.clear();
        altro(k.nuovo, {});
        f->Btxt[1].setText(QStringLiteral("DI A"));
        testsupport::Guida(*f).clic(f->Cmdv[parties::cmdvConferma]);
        ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "RECORD CANCELLATO DA UN ALTRO UTENTE");
        EXPECT_TRUE(stored(k.nuovo).isEmpty());
        EXPECT_TRUE(f->Cod1.Enabled());
        EXPECT_EQ(f->ActiveControl(), &f->Cod1);
        EXPECT_TESTO(f->Cod1.Text(), k.nuovo);
        f->Unload();
    }
}

// Another program writing the clients database: CONFERMA waits with the hourglass shown, the
// refusal is reported with the pointer back, the typed values stay, and a CONFERMA once the
// database is free writes them.
TEST_F(Manutenzione, BusyDatabaseShowsTheHourglassAndKeepsTheTypedValues)
{
    parties::AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("02"));
    f.Btxt[parties::cDescrizioneFiliale].setText(QStringLiteral("DIGITATA"));

    auto altro = std::make_unique<dao::Workspace>();
    auto completo = altro->openDatabase(ditta.percorsoCompleto());
    auto suo = std::make_unique<dao::Transaction>(*altro);
    completo->execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = CliRagsoc"));
    dao::defaultWorkspace().setBusyTimeout(1500);
    int puntatoreAlMessaggio = -1;
    risposte.onShow = [&](const forms::ShownBox&) { puntatoreAlMessaggio = forms::Screen::MousePointer(); };
    const bool clessidra =
        testsupport::ClessidraDurante([&] { testsupport::Guida(f).clic(f.Cmdv[parties::cmdvConferma]); });
    dao::defaultWorkspace().setBusyTimeout(10000);
    EXPECT_TRUE(clessidra);
    EXPECT_EQ(puntatoreAlMessaggio, forms::vbDefault);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("NON AGGIORNO LA TABELLA FILIALI\nErrore:  3218 - ")))
        << risposte.last().text.toStdString();
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    EXPECT_TESTO(f.Btxt[parties::cDescrizioneFiliale].Text(), "DIGITATA");
    EXPECT_FALSE(f.Cod1.Enabled());

    suo->rollback();
    suo.reset();
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvConferma]);
    EXPECT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(Riga(shared::avvio.DbCompleto, QStringLiteral("TabellaFiliale"), QStringLiteral("FilFiliale"),
                      QStringLiteral("02"))["FilDescrizione"]
                     .toString(),
                 "DIGITATA");
    EXPECT_TRUE(f.Cod1.Enabled());
    f.Unload();
    completo.reset();
    altro.reset();
}
