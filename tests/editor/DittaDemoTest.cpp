// The demo company a new user starts from: every party identifier and every code a box of the
// model windows takes from a code table pass the program's own checks of that box, so that a
// model can be filled and saved without forcing an error.
#include "Aiuto.h"

#include "editor/CaselleTestata.h"
#include "editor/ControlliArticolo.h"
#include "editor/FexPiedeControlli.h"
#include "platform/forms/testdriver.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/NuovaDitta.h"

#include <array>

using namespace aiutoeditor;

namespace {

// Rows of a query on a database, the columns of a row "|"-joined.
QStringList RigheDemo(dao::Database& db, const QString& sql)
{
    QStringList righe;
    db.readRows(sql, {}, [&](const dao::TextRow& r) {
        QStringList campi;
        for (int c = 0; c < r.count(); ++c)
            campi << r.text(c).trimmed();
        righe << campi.join(QLatin1Char('|'));
        return true;
    });
    return righe;
}

QStringList CodiciDemo(const QString& tabella)
{
    return RigheDemo(*shared::avvio.DbTabdog, QStringLiteral("SELECT CODICE FROM %1 ORDER BY CODICE").arg(tabella));
}

// The characters a box of a key kind lets the user type.
bool DigitabileDemo(const QString& codice, bool soloCifre)
{
    for (const QChar c : codice)
        if (soloCifre ? !c.isDigit() : c.isLower())
            return false;
    return true;
}

// Every code of `tabella`, with the shape of a box of `massimo` characters, passes `passa`.
template <class Controllo>
void OgniCodiceDemo(const char* tabella, int casella, int massimo, bool cifre, Controllo passa)
{
    const QStringList codici = CodiciDemo(QString::fromLatin1(tabella));
    ASSERT_FALSE(codici.isEmpty()) << tabella;
    for (const QString& codice : codici) {
        SCOPED_TRACE(QStringLiteral("%1 in box %2").arg(codice).arg(casella).toStdString());
        EXPECT_LE(codice.size(), massimo);
        EXPECT_TRUE(DigitabileDemo(codice, cifre));
        passa(codice);
    }
}

TEST(DittaDemo, IdentificativiItalianiConLaCifraDiControlloGiusta)
{
    testsupport::Ditta ditta;
    const QStringList soggetti = RigheDemo(
        *shared::avvio.DbCompleto,
        QStringLiteral("SELECT CliCodice, CliNazione, CliPartitaIva, CliCodiceFiscale FROM Clienti ORDER BY 1"));
    ASSERT_FALSE(soggetti.isEmpty());
    int controllati = 0;
    for (const QString& riga : soggetti) {
        const QStringList c = riga.split(QLatin1Char('|'));
        if (c[1] != QLatin1String("IT"))
            continue;
        for (const QString& identificativo : {c[2], c[3]})
            if (!identificativo.isEmpty()) {
                EXPECT_EQ(shared::ControllaPivaCf(identificativo), "") << "party " << c[0].toStdString();
                ++controllati;
            }
    }
    EXPECT_GT(controllati, 0);
    for (const QString& piva :
         RigheDemo(*shared::avvio.DbTabdog, QStringLiteral("SELECT PiCf FROM TabellaAutorizzEDI")))
        EXPECT_EQ(shared::ControllaPivaCf(piva), "") << piva.toStdString();
}

// ---- the header window -------------------------------------------------------------------------

class DemoTestata : public ConNuovoModello {
protected:
    // Box i holding `codice` (with the boxes it depends on) passes its check.
    void Passa(int i, const QString& codice, std::initializer_list<std::pair<int, QString>> contesto = {})
    {
        SCOPED_TRACE(QStringLiteral("box %1, %2").arg(i).arg(codice).toStdString());
        ASSERT_LE(codice.size(), box(i).MaxLength());
        EXPECT_TRUE(DigitabileDemo(codice, editor::CasellaDi(i).tasti == 1));
        for (const auto& [k, t] : contesto)
            box(k).setText(t);
        box(i).setText(codice);
        shared::messaggi.CodiceErrore = 0;
        f->ControllaCampo(i);
        EXPECT_EQ(f->CampoInErrore, 0);
        EXPECT_EQ(shared::messaggi.CodiceErrore, 0);
    }
};

TEST_F(DemoTestata, OgniCodiceDelleTabelleMostrateDallaTestataPassaIlSuoControllo)
{
    // Box 49 asking for the simplified procedure opens its window: left at once.
    forms::test::ModalDriver semplificata("GesPS", [](forms::Form& w) { w.Unload(); });
    struct Tabella {
        const char* nome;
        std::vector<int> caselle;
    };
    const Tabella tabelle[] = {
        {"FORMULARI", {34}}, {"TIPITRANSITO", {35}}, {"TIPIMEZZO", {22, 23}},
        {"DOGANE", {28}},    {"TRANSAZIONI", {62}},  {"NAZIONI", {18, 21, 45, 46, 52, 59}},
    };
    for (const Tabella& t : tabelle) {
        const QStringList codici = CodiciDemo(QString::fromLatin1(t.nome));
        ASSERT_FALSE(codici.isEmpty()) << t.nome;
        for (int i : t.caselle)
            for (const QString& c : codici)
                Passa(i, c);
    }
    // A declaration type passes in the direction it names.
    for (const QString& riga :
         RigheDemo(*shared::avvio.DbTabdog, QStringLiteral("SELECT CODICE, tipo FROM DICHIARAZIONI ORDER BY 1"))) {
        const QStringList c = riga.split(QLatin1Char('|'));
        shared::avvio.TipoImEx = c[1];
        Passa(33, c[0]);
    }
    shared::avvio.TipoImEx = QStringLiteral("E");
    for (const QString& c : CodiciDemo(QStringLiteral("PROVINCIE")))
        Passa(51, c, {{50, QStringLiteral("IT")}});
    for (const QString& riga :
         RigheDemo(*shared::avvio.DbTabdog, QStringLiteral("SELECT CODICE, STATO FROM RESE ORDER BY 1"))) {
        const QStringList c = riga.split(QLatin1Char('|'));
        Passa(56, c[0]);
        Passa(58, c[1], {{56, c[0]}});
    }
    // An office of exit, with a transport mode it allows.
    for (const QString& riga :
         RigheDemo(*shared::avvio.DbTabdog, QStringLiteral("SELECT CODICE, MEZZI FROM UFFICIUSCITA ORDER BY 1"))) {
        const QStringList c = riga.split(QLatin1Char('|'));
        Passa(26, c[0], {{22, c[1].left(1)}});
    }
    for (const QString& c : CodiciDemo(QStringLiteral("LUOGOVISITA")))
        Passa(27, c);
    // Box 49: the simplified procedure "S" with form type Z, any other with a normal form.
    const QStringList operazioni = CodiciDemo(QStringLiteral("TIPIOPERAZIONI"));
    EXPECT_TRUE(operazioni.contains(QStringLiteral("S")));
    for (const QString& c : operazioni)
        Passa(67, c, {{34, c == QLatin1String("S") ? QStringLiteral("Z") : QStringLiteral("A")}});
}

// ---- the articles window -----------------------------------------------------------------------

struct CaselleDemo : editor::CaselleControllate {
    std::array<QString, editor::NumeroCaselleArticolo> t;
    QString testo(editor::CasellaArticolo i) const override { return t[size_t(i)]; }
    void imposta(editor::CasellaArticolo i, const QString& s) override { t[size_t(i)] = s; }
    void impostaLettera(editor::CasellaArticolo, QChar) override {}
    void vaiArticolo(int) override {}
    bool completaTaric() override { return false; }
    void applicaMenzioneTaric() override {}
};

TEST(DittaDemo, OgniCodiceMostratoDagliArticoliPassaIlSuoControllo)
{
    testsupport::Ditta ditta;
    using namespace editor;
    struct Caso {
        const char* tabella;
        int casella;
        int massimo;
        bool cifre;
    };
    const Caso casi[] = {
        {"NAZIONI", CasOrigine, 3, false},
        {"PROVINCIE", CasProvincia, 2, false},
        {"REGIMI", CasRegime, 2, true},
        {"REGIMI", CasRegimePrec, 2, true},
    };
    for (const Caso& k : casi)
        OgniCodiceDemo(k.tabella, k.casella, k.massimo, k.cifre, [&k](const QString& codice) {
            CaselleDemo c;
            c.t[CasOrigine] = QStringLiteral("IT");
            c.t[k.casella] = codice;
            const EsitoControllo esito = ControllaCaselleArticolo(c, k.casella, 1, 1, false, false, false);
            EXPECT_EQ(esito, EsitoControllo{});
        });
}

// ---- the footer and the duty settlement --------------------------------------------------------

TEST(DittaDemo, OgniCodiceMostratoDalPiedeEDallaLiquidazionePassaIlSuoControllo)
{
    testsupport::Ditta ditta;
    struct Caso {
        const char* tabella;
        int casella;
        int massimo;
        bool transito;
        std::vector<std::pair<int, QString>> contesto;
    };
    const Caso casi[] = {
        {"UFFICICEE", 20, 8, false, {}},
        {"UFFICICEE", 29, 8, true, {}},
        {"GARANZIE", 53, 1, false, {}},
        {"DOGANE", 57, 6, false, {{53, QStringLiteral("1")}}},
    };
    for (const Caso& k : casi)
        OgniCodiceDemo(k.tabella, k.casella, k.massimo, false, [&k](const QString& codice) {
            editor::TestiPiede testi;
            for (const auto& [i, t] : k.contesto)
                testi[size_t(i)] = t;
            testi[size_t(k.casella)] = codice;
            QString esitoPiva;
            EXPECT_EQ(editor::ControllaCasellePiede(testi, k.casella, k.transito, esitoPiva), 0);
        });
    // Duty codes and payment methods: in their tables, within their boxes (3 and 1).
    for (const auto& [tabella, massimo] : {std::pair{"TRIBUTI", 3}, std::pair{"TIPIPAGAMENTO", 1}})
        for (const QString& codice : CodiciDemo(QString::fromLatin1(tabella))) {
            EXPECT_LE(codice.size(), massimo) << codice.toStdString();
            shared::ricerche.NomeTabella = QString::fromLatin1(tabella);
            shared::ricerche.CodiceRicerca = codice;
            EXPECT_FALSE(shared::CodiceErrato(0)) << codice.toStdString();
        }
}

// Every office a demo table names is an office of the tables: the offices of passage and of
// destination an office of exit copies into the footer pass the footer's own check in transit
// (nothing the program filled itself is refused on save), and the customs offices of the demo
// declarations and of the Italian offices of exit are customs offices.
TEST(DittaDemo, OgniUfficioNominatoDaUnaTabellaEsiste)
{
    testsupport::Ditta ditta;
    const QStringList uscite = CodiciDemo(QStringLiteral("UFFICIUSCITA"));
    ASSERT_FALSE(uscite.isEmpty());
    int nominati = 0;
    for (const QString& uscita : uscite) {
        editor::TestiPiede testi;
        shared::CampiUfficioUscita campi;
        QString riquadro29;
        campi.BolRiq29C = &riquadro29;
        for (int i = 0; i < 3; ++i)
            campi.Bol51Ufficio[i] = [&testi, i](const QString& t) { testi[size_t(editor::cpTransito1 + i)] = t; };
        campi.Bol53UfficioDestinazione = [&testi](const QString& t) { testi[editor::cpDestinazione] = t; };
        shared::LeggiUfficioUscita(uscita, campi);
        ASSERT_EQ(riquadro29, uscita);
        for (const int k : {int(editor::cpTransito1), editor::cpTransito1 + 1, editor::cpTransito1 + 2,
                            int(editor::cpDestinazione)}) {
            if (testi[size_t(k)].trimmed().isEmpty())
                continue;
            ++nominati;
            SCOPED_TRACE((uscita + QStringLiteral(": ") + testi[size_t(k)]).toStdString());
            QString esitoPiva;
            EXPECT_EQ(editor::ControllaCasellePiede(testi, k, true, esitoPiva), 0);
        }
    }
    EXPECT_GT(nominati, 0);
    const auto dogana = [](const QString& codice) {
        shared::ricerche.NomeTabella = QStringLiteral("DOGANE");
        shared::ricerche.CodiceRicerca = codice;
        return !shared::CodiceErrato(1);
    };
    for (const QString& codice :
         RigheDemo(*shared::avvio.DbTabdog, QStringLiteral("SELECT CODDOGANA FROM UFFICIUSCITA WHERE Nazione = 'IT'")))
        EXPECT_TRUE(dogana(codice)) << "office of exit's customs office " << codice.toStdString();
    ASSERT_TRUE(shared::AggiungiBolleDemo(shared::avvio.PercorsoDogana).riuscito);
    const QStringList sezioni =
        RigheDemo(*shared::avvio.DbDogana, QStringLiteral("SELECT DISTINCT BolSezioneDoganale FROM Modellobase"));
    ASSERT_FALSE(sezioni.isEmpty());
    for (const QString& codice : sezioni)
        EXPECT_TRUE(dogana(codice)) << "customs office of a demo declaration " << codice.toStdString();
}

} // namespace
