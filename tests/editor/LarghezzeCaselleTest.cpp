// Every box of the model windows against the column it is written to: the most the box takes (its
// condensed form with the mark included) never passes the column's width, nor the record field's.
#include "editor/CaselleArticolo.h"
#include "editor/CasellePiede.h"
#include "editor/CaselleTestata.h"
#include "editor/FexCorpo.h"
#include "editor/FexPiede.h"
#include "editor/FexTesta.h"
#include "editor/GesCoint.h"
#include "editor/GesPS.h"
#include "details/AggUnLoCod.h"
#include "details/GesColli.h"
#include "details/GesFatt.h"
#include "details/GesNolo.h"
#include "details/GesNctsA.h"
#include "details/GesSigil.h"
#include "details/frmSicur.h"
#include "model/ModelloAperto.h"
#include "shared/finestre/EditorRecord.h"
#include "support/Ditta.h"
#include "support/larghezze.h"
#include "tables/AggColli.h"
#include "tables/AggDogane.h"
#include "tables/AggLocalita.h"
#include "tables/AggLuogV.h"
#include "tables/AggNazioni.h"
#include "tables/AggProv.h"
#include "tables/AggUfCee.h"
#include "tables/AggUffici.h"
#include "tables/GesCambi.h"
#include "tariff/AggDocum.h"
#include "tariff/AggTaric.h"
#include "tariff/TaricCli.h"
#include "tariff/Menzioni.h"
#include "model/Articolo.h"
#include "model/Colonne.h"
#include "model/Modello.h"
#include "model/Piede.h"
#include "model/Testata.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <map>
#include <optional>

using testsupport::Abbinamento;
using testsupport::ControllaFinestra;
using testsupport::LarghezzeColonne;

namespace {

struct Colonna {
    QString nome;
    int campo = 0; // width of the record's fixed-width field; 0 for a free text
};

// The text columns whose value `scrivi` changes in a record: written before and after and compared.
template <class Record, class Casella, class Radice>
std::vector<Colonna> ColonneScritte(const std::function<void(Radice&, const QString&)>& scrivi, const QString& valore,
                                    Record& (*record)(Radice&), std::span<const model::campi::Colonna<Record>> tabella)
{
    Radice prima{};
    Radice dopo{};
    scrivi(dopo, valore);
    std::vector<Colonna> r;
    char buffer[64];
    for (const auto& c : tabella)
        c.perOgniElemento([&](int i) {
            const auto campo = c.campo(record(dopo), i);
            const QVariant a = model::campi::ValoreDa(c.campo(record(prima), i), c.conversione);
            const QVariant b = model::campi::ValoreDa(campo, c.conversione);
            if (a == b)
                return;
            Colonna col{QString::fromLatin1(c.nomeElemento(i, buffer))};
            if (const auto* t = std::get_if<model::campi::VistaTesto>(&campo))
                col.campo = t->larghezza();
            r.push_back(col);
        });
    return r;
}

// For each row of a window: the most its box takes, checked against every text column it writes.
template <class Righe, class Record, class Radice>
void ControllaRighe(const char* finestra, const Righe& righe, Record& (*record)(Radice&),
                    std::span<const model::campi::Colonna<Record>> tabella, const QString& nomeTabella)
{
    const std::map<QString, int> larghezze = LarghezzeColonne(nomeTabella);
    ASSERT_FALSE(larghezze.empty()) << nomeTabella.toStdString();
    int colonneViste = 0;
    for (const auto& r : righe) {
        if (!r.scrivi)
            continue;
        // The condensed form is stored with its mark in front.
        const int massimo = std::max(r.limite, r.limiteCompresso > 0 ? r.limiteCompresso + 1 : 0);
        // Digits pass every key filter and every conversion of a row.
        const QString pieno(massimo, QLatin1Char('7'));
        for (const Colonna& c : ColonneScritte<Record, decltype(r.casella), Radice>(r.scrivi, pieno, record, tabella)) {
            // A number or date column stores any value its box takes: the field holding it as
            // text is the limit.
            if (const auto it = larghezze.find(c.nome); it != larghezze.end()) {
                ++colonneViste;
                EXPECT_LE(massimo, it->second)
                    << finestra << " box " << int(r.casella) << " -> " << c.nome.toStdString() << ": the box takes "
                    << massimo << ", the column stores " << it->second;
            }
            if (c.campo > 0) {
                EXPECT_LE(massimo, c.campo) << finestra << " box " << int(r.casella) << " -> " << c.nome.toStdString()
                                            << ": the record field holds " << c.campo;
            }
        }
    }
    EXPECT_GT(colonneViste, 10) << finestra; // the walk found the rows' columns
}

model::RecordArticolo& Art(model::RecordArticolo& a) { return a; }
model::RecordTestata& Tes(model::Modello& m) { return m.Testata; }
model::RecordPiede& Pie(model::Modello& m) { return m.Piede; }

TEST(LarghezzeCaselle, OgniCasellaNonPrendePiuDiQuantoLaColonnaConserva)
{
    ControllaRighe("articoli", editor::CaselleCorpo().righe(), &Art, model::ColonneArticolo(),
                   QStringLiteral("ModelloArticoli"));
    ControllaRighe("testata", editor::Caselle().righe(), &Tes, model::ColonneTestata(), QStringLiteral("Modellobase"));
    ControllaRighe("piede", editor::CasellePiede().righe(), &Pie, model::ColonnePiede(),
                   QStringLiteral("ModelloPiede"));
}

// ---- The detail windows and the code tables' editors --------------------------------------------

// The columns a record editor's window writes, from its own rows: each row writes its fullest text
// into an empty row of the table, and the fields it set are its columns.
Abbinamento ColonneEditor(const shared::EditorRecord& w, std::map<QString, QString> altre = {})
{
    const shared::ParametriRecord& p = w.parametri();
    std::map<int, QString> righe;
    for (const shared::RigaRecord& r : p.caselle) {
        if (!r.scrivi)
            continue;
        shared::RigaTabella riga;
        r.scrivi(riga, QString(std::max(r.limite, 1), QLatin1Char('7')));
        // A row that writes more than one field is paired with each through the walk's first one;
        // those rows are few and pass the same width.
        if (!riga.campi().empty())
            righe[r.casella] = p.tabella + QLatin1Char('.') + riga.campi().front().first;
    }
    return testsupport::AbbinaRighe(p.tabella + QLatin1Char('.') + p.campoChiave, std::move(righe), std::move(altre));
}

QString Schema(shared::ArchivioRecord a)
{
    switch (a) {
    case shared::ArchivioRecord::Tabdog: return QStringLiteral("tabdog");
    case shared::ArchivioRecord::Completo: return QStringLiteral("Completo");
    case shared::ArchivioRecord::Dogana: return QStringLiteral("dogana");
    }
    return {};
}

class LarghezzeFinestre : public testsupport::ConDitta {
protected:
    model::ModelloAperto aperto;
    model::Modello& m = aperto.modello;
};

TEST_F(LarghezzeFinestre, OgniCasellaDelleFinestreDiDettaglio)
{
    {
        // Documents: type, country, year, identifier, quantity, unit of each row; the marks; the
        // sensitive goods. A country box takes the three digits of a numeric country code, which
        // leaving the box or CONFERMA turns into the ISO code; what is longer then is refused at
        // CONFERMA, never stored cut.
        details::GesNctsA w(m);
        ControllaFinestra("documenti", w, "dogana", [](const QString&, int i) -> std::optional<QString> {
            if (i >= 1 && i <= details::UltimaCasellaDocumenti) {
                const int riga = details::RigaDi(i);
                switch (details::ColonnaDi(i)) {
                case details::ColTipo: return QStringLiteral("ModelloDocAll.BolDocCod%1").arg(riga);
                case details::ColNazione: return QString();
                case details::ColIdentificativo: return QStringLiteral("ModelloDocAll.BolDocDes%1").arg(riga);
                case details::ColUnita: return QStringLiteral("ModelloDocAll.BolDocUM%1").arg(riga);
                default: return QString(); // year and quantity: numbers
                }
            }
            if (details::CasellaContenitore(i))
                return QStringLiteral("ModelloArticoli.BolCntSigla%1").arg(i - details::PrimoContenitore + 1);
            if (i == details::CasellaSensibileCod)
                return QStringLiteral("ModelloArticoli.BolSensibileCod");
            if (i == details::CasellaSensibileQta)
                return QString();
            return std::nullopt;
        });
    }
    {
        details::GesColli w(m);
        ControllaFinestra("colli", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome != QLatin1String("Ftxt"))
                return std::nullopt;
            switch (i) {
            case 1: return QStringLiteral("ModelloArticoli.BolCodColli1");
            case 2: return QStringLiteral("ModelloArticoli.BolDesColli1");
            case 4: return QStringLiteral("ModelloArticoli.BolCodColli2");
            case 5: return QStringLiteral("ModelloArticoli.BolDesColli2");
            case 3:
            case 6: return QString(); // quantities
            default: return std::nullopt;
            }
        });
    }
    {
        details::GesFatt w(m);
        ControllaFinestra("fattura", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("Ftxt") && i == 1)
                return QStringLiteral("ModelloArticoli.BolFatturaMoneta");
            if (nome == QLatin1String("Ftxt") && i >= 2 && i <= 5)
                return QString(); // amounts and rate
            if (nome == QLatin1String("ValStat"))
                return QString();
            return std::nullopt;
        });
    }
    {
        details::GesSigil w(m);
        ControllaFinestra("sigilli", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome != QLatin1String("Txt"))
                return std::nullopt;
            if (i >= 1 && i <= details::CaselleSigilli)
                return QStringLiteral("Modellobase.BolTSigilliDes%1").arg(i);
            if (i == details::CasellaNumeroSigilli)
                return QString(); // the count
            return std::nullopt;
        });
    }
    {
        static const char* const campi[] = {
            "BolSicLuoCariCod", "BolSicLuoCariDes", "BolSicLuoScarCod", "BolSicLuoScarDes", "BolSicRifUnico",
            "BolSicRifMezzo",   "BolSicSpeEORI",    "BolSicSpeNome",    "BolSicSpeIndi",    "BolSicSpeCAP",
            "BolSicSpeLoca",    "BolSicSpeNazi",    "BolSicDesEORI",    "BolSicDesNome",    "BolSicDesIndi",
            "BolSicDesCAP",     "BolSicDesLoca",    "BolSicDesNazi",    "BolSicTraEORI",    "BolSicTraNome",
            "BolSicTraIndi",    "BolSicTraCAP",     "BolSicTraLoca",    "BolSicTraNazi"};
        details::frmSicur w(m);
        ControllaFinestra("sicurezza", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("Txt") && i >= 1 && i <= int(std::size(campi)))
                return QStringLiteral("ModelloSicur.") + QLatin1String(campi[i - 1]);
            return std::nullopt;
        });
    }
    {
        details::AggUnLoCod w;
        ControllaFinestra("UN/LOCODE", w, "tabdog", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("Cod1"))
                return QStringLiteral("UNLOCODE.CODICE");
            if (nome == QLatin1String("Btxt") && i == 1)
                return QStringLiteral("UNLOCODE.Descrizione");
            return std::nullopt;
        });
    }
}

// The brackets and the exchange rates are edited in grids: every column typed into is a number.
// The tariff record and the client's tariff codes write their codes and descriptions.
TEST_F(LarghezzeFinestre, OgniCasellaDelleGriglieEDellaTariffa)
{
    {
        details::GesNolo w(QStringLiteral("3"));
        ControllaFinestra("scaglioni", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("TDBGrid1") && i >= 0 && i <= 2)
                return QString(); // kind, weight and amount: numbers
            return std::nullopt;
        });
    }
    {
        tables::GesCambi w;
        ControllaFinestra("cambi", w, "tabdog", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("tdbgCambi") && i == 2)
                return QString(); // the rate, a number
            return std::nullopt;
        });
    }
    {
        tariff::TaricCli w(m.Testata);
        ControllaFinestra("tariffa del cliente", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome != QLatin1String("Txt"))
                return std::nullopt;
            switch (i) {
            case tariff::cPartitaIva:
            case tariff::cRagioneSociale: return QString(); // the client looked up, not written
            case tariff::cMerce: return QStringLiteral("TARICCLI.TcTaric");
            case tariff::cDescrizione: return QString(); // the tariff's description, shown
            default: return std::nullopt;
            }
        });
    }
    {
        // The code's eight digits and its two are one CODICE.
        tariff::AggTaric w;
        EXPECT_LE(w.Cod1.MaxLength() + w.Cod2.MaxLength(), LarghezzeColonne("TARIC", "tabdog")["CODICE"]);
        ControllaFinestra("tariffa", w, "tabdog", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("Cod1") || nome == QLatin1String("Cod2"))
                return QStringLiteral("TARIC.CODICE");
            if (nome != QLatin1String("Btxt"))
                return std::nullopt;
            switch (i) {
            case tariff::tDescrizione1: return QStringLiteral("TARIC.Descrizione");
            case tariff::tDescrizione2: return QStringLiteral("TARIC.DESCRIZIONE2");
            case tariff::tDescrizione3: return QStringLiteral("TARIC.DESCRIZIONE3");
            case tariff::tIva:
            case tariff::tDazio: return QString(); // rates, numbers
            case tariff::tCertificato1: return QStringLiteral("TARIC.DOCUM1S");
            case tariff::tAlternativo1: return QStringLiteral("TARIC.DOCUM1N");
            case tariff::tCertificato2: return QStringLiteral("TARIC.DOCUM2S");
            case tariff::tAlternativo2: return QStringLiteral("TARIC.DOCUM2N");
            default: return std::nullopt;
            }
        });
    }
}

TEST_F(LarghezzeFinestre, OgniCasellaDelleFinestreDellaTestata)
{
    {
        editor::GesPS w(aperto);
        ControllaFinestra("procedura semplificata", w, "dogana",
                          [](const QString& nome, int i) -> std::optional<QString> {
                              if (nome != QLatin1String("Txt"))
                                  return std::nullopt;
                              switch (i) {
                              case 1: return QStringLiteral("Modellobase.BolDFS");
                              case 2: return QStringLiteral("Modellobase.BolRiqSemplificata");
                              case 5: return QStringLiteral("Modellobase.BolSeriePS");
                              case 10: return QStringLiteral("Modellobase.BolDestinatarioPS");
                              case 3:
                              case 4:
                              case 6:
                              case 7:
                              case 8:
                              case 9: return QString(); // protocol, its progressive, number, date
                              default: return std::nullopt;
                              }
                          });
    }
    {
        editor::GesCoint w(aperto);
        ControllaFinestra("cointestazioni", w, "dogana", [](const QString& nome, int i) -> std::optional<QString> {
            if (nome == QLatin1String("Txt_f1"))
                return QString(); // the frames of the two co-holders' lines, disabled
            if (nome != QLatin1String("Txt"))
                return std::nullopt;
            switch (i) {
            case 1: return QStringLiteral("Modellobase.BolCFPI1");
            case 2: return QStringLiteral("Modellobase.BolCFPI2");
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: return QStringLiteral("Modellobase.Bol02Speditore%1").arg(i - 2);
            case 8: return QString(); // the invoice share, a number
            default: return std::nullopt;
            }
        });
    }
}

TEST_F(LarghezzeFinestre, OgniCasellaDegliEditorDelleTabelle)
{
    const auto controlla = [](const char* nome, const shared::EditorRecord& w, std::map<QString, QString> altre = {}) {
        ControllaFinestra(nome, w, Schema(w.parametri().archivio), ColonneEditor(w, std::move(altre)));
    };
    controlla("dogane", tables::AggDogane());
    controlla("uffici CEE", tables::AggUfCee());
    controlla("province", tables::AggProv());
    controlla("localita", tables::AggLocalita());
    controlla("colli", tables::AggColli());
    {
        // Office (6) and suffix (1) packed into the 7 of Descrizione by the window.
        tables::AggLuogV w;
        EXPECT_LE(w.Btxt[1].MaxLength() + w.Btxt[2].MaxLength(),
                  LarghezzeColonne("LUOGOVISITA", "tabdog")["Descrizione"]);
        controlla("luoghi di visita", w, {{"Btxt(1)", ""}, {"Btxt(2)", ""}});
    }
    controlla("nazioni", tables::AggNazioni());
    {
        // The eight modes, one character each, packed into MEZZI by the window.
        std::map<QString, QString> modi;
        for (int i = tables::AggUffici::cMezzo1; i <= tables::AggUffici::cMezzo8; ++i)
            modi[QStringLiteral("Btxt(%1)").arg(i)] = QString();
        controlla("uffici di uscita", tables::AggUffici(), modi);
    }
    controlla("certificati", tariff::AggDocum());
    {
        // The thirteen lines, written beside the rows; the condensed form and its mark fit too.
        std::map<QString, QString> righe = {{"Txt_31f", ""}, {"Txt_44f", ""}, {"Text3", ""}, {"Text2", ""}};
        const std::map<QString, int> larghezze = LarghezzeColonne("TabellaMenzioni");
        for (int k = 1; k <= tariff::NumeroTestiMenzione; ++k) {
            const QString campo = QLatin1String(tariff::CampiMenzione[size_t(k - 1)]);
            righe[QStringLiteral("Btxt(%1)").arg(k)] = QStringLiteral("TabellaMenzioni.") + campo;
            EXPECT_LE(tariff::LunghezzeCompresse[size_t(k - 1)] + 1, larghezze.at(campo)) << campo.toStdString();
        }
        controlla("menzioni", tariff::Menzioni(), righe);
    }
}

} // namespace

// Every box of the header, articles and footer windows shows its field's places whole in the
// window's font, condensed at most to the narrowest readable (a longer stored text shows them and
// the cut mark, whole where the narrowest face holds both); so do the lines of boxes 31 and 44
// compressed.
TEST_F(LarghezzeFinestre, OgniCasellaDeiRiquadriMostraTuttiIPostiDelCampo)
{
    editor::FexTesta testata(aperto);
    editor::FexCorpo corpo(aperto);
    editor::FexPiede piede(aperto);
    const auto controlla = [](const char* finestra, const forms::ControlArray<forms::TextBox>& Txt) {
        Txt.forEach([&](const forms::TextBox& box) {
            testsupport::ControllaSpazio(finestra, QString::number(box.Index()), box);
            testsupport::ControllaSegno(finestra, QString::number(box.Index()), box);
        });
        EXPECT_GT(Txt.Count(), 30) << finestra;
    };
    controlla("testata", testata.Txt);
    controlla("articoli", corpo.Txt);
    controlla("piede", piede.Txt);
    for (int i = editor::PrimaRiga; i <= editor::UltimaRiga; ++i)
        corpo.FormatoRiga(i, true);
    controlla("articoli, righe compresse", corpo.Txt);
    // The address lines of boxes 2 and 8 in their own boxes (street, postcode, town).
    aperto.modello.Testata.BolSpKmitt = 0;
    aperto.modello.Testata.BolSpKdest = 0;
    aperto.modello.EsportatoreSpeciale = " ";
    testata.Txt[editor::ctSpeditore1].setText(QStringLiteral("ROSSI SPA"));
    testata.Txt[editor::ctDestinatario1].setText(QStringLiteral("BIANCHI SRL"));
    testata.ImpostaRigheIndirizzo(QStringLiteral("M"));
    testata.ImpostaRigheIndirizzo(QStringLiteral("D"));
    EXPECT_LT(testata.Txt[editor::ctSpeditore3 + 1].MaxLength(), 35);
    EXPECT_LT(testata.Txt[editor::ctDestinatario3 + 1].MaxLength(), 35);
    controlla("testata, indirizzi separati", testata.Txt);
}
