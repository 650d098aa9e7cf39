// The base sheet: its rules without a printer, and the sheet of a seeded declaration read back
// from the print file by line and column.
#include "AiutoBolla.h"

#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoRicerca.h"

#include <functional>

using namespace aiutobolla;
using namespace printing;

namespace {

// Lets a test run the same checks on a sheet printed with a point and with a comma. Numbers in the
// boxes are expected with a point both times, so a formatter that followed the shared separator
// would fail the second round.
class Base : public ConBolla {
protected:
    // The base sheet viewed under each decimal separator, its lines checked by `controlla` (the
    // numbers its boxes did not hold whole in NumeriNonInteri).
    void SottoOgniSeparatore(const std::function<void(const QStringList&)>& controlla)
    {
        for (const char* sep : {".", ","}) {
            SCOPED_TRACE(sep);
            shared::ImpostaSeparatoreDecimale(sep);
            // Emptied before each print, so that a test comparing the whole list sees the notices
            // of this round only.
            lavoro.NumeriNonInteri.clear();
            const QStringList l = StampaBase();
            ASSERT_EQ(l.size(), 72);
            controlla(l);
        }
        shared::ImpostaSeparatoreDecimale(QString());
    }
};

TEST(RegoleBase, LinesJoinFieldsAtTheirColumns)
{
    // Each piece is start column, width, text. AB is padded to its width of 3, columns 4 and 5 are
    // the gap, and XY starts at column 6.
    const std::vector<Pezzo> pezzi{{1, 3, "AB"}, {6, 2, "XY"}};
    EXPECT_EQ(ComponiRiga(pezzi), QStringLiteral("AB   XY"));
    // A text longer than its width moves the rest of the line.
    const std::vector<Pezzo> lungo{{37, 3, "A00"}, {40, 10, "12345678901"}, {51, 1, "F"}};
    // The gap comes from the declared positions, 51 - (40 + 10) = 1 blank, not from the real text
    // length. The 11-digit amount therefore pushes F from column 51 to 52 and no digit is lost.
    EXPECT_EQ(ComponiRiga(lungo).mid(36), QStringLiteral("A0012345678901 F"));
}

TEST(RegoleBase, VatNumbersAsPrinted)
{
    // The flag matters only for an empty number: IT0 when set, IT when not. Otherwise the cases
    // follow the trimmed length: up to 11 characters get IT in front, even FR123, while 12 or more
    // stay as they are. The result is padded to 16.
    struct Caso {
        const char* piva;
        bool zero;
        const char* atteso;
    } casi[] = {
        {"", true, "IT0"},
        {"", false, "IT"},
        {"01234567890", true, "IT01234567890"},
        {"IT01234567890", true, "IT01234567890"},
        {"123456789012", true, "123456789012"},
        {"  FR123  ", true, "ITFR123"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(PivaStampata(c.piva, c.zero), QString(c.atteso).leftJustified(16, ' ')) << c.piva;
}

TEST(RegoleBase, AccountLimitDateAndPlainNumbers)
{
    // The seventh character is the control digit and prints apart. The first six are the account,
    // with leading zeros turned into blanks: 0001237 gives 123 and 7. A blank or non-numeric
    // account gives six blanks, so the columns hold.
    EXPECT_EQ(NumeroConto("0001237"), "   123");
    EXPECT_EQ(ControlloConto("0001237"), "7");
    EXPECT_EQ(NumeroConto("       "), "      ");
    EXPECT_EQ(NumeroConto("AB12347"), "      ");
    EXPECT_EQ(DataLimite(QDate(2012, 3, 15)), "15/03/12");
    // The zero date stands for no date and prints as eight blanks, the width of a real one.
    EXPECT_EQ(DataLimite(dao::zeroDate()), "        ");
    for (const char* sep : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(sep);
        EXPECT_EQ(TestoNumero(150.5), QStringLiteral("150") + sep + QStringLiteral("5"));
        EXPECT_EQ(TestoNumero(125), "125");
        // No rounding takes place here: the sum is not exactly 0.3 as a double, and the text must
        // show that.
        EXPECT_EQ(TestoNumero(0.1 + 0.2), QStringLiteral("0") + sep + QStringLiteral("30000000000000004"));
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST(RegoleBase, HeaderNumbers)
{
    model::RecordTestata t;
    struct Caso {
        const char* valore;
        const char* atteso;
    } elementi[] = {{"0.40", ""}, {"0.5", ""}, {"12.5", "12.50"}, {"", ""}, {"ABC", ""}, {"1234", "1234.00"}};
    for (const Caso& c : elementi) {
        // NumeriTestata rewrites the record it is given, so both fields are set again on each
        // pass. The value is right-aligned in 15 columns with two decimals; text that is no
        // number, and amounts as small as 0.5, come out blank.
        t.Bol12ElementiValore = QString(c.valore);
        t.Bol04Distinta = QStringLiteral("000");
        NumeriTestata(t);
        EXPECT_EQ(t.Bol12ElementiValore.str(), QString(c.atteso).rightJustified(15, ' ')) << c.valore;
        EXPECT_TRUE(t.Bol04Distinta.vuoto());
    }
    t.Bol04Distinta = QStringLiteral("12");
    // With EU as the currency no exchange rate applies, so the stored 1.5 must be cleared.
    t.Bol22MonetaFatturato = QStringLiteral("EU");
    t.Bol23Cambio = QStringLiteral("1.5");
    NumeriTestata(t);
    EXPECT_EQ(t.Bol04Distinta.str(), "   12");
    EXPECT_TRUE(t.Bol23Cambio.vuoto());
    // A foreign currency: the rate as stored, 0 as "0", none at all as "0.00".
    struct CasoCambio {
        const char* valore;
        const char* atteso;
    } cambi[] = {{"1.5", "     1.5"}, {"1,5", "     1.5"}, {"0", "       0"}, {"", "    0.00"}, {"   ", "    0.00"}};
    // The stored rate may carry a point or a comma, but the printed one has a point under either
    // setting, right-aligned in 8 columns.
    for (const char* sep : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(sep);
        for (const CasoCambio& c : cambi) {
            t.Bol22MonetaFatturato = QStringLiteral("USD");
            t.Bol23Cambio = QString(c.valore);
            NumeriTestata(t);
            EXPECT_EQ(t.Bol23Cambio.str(), c.atteso) << c.valore << " " << sep;
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(Base, ForeignCurrencyWithoutRate)
{
    // An invalid QVariant stores a null rate. It must print like the empty text of the rule test
    // above, 0.00, and not like a stored zero.
    Testata({{"Bol22MonetaFatturato", "USD"}, {"Bol22ImportoFatturato", 1000}, {"Bol23Cambio", QVariant()}});
    const QStringList l = StampaBase();
    ASSERT_EQ(l.size(), 72);
    EXPECT_EQ(Colonne(Testa(l, 22), 55, 62), "    0.00");
}

TEST(RegoleBase, AddressOfAPartyWithoutCode)
{
    model::Testo<35> r2, r3, r4, r5;
    r3 = QStringLiteral("VIA ROMA 1");
    IndirizzoParte(r2, r3, r4, r5, "VIA ROMA 1", "20100  ", "MILANO");
    EXPECT_EQ(r2.trimmed(), "VIA ROMA 1");
    EXPECT_EQ(r3.trimmed(), "20100 MILANO");
    EXPECT_TRUE(r4.vuoto());
    EXPECT_TRUE(r5.vuoto());
    r2 = QStringLiteral("SECONDA RIGA");
    IndirizzoParte(r2, r3, r4, r5, "VIA ROMA 1", "20100", "MILANO");
    EXPECT_EQ(r2.trimmed(), "SECONDA RIGA");
    EXPECT_EQ(r3.trimmed(), "VIA ROMA 1");
    EXPECT_EQ(r4.trimmed(), "20100 MILANO");
}

TEST_F(Base, HeaderBoxesAsTheFormHasThem)
{
    // The empty party numbers, the EU currency with a rate, and the declaration date each drive a
    // different rule below. The rate of 1.5 is there to show that it does not print.
    Testata({{"Bol02SpeditorePiva", ""},
             {"Bol02Speditore1", "ROSSI SPA"},
             {"Bol02Speditore2", ""},
             {"Bol02Speditore3", "VIA ROMA 1"},
             {"Bol02Speditore4", "20100"},
             {"Bol02Speditore5", "MILANO"},
             {"Bol14DichiarantePiva", ""},
             {"Bol12ElementiValore", 12.5},
             {"Bol22MonetaFatturato", "EU"},
             {"Bol22ImportoFatturato", 1000},
             {"Bol23Cambio", 1.5},
             {"Bol24Transazione1", "1"},
             {"Bol24Transazione2", "2"},
             {"BolDFS", "D"},
             {"BolDataDichiarazione", QDate(2012, 3, 9)}});
    const QStringList l = StampaBase();
    ASSERT_EQ(l.size(), 72);
    // The sender's empty number prints as IT0 and the declarant's as IT: the two boxes use
    // opposite settings of the zero flag.
    EXPECT_EQ(Colonne(Testa(l, 3), 18, 33), "IT0             ");
    EXPECT_EQ(Colonne(Testa(l, 15), 18, 33), "IT              ");
    // Box 2 of a party without code: street on line 2, postcode and town on line 3.
    EXPECT_EQ(Colonne(Testa(l, 4), 1, 35).trimmed(), "ROSSI SPA");
    EXPECT_EQ(Colonne(Testa(l, 5), 1, 35).trimmed(), "VIA ROMA 1");
    EXPECT_EQ(Colonne(Testa(l, 6), 1, 35).trimmed(), "20100 MILANO");
    EXPECT_EQ(Colonne(Testa(l, 7), 1, 35).trimmed(), "");
    EXPECT_EQ(Colonne(Testa(l, 14), 50, 64), "          12.50");
    EXPECT_EQ(Colonne(Testa(l, 22), 37, 39), "EUR");
    EXPECT_EQ(Colonne(Testa(l, 22), 41, 53), "      1000.00");
    EXPECT_EQ(Colonne(Testa(l, 22), 55, 62), "        ");
    EXPECT_EQ(Colonne(Testa(l, 22), 64, 66), "1 2");
    EXPECT_EQ(Colonne(Testa(l, 26), 19, 35).trimmed(), "D");
    EXPECT_EQ(Colonne(Testa(l, 26), 19, 20), " D");
    // No reference date: the later declaration date is the print date.
    EXPECT_EQ(Colonne(Sotto(l, 22), 52, 61), "09/03/2012");
    // The chosen date is also left in the shared search state, so code that reads it after a print
    // sees 9 March.
    EXPECT_EQ(shared::ricerca.DataRiferimento, QDate(2012, 3, 9));
    // Skips the 7-column margin and 45 more columns, so the key has to begin at column 46 and end
    // the line.
    EXPECT_EQ(Sotto(l, 28).mid(7 + 45), QStringLiteral(" ( %1)").arg(chiave));
}

TEST_F(Base, SimplifiedProcedureStampsBoxesAAndC)
{
    Testata({{"BolDFS", "S"},
             {"BolRiqSemplificata", "T"},
             {"BolProtocollo", 12},
             {"BolProtocolloPrg", 3},
             {"BolSezioneDoganale", "123456"},
             {"BolADescrizione1", "DOGANA"},
             {"Bol30Localizzazione", "LUOGO"}});
    Piede({{"BolCDescrizione2", "C RIGA 2"}, {"BolCDescrizione3", "C RIGA 3"}});
    const QStringList l = StampaBase();
    const QString ps = datiStampa.TestoPS;
    ASSERT_EQ(ps.size(), 23);
    EXPECT_FALSE(ps.trimmed().isEmpty());
    // Under the simplified procedure the customs section and the first box A text are blanked, and
    // the stamp stands alone in box A one line below.
    EXPECT_EQ(Colonne(Testa(l, 1), 66, 71), "      ");
    EXPECT_EQ(Colonne(Testa(l, 2), 49, 71), QString(23, ' '));
    EXPECT_EQ(Colonne(Testa(l, 3), 49, 71), ps);
    // The stamp replaces the third box C line only; the second, one row higher, must survive.
    EXPECT_EQ(Colonne(Sotto(l, 14), 48, 70), ps);
    EXPECT_EQ(Colonne(Sotto(l, 13), 48, 70).trimmed(), "C RIGA 2");
    // The notice with protocol and progressive number, 12/3, prints where LUOGO from
    // Bol30Localizzazione might be expected.
    EXPECT_EQ(Colonne(Testa(l, 26), 37, 71).trimmed(), "PREAVVISO N. 12/3");
    EXPECT_EQ(Colonne(Testa(l, 26), 19, 35), QString(17, ' '));
}

TEST_F(Base, FooterBoxes)
{
    // The third document text is empty on purpose: its separator still prints, which leaves two
    // blanks between B and D both in the footer and on the article line.
    Testata({{"BolContoDebito", "0001237"},
             {"BolDataLimite", QDate(2012, 3, 15)},
             {"Bol01Transito", "T1"},
             {"BolDocCod", "EUR1"},
             {"BolDocDes1", "A"},
             {"BolDocDes2", "B"},
             {"BolDocDes3", ""},
             {"BolDocDes4", "D"}});
    Piede({{"Bol52Garanzia2", ""}, {"BolDPiombi", "0"}, {"Bol50Descrizione1", "OBBLIGATO"}});
    const QStringList l = StampaBase();
    // Six columns of account, a blank, then the control digit.
    EXPECT_EQ(Colonne(Sotto(l, 2), 39, 46), "   123 7");
    // An empty second guarantee still prints its slash.
    EXPECT_EQ(Colonne(Sotto(l, 20), 1, 2), "/ ");
    EXPECT_EQ(Colonne(Sotto(l, 25), 7, 14), "15/03/12");
    // A seal count of 0 prints as blank; the last test of this group shows 2 printing as it is.
    EXPECT_EQ(Colonne(Sotto(l, 23), 7, 30).trimmed(), "");
    EXPECT_EQ(Colonne(Sotto(l, 12), 1, 30).trimmed(), "OBBLIGATO");
    // In the footer RILASCIATO stands where the article line has the first document text, A; the
    // other texts follow in the same order.
    EXPECT_EQ(Colonne(Sotto(l, 27), 1, 30).trimmed(), "RILASCIATO B  D");
    // The document line of article 1.
    EXPECT_EQ(Colonne(RigaArt(l, 13), 1, 43).trimmed(), "A B  D");
}

// Numbers another program of the suite stored wider than their fields: printed from the values as
// read, rounded to their boxes, never a smaller number; one its box does not hold whole is said.
// Box 23, the rate, is rounded to its box (not cut).
TEST_F(Base, NumbersWiderThanTheirFieldsPrintAsRead)
{
    Testata(
        {{"Bol22MonetaFatturato", "USD"}, {"Bol23Cambio", 1.23456789}, {"Bol12ElementiValore", 1234567890123456.0}});
    Articolo(1, {{"Bol35Lordo", 123456789.123},
                 {"Bol38Netto", 12345678901234.0},
                 {"Bol41SecondaUnita", 1234567890.12345},
                 {"Bol46ValoreStatistico", 123456789012345.0}});
    SottoOgniSeparatore([this](const QStringList& l) {
        // The box has 8 columns, so 1.23456789 is rounded at the sixth decimal to 1.234568.
        EXPECT_EQ(Colonne(Testa(l, 22), 55, 62), "1.234568");
        // When even the whole part does not fit, the box fills with asterisks: 16 digits here
        // against 15 columns. A cut number would read as a smaller, believable one.
        EXPECT_EQ(Colonne(Testa(l, 14), 50, 64), "***************");
        // 123456789.123 has 9 whole digits in 11 columns, which leaves room for the point and one
        // decimal.
        EXPECT_EQ(Colonne(RigaArt(l, 3), 55, 65), "123456789.1");
        EXPECT_EQ(Colonne(RigaArt(l, 5), 57, 67), "***********");
        EXPECT_EQ(Colonne(RigaArt(l, 9), 46, 57), " 1234567890 ");
        EXPECT_EQ(Colonne(RigaArt(l, 13), 58, 71), "**************");
        // The notices follow box order and keep the point under either separator. Box 23 is
        // missing because its rounding is not reported.
        EXPECT_EQ(lavoro.NumeriNonInteri,
                  (QStringList{"RIQUADRO 12: 1234567890123456 STAMPATO ***************",
                               "RIQUADRO 35 DELL'ARTICOLO 1: 123456789.123 STAMPATO 123456789.1",
                               "RIQUADRO 38 DELL'ARTICOLO 1: 12345678901234 STAMPATO ***********",
                               "RIQUADRO 41 DELL'ARTICOLO 1: 1234567890.12345 STAMPATO 1234567890",
                               "RIQUADRO 46 DELL'ARTICOLO 1: 123456789012345 STAMPATO **************"}));
    });
}

// A number its box cannot hold whole is rounded once, from the value stored, to the decimals the
// box has room for: never from its two- or six-decimal text, which a second rounding can push up a
// digit. The notice quotes the value stored as it reads back.
TEST_F(Base, ANumberNotHeldWholeIsRoundedOnceFromTheStoredValue)
{
    // Each value is picked so that rounding twice would show: 1234567890123.449 becomes .45 at two
    // decimals and then .5, while a single rounding to the one decimal that fits gives .4.
    Testata({{"Bol12ElementiValore", 1234567890123.449}, {"Bol22ImportoFatturato", 12345678901.449}});
    // For box 35 the trap is the six-decimal text: .0499996 would become .050000 and then .1, but
    // must print as .0. Box 38 has 11 columns, all taken by whole digits, and 99999999999.95
    // rounds up to 12 digits, hence the asterisks.
    Articolo(1, {{"Bol35Lordo", 123456789.0499996},
                 {"Bol38Netto", 99999999999.95},
                 {"Bol46ValoreStatistico", 123456789012.345}});
    // Each case carries its own reader, since header and article boxes are located by different
    // helpers.
    struct Caso {
        const char* riquadro;
        std::function<QString(const QStringList&)> campo;
        const char* stampato;
    };
    const Caso casi[] = {
        {"12", [](const QStringList& l) { return Colonne(Testa(l, 14), 50, 64); }, "1234567890123.4"},
        {"22", [](const QStringList& l) { return Colonne(Testa(l, 22), 41, 53); }, "12345678901.4"},
        {"35", [](const QStringList& l) { return Colonne(RigaArt(l, 3), 55, 65); }, "123456789.0"},
        {"38", [](const QStringList& l) { return Colonne(RigaArt(l, 5), 57, 67); }, "***********"},
        {"46", [](const QStringList& l) { return Colonne(RigaArt(l, 13), 58, 71); }, "123456789012.3"},
    };
    SottoOgniSeparatore([&](const QStringList& l) {
        for (const Caso& c : casi)
            EXPECT_EQ(c.campo(l).trimmed(), c.stampato) << c.riquadro;
        EXPECT_EQ(lavoro.NumeriNonInteri,
                  (QStringList{"RIQUADRO 12: 1234567890123.449 STAMPATO 1234567890123.4",
                               "RIQUADRO 22: 12345678901.449 STAMPATO 12345678901.4",
                               "RIQUADRO 35 DELL'ARTICOLO 1: 123456789.0499996 STAMPATO 123456789.0",
                               "RIQUADRO 38 DELL'ARTICOLO 1: 99999999999.95 STAMPATO ***********",
                               "RIQUADRO 46 DELL'ARTICOLO 1: 123456789012.345 STAMPATO 123456789012.3"}));
    });
}

// A box B line stored normal but longer than the normal pitch holds prints condensed and whole, as
// a line marked condensed does.
TEST_F(Base, ALongBoxBLineStoredNormalPrintsCondensedAndWhole)
{
    const QString lunga = QStringLiteral("DATI DI PAGAMENTO DEL RIQUADRO B SCRITTI LUNGHI 58 CAR.");
    // The same text is stored once plain and once with the leading tilde that marks a line
    // condensed, so the two paths can be compared.
    Piede({{"BolBDescrizione2", lunga}, {"BolBDescrizione3", "~" + lunga}});
    const QStringList l = StampaBase();
    ASSERT_EQ(l.size(), 72);
    // The plain line gains a tilde at both ends and keeps all its text, starting at column 37
    // after the margin.
    EXPECT_EQ(Sotto(l, 5).mid(7 + 36), "~" + lunga + "~");
    EXPECT_TRUE(Sotto(l, 6).mid(7 + 36).startsWith("~" + lunga)) << Sotto(l, 6).toStdString();
}

TEST_F(Base, PageSetUpFailureGivesItsReasonOnALineOfItsOwn)
{
    // A PDF pairing whose folder does not exist.
    const QString cartella = ditta.cartella() + QStringLiteral("manca/");
    // The pairing and the PDF path must both be in place before the run, because the failure
    // arises while the page is being set up.
    Imposta("BEXBDW", "P");
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("PDF"), cartella);
    StampaBase(QStringLiteral("S"));
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text,
              QStringLiteral("Errore nel settaggio della stampante\nCartella PDF non accessibile: ") + cartella);
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
}

TEST_F(Base, NotATransitLeavesBox50BlankButItsPlace)
{
    // 30 December 1899 is stored as an empty date, so the limit date must come out as eight blanks
    // and not as 30/12/99.
    Testata({{"Bol01Transito", "X"}, {"BolDataLimite", QDate(1899, 12, 30)}});
    // The place ends with a date mask, split into pieces to avoid trigraphs. It prints as MILANO
    // 05/03/2012 even though the name in box 50 is suppressed when the declaration is not a
    // transit.
    Piede({{"Bol50Descrizione1", "OBBLIGATO"},
           {"Bol50Luogo", "MILANO ?"
                          "?/?"
                          "?/?"
                          "???"},
           {"BolDPiombi", "2"}});
    const QStringList l = StampaBase();
    EXPECT_EQ(Colonne(Sotto(l, 12), 1, 30).trimmed(), "");
    EXPECT_EQ(Colonne(Sotto(l, 16), 9, 45).trimmed(), "MILANO 05/03/2012");
    EXPECT_EQ(Colonne(Sotto(l, 23), 7, 30).trimmed(), "2");
    EXPECT_EQ(Colonne(Sotto(l, 25), 7, 14), "        ");
}

} // namespace
