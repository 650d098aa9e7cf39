// Every text column of the header, the article and the footer that another program stored longer
// than its field keeps its stored text through read and write, whatever stands at the field's last
// place; a field changed since is written as it is now.
#include "Aiuto.h"

#include "model/dati/Colonne.h"
#include "support/RigaTenuta.h"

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
