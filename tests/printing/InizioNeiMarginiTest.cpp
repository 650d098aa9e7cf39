// A sheet whose first column lies in its printer's margin, though on the paper: refused before it
// takes a register number, the printable area named.
#include "AiutoBolla.h"

#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/servizi/StatoMessaggi.h"

using namespace printing;

namespace {

// A declaration under the simplified procedure, series S41 (last number 41), not numbered yet.
class InizioNeiMargini : public ConBolla {
protected:
    void SetUp() override
    {
        ConBolla::SetUp();
        Db().execute(QStringLiteral("INSERT INTO TabellaSerieSemplificata (SspCodice, SspGruppoCarico, "
                                    "SspUltimoCarico) VALUES ('S41', '', 41)"));
        Testata({{"BolDFS", "S"}, {"BolSeriePS", "S41"}, {"BolNumeroPS", 0}, {"BolDichiarante", "STANDARD"}});
    }
    qint32 NumeroMemorizzato()
    {
        auto rs = Db().openSnapshot(QStringLiteral("SELECT BolNumeroPS FROM Modellobase WHERE BolKey = ?"), {chiave});
        return rs->field("BolNumeroPS").value().toInt();
    }
    // The print dialog on the declaration, STAMPA clicked.
    void Stampa()
    {
        Posiziona();
        forms::test::ModalWindow<PrintBol> driver("PrintBol",
                                                  [](PrintBol& w) { forms::test::click(w.Command1[cmdStampa]); });
        NuovaStampa();
        MostraStampaBolla(lavoro);
        ASSERT_EQ(driver.runs(), 1);
    }
};

} // namespace

// The laser paired with the base sheet: Letter, 12240 twips wide, 360 of margin at each side. The
// sheet's first column moved to 82 (its 144 twips end at 11808) lies on the paper but beyond the
// 11520 twips the printer prints.
TEST_F(InizioNeiMargini, AFormStartingInThePrintersMarginTakesNoNumber)
{
    Abbina("BEXB", "Laser Ufficio");
    Imposta("BEXB-X", "74");
    printer::RecordingPrinter registro;
    registro.paper("laser_ufficio", 12240, 15840, "Letter (216 x 279 mm)", QMarginsF(360, 720, 360, 720));
    Stampa();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text,
              "Errore nel settaggio della stampante\nSTAMPA NON ESEGUITA SU Laser Ufficio (laser_ufficio): "
              "l'area stampabile della carta Letter (216 x 279 mm) non contiene l'inizio del modulo "
              "(colonna 82, riga 1)");
    ASSERT_EQ(registro.count(), 1);
    EXPECT_FALSE(registro.document(0).ended);
    EXPECT_EQ(NumeroMemorizzato(), 0);
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
}
