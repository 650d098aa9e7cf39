// Opening a model: a table without a column the store uses, or a stored value its field cannot
// take, refuses the model with a message that names them; the save never writes a row that
// belongs to another model.
#include "Aiuto.h"

#include <QRegularExpression>

using namespace aiuto;

namespace {

// The models database schema without one column of one table.
QString SchemaSenza(const QString& tabella, const QString& colonna)
{
    QString sql = SchemaDogana();
    const qsizetype inizio = sql.indexOf(QStringLiteral("CREATE TABLE %1 (").arg(tabella));
    EXPECT_GE(inizio, 0);
    const QRegularExpression riga(QStringLiteral("\\n\\s*%1 [^\\n]*").arg(colonna));
    const auto m = riga.match(sql, inizio);
    EXPECT_TRUE(m.hasMatch()) << colonna.toStdString();
    sql.remove(m.capturedStart(), m.capturedLength());
    // A last column leaves the one before it with a comma before ")".
    sql.replace(QRegularExpression(QStringLiteral(",(\\s*--[^\\n]*)?\\s*\\n\\)")), QStringLiteral("\\1\n)"));
    return sql;
}

// The header window's use of a check: its refusal shown, the model refused.
bool Apribile(const shared::Errore& rifiuto)
{
    shared::MostraErrore(rifiuto);
    return !rifiuto;
}

class AperturaModello : public DittaModello {
protected:
    // A models file with these rows written past the data layer's conversions, as a damaged file
    // or another program leaves values the columns' types do not admit.
    void FileConRighe(const QString& sql) { UsaSchema(SchemaDogana() + QStringLiteral(";\n") + sql); }
};

TEST_F(AperturaModello, ColonnaMancanteRifiutaConTabellaEColonna)
{
    const struct {
        const char* tabella;
        const char* colonna;
    } casi[] = {
        {"Modellobase", "BolProtocollo"},     // in the header's column table
        {"Modellobase", "BolTotfattImporto"}, // read and written beside it
        {"Modellobase", "BolTSigilliDes9"},   // the last seal
        {"ModelloPiede", "BolGarNvl3"},       // a repeated column
        {"ModelloArticoli", "BolCntSigla15"}, // the last container mark
        {"ModelloTributi", "Bol47TotaleImporto"}, {"ModelloDocAll", "BolDocFlgP15"}, {"ModelloSicur", "BolSicSiNo"},
    };
    EXPECT_TRUE(Apribile(model::ControllaColonneModello()));
    EXPECT_TRUE(risposte.shown().empty());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colonna);
        UsaSchema(SchemaSenza(QLatin1String(c.tabella), QLatin1String(c.colonna)));
        risposte.clear();
        EXPECT_FALSE(Apribile(model::ControllaColonneModello()));
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, QStringLiteral("MODELLO NON APRIBILE: NELLA TABELLA %1 MANCA LA COLONNA %2")
                                            .arg(QLatin1String(c.tabella), QLatin1String(c.colonna)));
    }
}

TEST_F(AperturaModello, ValoreIlleggibileRifiutaConColonnaEValore)
{
    const struct {
        const char* tabella;
        const char* colonna;
        const char* valore; // SQL literal
        const char* mostrato;
    } casi[] = {
        {"Modellobase", "BolProtocollo", "'abc'", "Modellobase, COLONNA BolProtocollo: \"abc\""},
        {"Modellobase", "BolProtocollo", "99999999999", "Modellobase, COLONNA BolProtocollo: 99999999999"},
        {"Modellobase", "BolCFFatt", "X'0102FF'", "Modellobase, COLONNA BolCFFatt: 0x0102FF"},
        {"Modellobase", "BolCFFatt", "'1234,5'", "Modellobase, COLONNA BolCFFatt: \"1234,5\""},
        {"Modellobase", "BolDataPS", "'31/02/2024'", "Modellobase, COLONNA BolDataPS: \"31/02/2024\""},
        // A number kept as text in the record, written back as a number.
        {"Modellobase", "Bol06TotaleColli", "'DODICI'", "Modellobase, COLONNA Bol06TotaleColli: \"DODICI\""},
        {"Modellobase", "BolTotfattImporto", "'x'", "Modellobase, COLONNA BolTotfattImporto: \"x\""},
        {"ModelloPiede", "BolGarImp", "'MILLE'", "ModelloPiede, COLONNA BolGarImp: \"MILLE\""},
        {"ModelloArticoli", "BolCntNum", "300", "ModelloArticoli, ARTICOLO 1, COLONNA BolCntNum: 300"},
        {"ModelloDocAll", "BolDocQta1", "'TRE'", "ModelloDocAll, ARTICOLO 1, COLONNA BolDocQta1: \"TRE\""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.mostrato);
        const QString righe =
            QStringLiteral("INSERT INTO Modellobase (BolKey) VALUES (7);"
                           "INSERT INTO ModelloPiede (BolBaseRif) VALUES (7);"
                           "INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (7, 1);"
                           "INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo) VALUES (7, 1);"
                           "INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt, BolDocNum) VALUES (7, 1, 1);");
        FileConRighe(righe);
        risposte.clear();
        EXPECT_TRUE(Apribile(model::ControllaValoriModello(7)));
        EXPECT_TRUE(risposte.shown().empty());

        const QString chiave = QLatin1String(c.tabella) == QLatin1String("Modellobase") ? QStringLiteral("BolKey")
                                                                                        : QStringLiteral("BolBaseRif");
        FileConRighe(righe +
                     QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = 7;")
                         .arg(QLatin1String(c.tabella), QLatin1String(c.colonna), QLatin1String(c.valore), chiave));
        EXPECT_FALSE(Apribile(model::ControllaValoriModello(7)));
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text,
                  QStringLiteral("MODELLO  7  NON APRIBILE: VALORE ILLEGGIBILE\nTABELLA ") + QLatin1String(c.mostrato));
        // Another model is not concerned.
        risposte.clear();
        EXPECT_TRUE(Apribile(model::ControllaValoriModello(8)));
    }
}

TEST_F(AperturaModello, ValoriAlLimiteEVuotiSonoLeggibili)
{
    // Documents beyond the count are never read.
    FileConRighe(QStringLiteral(
        "INSERT INTO Modellobase (BolKey, BolProtocollo, BolProtocolloPrg, BolCFFatt, BolDataPS, Bol06TotaleColli, "
        "Bol05Articoli) VALUES (7, 32767, '-12', '1234.5', 45351, '  ', 3);"
        "INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt, BolDocNum, BolDocQta2) VALUES (7, 1, 1, 'TRE');"));
    EXPECT_TRUE(Apribile(model::ControllaValoriModello(7)));
    EXPECT_TRUE(risposte.shown().empty());
}

// The save writes the rows the window holds in edit only when they are the model's own.
TEST_F(AperturaModello, SalvataggioRifiutaLaRigaDiUnAltroModello)
{
    for (const char* tabella : {"Modellobase", "ModelloPiede"}) {
        SCOPED_TRACE(tabella);
        UsaSchema(SchemaDogana());
        for (qint32 k : {1, 2}) {
            Inserisci(
                QStringLiteral("Modellobase"),
                {{QStringLiteral("BolKey"), k}, {QStringLiteral("BolNostre"), QStringLiteral("NOSTRE %1").arg(k)}});
            Inserisci(
                QStringLiteral("ModelloPiede"),
                {{QStringLiteral("BolBaseRif"), k}, {QStringLiteral("Bol49Magazzino"), QStringLiteral("M%1").arg(k)}});
        }
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        dao::Recordset& testata = *aperto.tabelle.RsTestata;
        dao::Recordset& piede = *aperto.tabelle.RsPiede;
        // Model 2 in hand; the table named holds model 1's row in edit.
        const bool primaTestata = QLatin1String(tabella) == QLatin1String("Modellobase");
        testata.seek(QStringLiteral("="), primaTestata ? 1 : 2);
        testata.edit();
        piede.seek(QStringLiteral("="), primaTestata ? 2 : 1);
        piede.edit();
        aperto.modello.ChiaveModello = 2;
        aperto.modello.Testata.BolNostre = "SOPRA";
        aperto.modello.Piede.Bol49Magazzino = "SOPRA";
        risposte.clear();
        EXPECT_EQ(shared::MostraErrore(model::SalvaModello(aperto.modello, aperto.tabelle)), dao::errNoCurrentRecord);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(
            risposte.last().text.contains(QStringLiteral("LA RIGA IN MODIFICA E' DELLA BOLLA  1, NON DELLA BOLLA  2")))
            << risposte.last().text.toStdString();
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        for (qint32 k : {1, 2}) {
            EXPECT_EQ(
                Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolNostre"), QStringLiteral("BolKey = ?"), {k})
                    .toString(),
                QStringLiteral("NOSTRE %1").arg(k));
            EXPECT_EQ(Colonna(QStringLiteral("ModelloPiede"), QStringLiteral("Bol49Magazzino"),
                              QStringLiteral("BolBaseRif = ?"), {k})
                          .toString(),
                      QStringLiteral("M%1").arg(k));
        }
        if (testata.editMode() != dao::EditMode::None)
            testata.cancelUpdate();
        if (piede.editMode() != dao::EditMode::None)
            piede.cancelUpdate();
    }
}

} // namespace
