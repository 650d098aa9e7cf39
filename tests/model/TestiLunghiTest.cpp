// Every text column of the header, the article and the footer that another program stored longer
// than its field keeps its stored text through read and write, whatever stands at the field's last
// place; a field changed since is written as it is now.
#include "Aiuto.h"

#include "model/dati/Colonne.h"
#include "support/RigaTenuta.h"
#include "support/testilunghi.h"

#include <functional>
#include <map>

using namespace aiuto;

namespace {

// Where the field's last place falls in the stored text.
struct Forma {
    const char* nome;
    QString (*testo)(int campo);
    bool piuLungo; // the stored text is longer than the field
};

const Forma forme[] = {
    // "XXX...X TAIL": the field ends on the blank before the last word.
    {"blank", [](int n) { return QString(n - 1, QLatin1Char('X')) + QStringLiteral(" TAIL"); }, true},
    {"letter", [](int n) { return QString(n, QLatin1Char('Y')) + QStringLiteral("ZZ"); }, true},
    // The text ends before the field does.
    {"past the end", [](int n) { return QString(qMax(1, n - 3), QLatin1Char('W')); }, false},
};

class TestiLunghi : public DittaModelloAperto {
protected:
    // Every text column of `tabella` planted in each shape by another program, read, written back
    // with nothing changed and read back from the file: the stored text as planted.
    template <class R>
    void Giro(const QString& tabella, const QString& dove, std::span<const model::campi::Colonna<R>> colonne, R& r,
              dao::Recordset& rs, const std::function<void()>& posiziona, const std::function<void()>& leggi,
              const std::function<void()>& scrivi)
    {
        using model::campi::Conversione;
        std::vector<std::pair<QString, int>> testi; // column, field width
        for (const model::campi::Colonna<R>& c : colonne) {
            if (c.ha(model::campi::NonLetta) || c.ha(model::campi::NonScritta) || c.ripetizioni != 0 ||
                c.conversione == Conversione::Diretta || model::campi::NumeroComeTesto(c.conversione))
                continue;
            const model::campi::CampoRecord campo = c.campo(r, 0);
            if (const auto* vista = std::get_if<model::campi::VistaTesto>(&campo))
                testi.emplace_back(QString::fromLatin1(c.nome), vista->larghezza());
        }
        ASSERT_GT(testi.size(), 10u);
        for (const Forma& f : forme) {
            SCOPED_TRACE(f.nome);
            QStringList assegnati;
            for (const auto& [nome, larghezza] : testi)
                assegnati << nome + QStringLiteral(" = '") + f.testo(larghezza) + QLatin1Char('\'');
            ASSERT_EQ(
                testsupport::ScriveSenzaLarghezze(
                    db().path(), QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(tabella, assegnati.join(", "), dove)),
                QString());
            posiziona();
            leggi();
            rs.edit();
            scrivi();
            rs.update();
            for (const auto& [nome, larghezza] : testi) {
                const QString piantato = f.testo(larghezza);
                const QString scritto = Colonna(tabella, nome, dove, {}).toString();
                if (f.piuLungo)
                    EXPECT_EQ(scritto, piantato) << nome.toStdString();
                else
                    EXPECT_EQ(model::RTrim(scritto), piantato) << nome.toStdString();
            }
        }
    }
};

TEST_F(TestiLunghi, Testata)
{
    model::PulisciModelloNuovo(aperto.modello);
    aperto.tabelle.RsTestata->addNew();
    ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, 500), 0);
    aperto.tabelle.RsTestata->update();
    dao::Recordset& rs = *aperto.tabelle.RsTestata;
    Giro<model::RecordTestata>(
        QStringLiteral("Modellobase"), QStringLiteral("BolKey = 500"), model::ColonneTestata(), aperto.modello.Testata,
        rs, [&] { rs.seek(QStringLiteral("="), 500); }, [&] { model::LeggiTestata(aperto.modello, aperto.tabelle); },
        [&] { ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, 500), 0); });
}

TEST_F(TestiLunghi, Articolo)
{
    model::PulisciArticolo(aperto.modello);
    dao::Recordset& rs = *aperto.tabelle.RsArticoli;
    rs.addNew();
    ASSERT_EQ(model::ScriviArticolo(aperto.modello, aperto.tabelle, 500, 7), 0);
    rs.update();
    Giro<model::RecordArticolo>(
        QStringLiteral("ModelloArticoli"), QStringLiteral("BolBaseRif = 500 AND Bol32Articolo = 7"),
        model::ColonneArticolo(), aperto.modello.Articolo, rs,
        [&] {
            rs.seek(QStringLiteral("="), QVariantList{500, 7});
        },
        [this] { model::LeggiArticolo(aperto.modello, aperto.tabelle); },
        [this] { ASSERT_EQ(model::ScriviArticolo(aperto.modello, aperto.tabelle, 500, 7), 0); });
}

TEST_F(TestiLunghi, Piede)
{
    dao::Recordset& rs = *aperto.tabelle.RsPiede;
    rs.addNew();
    ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, 500), 0);
    rs.update();
    Giro<model::RecordPiede>(
        QStringLiteral("ModelloPiede"), QStringLiteral("BolBaseRif = 500"), model::ColonnePiede(), aperto.modello.Piede,
        rs, [&] { rs.seek(QStringLiteral("="), 500); }, [&] { model::LeggiPiede(aperto.modello, aperto.tabelle); },
        [&] { ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, 500), 0); });
}

using testsupport::ColonnaNumerica;

// Every table of the models database the declaration's windows write, with the road its window's
// CONFERMA takes: the row read into the model, then written back in edit with nothing changed.
struct Strada {
    QString dove;                                 // the row planted and read back
    std::function<void()> prepara;                // the row made by the program first
    std::function<bool(const QString&)> numerica; // a text column the record holds as a number
    std::function<void()> leggi, scrivi;
    dao::Recordset* rs = nullptr;
};

class OgniTesto : public TestiLunghi {
protected:
    std::map<QString, Strada> Strade()
    {
        model::Modello& m = aperto.modello;
        model::TabelleModello& t = aperto.tabelle;
        std::map<QString, Strada> s;
        s[QStringLiteral("Modellobase")] = {
            QStringLiteral("BolKey = 500"),
            [&] {
                model::PulisciModelloNuovo(m);
                t.RsTestata->addNew();
                ASSERT_EQ(model::ScriviTestata(m, t, 500), 0);
                t.RsTestata->update();
            },
            [](const QString& n) { return ColonnaNumerica(model::ColonneTestata(), n); },
            [&] {
                t.RsTestata->seek(QStringLiteral("="), 500);
                model::LeggiTestata(m, t);
            },
            [&] { EXPECT_EQ(model::ScriviTestata(m, t, 500).testo, QString()); },
            t.RsTestata.get()};
        // The header's columns its column table does not both read and write (the program's own
        // identity, the countries turned into ISO codes, box 24's halves, the seals) are code of
        // their own: not walked here.
        s[QStringLiteral("Modellobase")].numerica = [](const QString& n) {
            return !testsupport::TestoDelleDueVie(model::ColonneTestata(), n);
        };
        s[QStringLiteral("ModelloArticoli")] = {
            QStringLiteral("BolBaseRif = 500 AND Bol32Articolo = 7"),
            [&] {
                model::PulisciArticolo(m);
                t.RsArticoli->addNew();
                ASSERT_EQ(model::ScriviArticolo(m, t, 500, 7), 0);
                t.RsArticoli->update();
                Esegui(QStringLiteral("UPDATE ModelloArticoli SET BolCntNum = 15"));
            },
            [](const QString& n) { return ColonnaNumerica(model::ColonneArticolo(), n); },
            [&] {
                t.RsArticoli->seek(QStringLiteral("="), QVariantList{500, 7});
                model::LeggiArticolo(m, t);
            },
            [&] { ASSERT_EQ(model::ScriviArticolo(m, t, 500, 7), 0); },
            t.RsArticoli.get()};
        s[QStringLiteral("ModelloTributi")] = {
            QStringLiteral("BolBaseRif = 500 AND Bol32Articolo = 7"),
            [&] {
                model::PulisciTributi(m);
                t.RsTributi->addNew();
                model::ScriviTributi(m, t, 500, 7);
                t.RsTributi->update();
            },
            [](const QString& n) { return ColonnaNumerica(model::ColonneTributi(), n); },
            [&] {
                t.RsTributi->seek(QStringLiteral("="), QVariantList{500, 7});
                model::LeggiTributi(m, t);
            },
            [&] { model::ScriviTributi(m, t, 500, 7); },
            t.RsTributi.get()};
        s[QStringLiteral("ModelloDocAll")] = {
            QStringLiteral("BolBaseRif = 500 AND BolBaseArt = 7"),
            [&] {
                Inserisci(QStringLiteral("ModelloDocAll"), {{QStringLiteral("BolBaseRif"), 500},
                                                            {QStringLiteral("BolBaseArt"), 7},
                                                            {QStringLiteral("BolDocNum"), model::MaxDocumenti}});
            },
            [](const QString& n) { return ColonnaNumerica(model::ColonneDocumenti(), n); },
            [&] { model::LeggiDocAllegati(m, t, 500, 7); },
            [&] { ASSERT_EQ(model::ScriviDocAllegati(m, t), 0); },
            t.RsDocAll.get()};
        s[QStringLiteral("ModelloPiede")] = {QStringLiteral("BolBaseRif = 500"),
                                             [&] {
                                                 t.RsPiede->addNew();
                                                 ASSERT_EQ(model::ScriviPiede(m, t, 500), 0);
                                                 t.RsPiede->update();
                                             },
                                             [](const QString& n) { return ColonnaNumerica(model::ColonnePiede(), n); },
                                             [&] {
                                                 t.RsPiede->seek(QStringLiteral("="), 500);
                                                 model::LeggiPiede(m, t);
                                             },
                                             [&] { ASSERT_EQ(model::ScriviPiede(m, t, 500), 0); },
                                             t.RsPiede.get()};
        s[QStringLiteral("ModelloSicur")] = {
            QStringLiteral("BolBaseRif = 500"),
            [&] {
                Inserisci(QStringLiteral("ModelloSicur"), {{QStringLiteral("BolBaseRif"), 500}});
            },
            // The presence flag ("S" / "N") is a yes or no of the record.
            [](const QString& n) {
                return n == QLatin1String("BolSicSiNo") || ColonnaNumerica(model::ColonneSicurezza(), n);
            },
            [&] {
                shared::tabelleComuni.RsSicur->seek(QStringLiteral("="), 500);
                model::LeggiSicurezza(m);
            },
            [&] { ASSERT_EQ(model::ScriviSicurezza(m), 0); }, shared::tabelleComuni.RsSicur.get()};
        return s;
    }
};

// Every text column of every model table in the schema, planted longer than its column by another
// program (the column's last place a blank, a letter; or a text ending before it), read and
// written back with nothing changed: the stored text as planted. A table the schema gains without
// a road here fails.
TEST_F(OgniTesto, OgniColonnaDiTestoDelloSchema)
{
    auto strade = Strade();
    int tabelle = 0;
    for (const QString& tabella : db().tableNames()) {
        if (!tabella.startsWith(QLatin1String("Modello")))
            continue;
        SCOPED_TRACE(tabella.toStdString());
        ++tabelle;
        ASSERT_TRUE(strade.count(tabella)) << "no road for " << tabella.toStdString();
        Strada& s = strade[tabella];
        s.prepara();
        for (const testsupport::GiroLungo giro : testsupport::GiriLunghi) {
            if (giro.cambia)
                continue;
            SCOPED_TRACE(int(giro.forma));
            const auto testi = testsupport::TestiDelloSchema(db(), tabella, s.dove, giro.forma, s.numerica);
            ASSERT_FALSE(testi.empty());
            ASSERT_EQ(testsupport::PiantaTesti(db(), tabella, s.dove, testi), QString());
            s.leggi();
            s.rs->edit();
            s.scrivi();
            s.rs->update();
            // Blanks around a text that fits aside (the duty amounts are right-aligned).
            for (const auto& t : testi)
                testsupport::ControllaScritto(t, Colonna(tabella, t.colonna, s.dove, {}).toString(), false);
        }
    }
    EXPECT_GE(tabelle, 6);
}

// A field changed since it was read is stored as it is now: a line typed over takes the place of
// the longer stored one.
TEST_F(TestiLunghi, UnCampoCambiatoSiScriveComeE)
{
    dao::Recordset& rs = *aperto.tabelle.RsPiede;
    rs.addNew();
    ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, 500), 0);
    rs.update();
    ASSERT_EQ(
        testsupport::ScriveSenzaLarghezze(
            db().path(), QStringLiteral("UPDATE ModelloPiede SET BolBDescrizione1 = '%1 CODA' WHERE BolBaseRif = 500;")
                             .arg(QString(59, QLatin1Char('B')))),
        QString());
    rs.seek(QStringLiteral("="), 500);
    model::LeggiPiede(aperto.modello, aperto.tabelle);
    aperto.modello.Piede.BolBDescrizione1 = QStringLiteral("NUOVA");
    rs.edit();
    ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, 500), 0);
    rs.update();
    EXPECT_EQ(model::RTrim(Colonna(QStringLiteral("ModelloPiede"), QStringLiteral("BolBDescrizione1"),
                                   QStringLiteral("BolBaseRif = 500"), {})
                               .toString()),
              QStringLiteral("NUOVA"));
}

} // namespace
